#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

// An object editor on a tab of the main window. The main window asks it before its page closes,
// tells it when its page becomes the active one (it then lends its tool panels and its save
// through TToolPanels::ShowAdditionalTools), and calls its save through the Save command.
class TEditor : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    ~TEditor() override;

    virtual bool CloseQuery() = 0; // false keeps the page open
    virtual void Activate() = 0;
    virtual void Save() = 0;

protected:
    // A tool panel sits in the ribbon while it is lent; the editor still owns it.
    QWidget* AdoptToolPanel(QWidget* panel);

private:
    std::vector<QPointer<QWidget>> fToolPanels;
};
