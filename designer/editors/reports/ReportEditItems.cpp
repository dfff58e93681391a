// Adding and deleting the items of the active section.
#include "UReportEdit.h"

#include "EditorParts.h"
#include "ReportFieldButtons.h"
#include "TDesignSurface.h"
#include "ULang.h"

#include <QAction>

namespace {

constexpr int Gap = 10; // the grid's step

int NextStep(int v)
{
    return (v + Gap - 1) / Gap * Gap;
}

// A new item goes to the right of the one added before it, or, when it would pass the panel's
// right edge, below every item at the left; the first one stays where new items start.
void PlaceClearOf(TControlField* item, const TControlField* last)
{
    QWidget* panel = item->parentWidget();
    if (!last || last->parentWidget() != panel)
        return;
    int x = NextStep(last->x() + last->width() + Gap);
    int y = last->y();
    if (x + item->width() > panel->width()) {
        int bottom = 0;
        for (const TGraphicControlMultiSel* other : DesignControlsOf(panel))
            if (other != item)
                bottom = qMax(bottom, other->y() + other->height());
        x = item->x();
        y = NextStep(bottom + Gap);
    }
    item->SetBounds(QRect(x, y, item->width(), item->height()));
}

} // namespace

void TfrmReportEdit::AddField(TDesignFieldType type)
{
    if (!fSurface)
        return;
    QString caption;
    if (type == TDesignFieldType::Label) {
        const QString title = Language.FormText(this, "msgAddField") + QLatin1Char(' ') + actAddLabel->text();
        if (!AskLabel(title, Language.FormText(this, "msgFieldLabel"), caption))
            return;
    }
    TControlField* item = NewItem(fSurface, type);
    PlaceClearOf(item, fLastAdded);
    fLastAdded = item;
    item->SetDefaultName();
    item->SetCaption(caption);
    RefreshFieldList();
    SelectControl(item);
    SetModified();
    if (type == TDesignFieldType::FixedImage)
        SelectFieldPicture(item);
}

void TfrmReportEdit::AddFieldItem(const TReportFieldButton& button)
{
    if (!fSurface)
        return;
    TControlField* item = NewItem(fSurface, FieldTypeFromName(button.TypeName));
    PlaceClearOf(item, fLastAdded);
    fLastAdded = item;
    item->SetCaption(button.Caption);
    item->SetField(button.Hint());
    item->SetUniqueName(
        QLatin1Char('_') + QString(button.Hint()).replace(QLatin1Char('.'), QLatin1Char('_')));
    RefreshFieldList();
    SelectControl(item);
    SetModified();
}

bool TfrmReportEdit::MayDelete(TControlField*)
{
    return TargetFocused();
}

// Kept inside the panel sideways only: a report item may lie below the band's edge.
QRect TfrmReportEdit::KeptInside(QRect frame) const
{
    const int width = fSurface->width();
    if (frame.x() + frame.width() > width)
        frame.moveLeft(width - frame.width());
    if (frame.x() < 0)
        frame.moveLeft(0);
    return frame;
}
