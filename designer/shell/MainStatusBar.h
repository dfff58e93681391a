#pragma once

#include <QStatusBar>

class QLabel;

// The main window's status bar: eight panels of fixed widths, which give way on a narrow window.
// Panel 0 shows the status text, 1 the program version, 3 the open design's file name.
class TMainStatusBar : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int kPanelCount = 8;
    explicit TMainStatusBar(QWidget* parent = nullptr);
    QLabel* Panel(int index) const { return fPanels[index]; }
    void SetFixedText(int index, const QString& text); // a text the panel never cuts

private:
    QLabel* fPanels[kPanelCount];
};
