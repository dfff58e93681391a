/*
 * Shows an integer column as one of the rating pictures and steps it on each click. The binder
 * reads fIndex back as the column's value.
 */
#include "sDBRate.h"

#include "RatingImages.h"
#include "TDataSet.h"
#include "TFieldBinder.h"

const QList<QPixmap>& RatingPictures()
{
    // Converted once, on first use, and kept for the rest of the program.
    static const QList<QPixmap> pictures = [] {
        QList<QPixmap> list;
        for (const QImage& image : RatingImages())
            list << QPixmap::fromImage(image);
        return list;
    }();
    return pictures;
}

TsDBRate::TsDBRate(zdb::TDataSource& source, const QString& dataField, QWidget* parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(100, 19));
    zdb::TWidgetAccess access;
    access.Show = [this](const zdb::TField*) { DataChange(); };
    access.Read = [this] { return QVariant(fIndex); };
    fLink = new zdb::TFieldBinder(this, source, dataField, access);
    connect(this, &QToolButton::clicked, this, &TsDBRate::Click);
    DataChange();
}

// A value that is no number of a picture shows none.
void TsDBRate::DataChange()
{
    const zdb::TField* field = fLink ? fLink->Field() : nullptr;
    bool ok = false;
    const int value = field ? field->AsString().trimmed().toInt(&ok) : 0;
    // For example, "3" shows picture 3, while "-1", "x" or an index past the last picture show
    // picture 0.
    ShowIndex(ok && value >= 0 && value < RatingPictures().size() ? value : 0);
}

void TsDBRate::ShowIndex(int index)
{
    fIndex = index;
    setIcon(QIcon(RatingPictures().at(index)));
}

void TsDBRate::Click()
{
    if (OnClick)
        OnClick();
    if (!fLink->BeginChange())
        return; // refused: the picture and the value stay
    // The last index wraps to 0. OnClick has already run, even when BeginChange refuses.
    const int next = fIndex + 1 > RatingPictures().size() - 1 ? 0 : fIndex + 1;
    ShowIndex(next);
    fLink->Changed(true);
}
