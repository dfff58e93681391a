#include "sDBRate.h"

#include "TDataSet.h"
#include "TFieldBinder.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

QPainterPath Star(QPointF centre, double radius)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? radius * 0.45 : radius;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF p(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        i ? path.lineTo(p) : path.moveTo(p);
    }
    path.closeSubpath();
    return path;
}

QPixmap RatingPicture(int stars)
{
    QPixmap picture(100, 19);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 5; ++i) {
        painter.setPen(QColor(160, 120, 0));
        painter.setBrush(i < stars ? QColor(255, 200, 0) : QColor(235, 235, 235));
        painter.drawPath(Star(QPointF(10 + i * 20, 10), 8.5));
    }
    return picture;
}

} // namespace

const QList<QPixmap>& RatingPictures()
{
    static const QList<QPixmap> pictures = [] {
        QList<QPixmap> list;
        for (int stars = 0; stars <= 5; ++stars)
            list << RatingPicture(stars);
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
    const int next = fIndex + 1 > RatingPictures().size() - 1 ? 0 : fIndex + 1;
    ShowIndex(next);
    fLink->Changed(true);
}
