#include "Editor.h"

TEditor::~TEditor()
{
    for (const QPointer<QWidget>& panel : fToolPanels)
        delete panel.data();
}

QWidget* TEditor::AdoptToolPanel(QWidget* panel)
{
    fToolPanels.emplace_back(panel);
    return panel;
}
