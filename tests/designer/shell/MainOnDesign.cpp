/*
 * Sets up the designer's main window on a design for tests. The constructor clears the stored
 * settings, silences errors and answers the start-up prompts with nothing. Start() then waits
 * until the design is open and the splash has gone. The destructor closes the editors first and
 * clears the settings again.
 */
#include "MainOnDesign.h"

#include "EditorTabs.h"
#include "FileCommands.h"
#include "Registry.h"
#include "TestSupport.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTimer>

TMainOnDesign::TMainOnDesign(const QString& design)
{
    TRegistry().DeleteKey("Software\\Zidoruvi");
    fSplash.show();
    fErrors.Silent = [] { return true; };
    fMain = std::make_unique<TfrmMain>(&fSplash, design, fErrors);
    fMain->TimerInit->setInterval(0);
    fMain->FileCommands->ChooseTemplate = [] { return QString(); };
    fMain->Hooks.ShowHistory = [] {}; // a first start: no about box here
}

TMainOnDesign::~TMainOnDesign()
{
    fMain->EditorTabs->CloseEditors();
    fMain.reset();
    TRegistry().DeleteKey("Software\\Zidoruvi");
}

bool TMainOnDesign::Start()
{
    fMain->show();
    return WaitUntil([this] { return fMain->IsDesignOpen() && !fSplash.isVisible(); });
}

void WriteTestManual(const QString& path, int pages)
{
    QPdfWriter writer(path);
    QPainter painter(&writer);
    // Pages are numbered from 1, and each page after the first needs newPage() before its number
    // is drawn.
    for (int i = 1; i <= pages; ++i) {
        if (i > 1)
            writer.newPage();
        painter.drawText(QPointF(500, 500), QString("Page %1").arg(i));
    }
}
