/*
 * Shows the about dialog, found again as a direct child named frmAbout, or else made with the
 * splash and a reader of common parameters.
 */
#include "UAbout.h"
#include "UApplication.h"
#include "UMain.h"
#include "USplash.h"

void TfrmMain::actAboutExecute()
{
    auto about = findChild<zrt::TfrmAbout*>("frmAbout", Qt::FindDirectChildrenOnly);
    if (!about) {
        about = new zrt::TfrmAbout(qobject_cast<const TfrmSplash*>(fSplash.data()), this);
        about->Param = [this](const QString& key) { return Application().GetParam(TParamGroup::Common, key, QString()); };
    }
    about->exec();
}
