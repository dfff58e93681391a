#include "UEditGlobalVar.h"
#include "UFormEdit.h"

void TfrmFormEdit::ShowGenVar()
{
    if (!fHost.Connection)
        return;
    TfrmEditGlobalVar window(*fHost.Connection, this);
    window.exec();
    if (GlobalVarsChanged)
        GlobalVarsChanged();
}
