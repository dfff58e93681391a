#pragma once

#include "ErrorDisplay.h"
#include "UMain.h"

#include <QString>
#include <QWidget>
#include <memory>

// The designer's main window on a design file, as the program starts it but with no gallery
// and no about box, its errors silent. The designer's settings are cleared before and after.
// Register the object kinds on Main(), then Start().
class TMainOnDesign {
public:
    explicit TMainOnDesign(const QString& design);
    ~TMainOnDesign();

    TfrmMain& Main() { return *fMain; }
    // Shows the window and waits until the design is open.
    bool Start();

private:
    QWidget fSplash;
    TErrorDisplay fErrors;
    std::unique_ptr<TfrmMain> fMain;
};

// A manual of `pages` pages for the help, each with its number written on it.
void WriteTestManual(const QString& path, int pages);
