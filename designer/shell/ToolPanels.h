#pragma once

#include <QTimer>
#include <functional>

class QAbstractButton;
class QAction;
class QTabWidget;
class QWidget;

// Lends an active editor's tool panels to the two editor tabs of the ribbon, and binds the
// Save command (action and title-bar button) to that editor's save.
class TToolPanels : public QObject {
    Q_OBJECT
public:
    struct TParts {
        QTabWidget* Ribbon = nullptr;
        QWidget* Tools1 = nullptr; // the two editor tool pages of the ribbon
        QWidget* Tools2 = nullptr;
        QWidget* Home = nullptr;   // the page shown when the tools go away
        QWidget* Park = nullptr;   // hidden holder of panels that are not shown
        QAction* Save = nullptr;
        QAction* ShowTools = nullptr;          // checked: the first tool page comes to the front
        QAbstractButton* EditorItem = nullptr; // title-bar item captioned by the active editor
    };

    explicit TToolPanels(const TParts& parts, QObject* parent = nullptr);

    void ShowAdditionalTools(QWidget* first, QWidget* second, std::function<void()> save,
                             const QString& secondTitle, const QString& firstTitle, const QString& caption);
    // Runs `lend` (an editor lending its tools again) with the ribbon's page in front kept.
    void KeepingFront(const std::function<void()>& lend);
    // The tools go 100 ms later unless an editor shows its own meanwhile.
    void HideAdditionalToolsDelayed();
    // The editor that lent its save goes away: Save is unavailable from now on.
    void DropSave();

    bool HidePending() const { return fTimer.isActive(); }

private:
    void ParkPanels();
    void PlacePanel(QWidget* page, QWidget* panel, const QString& title);
    void HideTools();

    TParts fParts;
    QTimer fTimer;
    std::function<void()> fSave;
    bool fKeepFront = false;
};
