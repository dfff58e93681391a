/*
 * Lends an editor's tool panels to two ribbon pages and takes them back into a hidden park widget.
 * ShowAdditionalTools parks whatever is shown, places the new panels, and binds Save to the
 * editor's callback. HideAdditionalToolsDelayed starts a 100 ms single-shot timer whose timeout
 * hides both pages and drops the save, unless another ShowAdditionalTools stops the timer first.
 * KeepingFront sets a flag that keeps ShowAdditionalTools from changing the ribbon's page in
 * front.
 */
#include "ToolPanels.h"

#include <QAbstractButton>
#include <QAction>
#include <QTabWidget>
#include <QVBoxLayout>

TToolPanels::TToolPanels(const TParts& parts, QObject* parent) : QObject(parent), fParts(parts)
{
    // Single-shot, so each request hides once; a second start before the timeout restarts the 100
    // ms.
    fTimer.setSingleShot(true);
    fTimer.setInterval(100);
    connect(&fTimer, &QTimer::timeout, this, &TToolPanels::HideTools);
    // Both pages start hidden with a margin-free layout; a layout is made when missing because
    // PlacePanel adds panels through page->layout().
    for (QWidget* page : {fParts.Tools1, fParts.Tools2}) {
        if (!page->layout())
            new QVBoxLayout(page);
        page->layout()->setContentsMargins(0, 0, 0, 0);
        fParts.Ribbon->setTabVisible(fParts.Ribbon->indexOf(page), false);
    }
    fParts.Park->hide();
    fParts.Save->setEnabled(false);
    // The action runs whichever save is bound when it fires; it stays disabled while none is
    // bound.
    connect(fParts.Save, &QAction::triggered, this, [this] {
        if (fSave)
            fSave();
    });
    if (fParts.EditorItem)
        fParts.EditorItem->hide();
}

void TToolPanels::ParkPanels()
{
    // Only direct children move: each panel is hidden and reparented to Park, which then owns it,
    // so panels survive while not shown.
    for (QWidget* page : {fParts.Tools1, fParts.Tools2})
        for (QWidget* panel : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            panel->hide();
            panel->setParent(fParts.Park);
        }
}

void TToolPanels::PlacePanel(QWidget* page, QWidget* panel, const QString& title)
{
    const int tab = fParts.Ribbon->indexOf(page);
    // A null panel leaves its page empty after ParkPanels and hides its tab.
    if (!panel) {
        fParts.Ribbon->setTabVisible(tab, false);
        return;
    }
    panel->setParent(page);
    // In a box layout the panel goes to the top with stretch 1 so it takes the page's free height;
    // other layouts append it.
    if (auto* box = qobject_cast<QBoxLayout*>(page->layout()))
        box->insertWidget(0, panel, 1);
    else
        page->layout()->addWidget(panel);
    panel->show();
    fParts.Ribbon->setTabText(tab, title);
    fParts.Ribbon->setTabVisible(tab, true);
}

void TToolPanels::ShowAdditionalTools(QWidget* first, QWidget* second, std::function<void()> save,
                                      const QString& secondTitle, const QString& firstTitle, const QString& caption)
{
    // Stopping the timer cancels a pending hide, so switching from one editor to another does not
    // bring the Home page in between.
    fTimer.stop();
    ParkPanels();
    PlacePanel(fParts.Tools1, first, firstTitle);
    PlacePanel(fParts.Tools2, second, secondTitle);
    if (first || second) {
        // The tools come to the front only outside KeepingFront and only when ShowTools is absent
        // or checked; the first page is preferred when both are given.
        if (!fKeepFront && (!fParts.ShowTools || fParts.ShowTools->isChecked()))
            fParts.Ribbon->setCurrentWidget(first ? fParts.Tools1 : fParts.Tools2);
        if (fParts.EditorItem) {
            fParts.EditorItem->setText(caption);
            fParts.EditorItem->setChecked(true);
            fParts.EditorItem->show();
        }
    } else if (fParts.EditorItem) {
        fParts.EditorItem->hide();
    }
    // Save is enabled exactly when a non-empty callback was passed.
    fSave = std::move(save);
    fParts.Save->setEnabled(bool(fSave));
}

void TToolPanels::KeepingFront(const std::function<void()>& lend)
{
    fKeepFront = true;
    // The flag is cleared on an exception as well, before rethrowing, so later calls switch pages
    // again.
    try {
        lend();
    } catch (...) {
        fKeepFront = false;
        throw;
    }
    fKeepFront = false;
}

void TToolPanels::HideAdditionalToolsDelayed()
{
    fTimer.start();
}

void TToolPanels::DropSave()
{
    fSave = nullptr;
    fParts.Save->setEnabled(false);
}

void TToolPanels::HideTools()
{
    QTabWidget* ribbon = fParts.Ribbon;
    // Pages are hidden only when one is visible; DropSave runs in every case.
    if (ribbon->isTabVisible(ribbon->indexOf(fParts.Tools1)) || ribbon->isTabVisible(ribbon->indexOf(fParts.Tools2))) {
        // Home takes the place of a tool page in front; a page chosen meanwhile (the File page
        // of a close) stays.
        const bool toolsInFront
            = ribbon->currentWidget() == fParts.Tools1 || ribbon->currentWidget() == fParts.Tools2;
        ParkPanels();
        ribbon->setTabVisible(ribbon->indexOf(fParts.Tools1), false);
        ribbon->setTabVisible(ribbon->indexOf(fParts.Tools2), false);
        if (toolsInFront)
            ribbon->setCurrentWidget(fParts.Home);
        if (fParts.EditorItem)
            fParts.EditorItem->hide();
    }
    DropSave();
}
