// The report editor's own actions and the tool panels it lends to the ribbon.
#include "UReportEdit.h"

#include "EditorParts.h"
#include "ReportFieldButtons.h"
#include "Ribbon.h"
#include "UFieldImages.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>

void TfrmReportEdit::CreateActions()
{
    using T = TDesignFieldType;
    // Each add action is bound to its field type. The Delete key sequence goes to
    // CreateSurfaceActions.
    actAddLabel = FieldTypeAction("actAddLabel", T::Label);
    actAddFixedImage = FieldTypeAction("actAddFixedImage", T::FixedImage);
    actAddShape = FieldTypeAction("actAddShape", T::Shape);
    actAddPageControl = FieldTypeAction("actAddPageControl", T::PageControl); // no button shows it
    CreateSurfaceActions(QKeySequence(Qt::Key_Delete));
}

void TfrmReportEdit::CreateToolPanels()
{
    // The create panel holds a row of buttons for fixed items, then a strip of field buttons that
    // takes the spare width (stretch 1).
    QHBoxLayout* create = CreateToolPanel(pnToolsCreate, "pnToolsCreate");
    create->addWidget(ButtonRow("lbFixedControls", { actAddLabel, actAddFixedImage, actAddShape }));
    auto* fieldsLayout = new QHBoxLayout;
    fieldsLayout->setContentsMargins(2, 2, 2, 2);
    sbFieldControls = Named(new QScrollArea, "sbFieldControls");
    sbFieldControls->setFrameShape(QFrame::NoFrame);
    sbFieldControls->setWidgetResizable(true);
    // The vertical bar is off, so the strip scrolls only sideways.
    sbFieldControls->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sbFieldControls->setMinimumWidth(300);
    fieldsLayout->addWidget(sbFieldControls);
    create->addWidget(RibbonGroupFrame("lbFieldControls", fieldsLayout), 1);
    // The strip starts empty, so sbFieldControls always has a widget for FieldButtons to search.
    FillFieldButtons({});

    QHBoxLayout* organize = CreateToolPanel(pnToolsOrganize, "pnToolsOrganize");
    organize->addWidget(ButtonColumns("lbOrganize",
        { actBringToFront, actSendToBack, actDeleteField, actToggleLock, actBackward, actForward }));
    organize->addWidget(ButtonColumns("lbAlign",
        { actAlignLeft, actAlignRight, actAlignTop, actAlignBottom, actAlignMidle, actAlignCenter, actAlignWH,
            actAlignWV, actSpacedHAlign, actSpacedVAlign }));
    organize->addWidget(ButtonColumns("lbSelect", { actSelectAll, actSelect }));
    organize->addStretch(1);

    // The floating panel next to the frame offers only locking and stepping.
    CreateFloatingTools({ actToggleLock, actForward, actBackward });
}

// Builds a new row each time and swaps it in. takeWidget hands back the old row so it can be
// deleted; on the first call it gives null, and deleting null does nothing.
void TfrmReportEdit::FillFieldButtons(const QList<TReportFieldButton>& buttons)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const TReportFieldButton& field : buttons) {
        auto* button = new QToolButton;
        // Example: alias "A" and field "B" give the name "btnField_A_B".
        button->setObjectName(QLatin1String("btnField_") + field.Alias + QLatin1Char('_') + field.Field);
        // A click on a field button never takes the keyboard focus.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        button->setFixedWidth(60);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(32, 32));
        button->setIcon(FieldTypeIcon(FieldTypeFromName(field.TypeName), TIconSize::Big));
        button->setText(field.Caption);
        button->setToolTip(field.Hint());
        // The field is captured by value, so the handler keeps its own copy of the button's data.
        // The add runs through Run.
        connect(button, &QToolButton::clicked, this, [this, field] { Run([this, field] { AddFieldItem(field); }); });
        layout->addWidget(button);
    }
    layout->addStretch(1);
    delete sbFieldControls->takeWidget();
    sbFieldControls->setWidget(row);
}

QList<QToolButton*> TfrmReportEdit::FieldButtons() const
{
    // Searches only the row now in the scroll area.
    return sbFieldControls->widget()->findChildren<QToolButton*>();
}
