#include "UAction.h"
#include "UEditGlobalVar.h"
#include "UFormEdit.h"

void TfrmFormEdit::ShowGenVar()
{
    if (!fHost.Connection)
        return;
    TfrmEditGlobalVar window(*fHost.Connection, this);
    window.exec();
    // The action page lists the names again, keeping the blocks as they are now.
    if (fActionEditor) {
        QString xml, js;
        if (fActionEditor->PageShown() && fActionEditor->GetProject(xml, js))
            fActionEditor->SetWorkspace(xml);
        fActionEditor->BuildPage();
    }
}
