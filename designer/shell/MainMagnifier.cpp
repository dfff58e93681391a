// The screen magnifier of the Show group: actShowMagnifier hides the lens when it shows, else
// shows it at its default position; the check follows the lens, also when it closes itself.
#include "UMain.h"

#include "Magnifier.h"

#include <QAction>

void TfrmMain::CreateMagnifier()
{
    sMagnifier = new TMagnifier(this);
    sMagnifier->setObjectName("sMagnifier");
    connect(sMagnifier, &TMagnifier::Shown, actShowMagnifier, &QAction::setChecked);
    connect(actShowMagnifier, &QAction::triggered, this, [this] {
        if (sMagnifier->isVisible())
            sMagnifier->hide();
        else
            sMagnifier->ShowAtDefaultPosition();
        actShowMagnifier->setChecked(sMagnifier->isVisible());
    });
}
