// Adding and deleting the items of the active section.
#include "UReportEdit.h"

#include "EditorParts.h"
#include "ReportFieldButtons.h"
#include "ULang.h"

#include <QAction>

void TfrmReportEdit::AddField(TDesignFieldType type)
{
    // Without an active section panel there is nowhere to place the item, so nothing is added.
    if (!fSurface)
        return;
    QString caption;
    if (type == TDesignFieldType::Label) {
        const QString title = Language.FormText(this, "msgAddField") + QLatin1Char(' ') + actAddLabel->text();
        // Only labels ask for a caption first, and cancelling the prompt adds nothing; other types
        // keep an empty caption.
        if (!AskLabel(title, Language.FormText(this, "msgFieldLabel"), caption))
            return;
    }
    TControlField* item = NewItem(fSurface, type);
    PlaceNew(item, Qt::Horizontal);
    item->SetDefaultName();
    item->SetCaption(caption);
    RefreshFieldList();
    SelectControl(item);
    SetModified();
    // A fixed image asks for its picture only after the item has been placed, selected and marked
    // modified.
    if (type == TDesignFieldType::FixedImage)
        SelectFieldPicture(item);
}

void TfrmReportEdit::AddFieldItem(const TReportFieldButton& button)
{
    if (!fSurface)
        return;
    TControlField* item = NewItem(fSurface, FieldTypeFromName(button.TypeName));
    PlaceNew(item, Qt::Horizontal);
    item->SetCaption(button.Caption);
    item->SetField(button.Hint());
    // The name is '_' plus the hint with dots turned into underscores; for example, hint "A.B"
    // gives "_A_B".
    item->SetUniqueName(
        QLatin1Char('_') + QString(button.Hint()).replace(QLatin1Char('.'), QLatin1Char('_')));
    RefreshFieldList();
    SelectControl(item);
    SetModified();
}

bool TfrmReportEdit::MayDelete(TControlField*)
{
    // The item itself is not consulted; deletion depends only on the focus.
    return TargetFocused();
}

// Kept inside the panel sideways only: a report item may lie below the band's edge.
QRect TfrmReportEdit::KeptInside(QRect frame) const
{
    const int width = fSurface->width();
    // Example: with a surface width of 500, a frame at x 450 and width 100 moves to x 400. The
    // check for a negative x runs second, so a frame wider than the surface ends up at x 0.
    if (frame.x() + frame.width() > width)
        frame.moveLeft(width - frame.width());
    if (frame.x() < 0)
        frame.moveLeft(0);
    return frame;
}

void TfrmReportEdit::GrowSurface(int height)
{
    // Sections only grow here; a smaller height leaves the panel unchanged.
    if (fSurface && fSurface->height() < height) {
        fSurface->setFixedHeight(height);
        UpdateSectionFigures();
    }
}
