// The debug panel: the script log and the global variables.
#include "UMain.h"

#include "UGlobalVar.h"

#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>

// A list sized while hidden lays its columns out all the same (with the header's bold font):
// the columns get their widths as the panel shows.
void TfrmMain::ShowDebugPanel(bool visible)
{
    if (visible && pcDebug->isHidden()) {
        lvGlobalVars->setColumnWidth(0, 150);
        lvGlobalVars->setColumnWidth(1, 100);
    }
    pcDebug->setVisible(visible);
    spDebug->handle(1)->setVisible(visible);
}

void TfrmMain::RefreshGlobalVars()
{
    lvGlobalVars->setUpdatesEnabled(false);
    lvGlobalVars->clear();
    for (const TGlobalVars::TEntry& entry : GlobalVars.Sorted())
        lvGlobalVars->addTopLevelItem(new QTreeWidgetItem({ entry.Name, entry.Value }));
    lvGlobalVars->setUpdatesEnabled(true);
}

void TfrmMain::pcDebugChange()
{
    if (pcDebug->currentWidget() == tsGlobalVars)
        RefreshGlobalVars();
}

void TfrmMain::lvGlobalVarsDblClick()
{
    TfrmGlobalVar dialog(this);
    if (const QTreeWidgetItem* item = lvGlobalVars->currentItem()) {
        dialog.edtName->setText(item->text(0));
        dialog.edtValue->setText(item->text(1));
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    GlobalVars.SetValue(dialog.edtName->text(), dialog.edtValue->text());
    RefreshGlobalVars();
}
