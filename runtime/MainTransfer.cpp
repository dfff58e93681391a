// The export and import commands of the tools page.
#include "MainTransfer.h"

#include "Errors.h"
#include "UExport.h"
#include "UImport.h"
#include "ULang.h"
#include "UMain.h"

#include <QAction>

void ConnectTableTransfer(TfrmMain& main)
{
    // Each command runs inside Guard and, without all rights, throws the msgNotGranted text of its
    // dialog's language section instead of opening that dialog modally.
    QObject::connect(main.actDBExport, &QAction::triggered, &main, [&main] {
        main.Guard([&main] {
            if (!main.LoginState.AllRights)
                throw EZidoError(Language.SectionText("frmExport", "msgNotGranted"));
            TfrmExport(main).exec();
        });
    });
    QObject::connect(main.actDBImport, &QAction::triggered, &main, [&main] {
        main.Guard([&main] {
            if (!main.LoginState.AllRights)
                throw EZidoError(Language.SectionText("frmImport", "msgNotGranted"));
            TfrmImport(main).exec();
        });
    });
}
