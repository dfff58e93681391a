#include "MainStatusBar.h"

#include <QLabel>

TMainStatusBar::TMainStatusBar(QWidget* parent) : QStatusBar(parent)
{
    static constexpr int widths[kPanelCount] = { 380, 50, 135, 200, 60, 75, 400, 50 };
    setObjectName("StatusBar");
    setSizeGripEnabled(false);
    for (int i = 0; i < kPanelCount; ++i) {
        fPanels[i] = new QLabel(this);
        fPanels[i]->setObjectName(QString("StatusPanel%1").arg(i));
        fPanels[i]->setMinimumWidth(widths[i]);
        fWidths[i] = widths[i];
        fPanels[i]->setFrameShape(QFrame::StyledPanel);
        fPanels[i]->setFrameShadow(QFrame::Sunken);
        addPermanentWidget(fPanels[i], i == kPanelCount - 1 ? 1 : 0);
    }
}

void TMainStatusBar::SetFixedText(int index, const QString& text)
{
    QLabel* panel = fPanels[index];
    panel->setText(text);
    panel->setMinimumWidth(fWidths[index]);
    panel->setMinimumWidth(std::max(fWidths[index], panel->sizeHint().width()));
}
