#pragma once

#include <QMenu>
#include <functional>

// A menu with a side line: a strip down its left edge in the accent colour with a text turned
// upward in it. A menu whose side line is empty has no strip.
class TSideLineMenu : public QMenu {
    Q_OBJECT
public:
    explicit TSideLineMenu(QWidget* parent = nullptr);

    // Gives the text of the side line each time the menu is about to show (the language may
    // have changed meanwhile).
    std::function<QString(const QMenu*)> SideLineText;
    QString SideLine() const { return fSideLine; }
    int SideLineWidth() const; // 0 without a side line

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SetSideLine(const QString& text);

    QString fSideLine;
};
