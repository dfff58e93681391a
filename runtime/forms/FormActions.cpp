/*
 * Keeps the main window's record navigation and edit actions in step with what the user is working
 * on. A table pairs each action with the code it runs and with two tests: one for a form's table
 * and the user's rights, one for a view's rows. TargetOf picks the focused view grid, or else the
 * active form window. Update enables each action for that target, and Run performs one on it and
 * updates again. On each activation, ConnectDataSetActions re-wires the watches on the active
 * window's data state and view movement; focus changes update too.
 */
#include "FormActions.h"

#include "UForm.h"
#include "UIView.h"
#include "UMain.h"
#include "UView.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QPointer>
#include <vector>

namespace {

struct TRecordCommand {
    // A pointer to the TfrmMain member that holds the action, so the table serves any main window.
    QAction* TfrmMain::*Action;
    void (*Run)(zdb::TDataSet&);
    // Whether the command can act, in the table's state and with the user's rights on the form.
    bool (*Enabled)(const zdb::TDataSet&, bool editing, const TFormRights&);
    // Whether it can act on the rows of a view (read-only; their count may be unknown yet).
    bool (*InView)(zdb::TDataSet&);
};

bool NotFirst(zdb::TDataSet& rows)
{
    return rows.RecNo() > 1;
}

bool NotLast(zdb::TDataSet& rows)
{
    // Rather than trusting a count that may still be unknown, this asks to fetch one row at RecNo;
    // a positive result means another row exists.
    return rows.RecNo() > 0 && rows.FetchRows(rows.RecNo(), 1) > 0;
}

bool Never(zdb::TDataSet&)
{
    return false;
}

bool Browsing(const zdb::TDataSet& table, bool editing)
{
    return table.CanModify() && !editing;
}

const TRecordCommand kCommands[] = {
    { &TfrmMain::actDataSetFirst, [](zdb::TDataSet& t) { t.First(); },
        [](const zdb::TDataSet& t, bool, const TFormRights&) { return t.RecNo() > 1; }, NotFirst },
    { &TfrmMain::actDataSetPrev, [](zdb::TDataSet& t) { t.Prior(); },
        [](const zdb::TDataSet& t, bool, const TFormRights&) { return t.RecNo() > 1; }, NotFirst },
    { &TfrmMain::actDataSetNext, [](zdb::TDataSet& t) { t.Next(); },
        [](const zdb::TDataSet& t, bool, const TFormRights&) {
            // On a form's table the count is known, so RecordCount decides: at row 3 of 3, Next
            // and Last are off.
            return t.RecNo() > 0 && t.RecNo() < t.RecordCount();
        },
        NotLast },
    { &TfrmMain::actDataSetLast, [](zdb::TDataSet& t) { t.Last(); },
        [](const zdb::TDataSet& t, bool, const TFormRights&) {
            return t.RecNo() > 0 && t.RecNo() < t.RecordCount();
        },
        NotLast },
    { &TfrmMain::actDataSetInsert, [](zdb::TDataSet& t) { t.Append(); },
        [](const zdb::TDataSet& t, bool editing, const TFormRights& rights) {
            // The edit commands pass Never as their view test, since a view's rows are read-only.
            return rights.MayInsert() && Browsing(t, editing);
        },
        Never },
    { &TfrmMain::actDataSetEdit, [](zdb::TDataSet& t) { t.Edit(); },
        [](const zdb::TDataSet& t, bool editing, const TFormRights& rights) {
            return rights.MayUpdate() && Browsing(t, editing) && !t.IsEmpty();
        },
        Never },
    { &TfrmMain::actDataSetDelete, [](zdb::TDataSet& t) { t.Delete(); },
        [](const zdb::TDataSet& t, bool editing, const TFormRights& rights) {
            // Delete is also offered while editing, even on an empty table, so that it applies to
            // the row being edited.
            return rights.MayDelete() && t.CanModify() && (editing || !t.IsEmpty());
        },
        Never },
    { &TfrmMain::actDataSetPost, [](zdb::TDataSet& t) { t.Post(); },
        [](const zdb::TDataSet&, bool editing, const TFormRights&) { return editing; }, Never },
    { &TfrmMain::actDataSetCancel, [](zdb::TDataSet& t) { t.Cancel(); },
        [](const zdb::TDataSet&, bool editing, const TFormRights&) { return editing; }, Never },
};

// What the commands act on: the rows of the focused view grid (in a view window or a form), else
// the table of the active form window.
struct TTarget {
    TfrmForm* Form = nullptr;
    TfrmIView* View = nullptr;
};

TTarget TargetOf(const TfrmMain& main)
{
    QMdiSubWindow* window = main.MdiArea->activeSubWindow();
    if (!window)
        return {};
    TTarget target;
    // When the application focus is missing or in another top-level window, the main window's
    // remembered focus widget is used instead.
    QWidget* focus = QApplication::focusWidget(); // the main window's, while it is inactive too
    if (!focus || focus->window() != &main)
        focus = main.focusWidget();
    // Walks up from the focused widget, only inside the active window, to the nearest view grid,
    // so a grid embedded in a form wins over the form's table.
    for (; focus && window->isAncestorOf(focus) && !target.View;
         focus = focus->parentWidget())
        target.View = qobject_cast<TfrmIView*>(focus);
    // A view window without a focused grid still acts on its own grid.
    if (auto view = qobject_cast<TfrmView*>(window); view && !target.View)
        target.View = view->View();
    if (!target.View)
        target.Form = qobject_cast<TfrmForm*>(window);
    return target;
}

void Update(TfrmMain& main)
{
    const TTarget target = TargetOf(main);
    for (const TRecordCommand& command : kCommands) {
        bool enabled = false;
        // For a view only an active query is needed; rights and the editing state are not
        // consulted.
        if (target.View)
            enabled = target.View->qryExecView.Active() && command.InView(target.View->qryExecView);
        else if (TfrmForm* form = target.Form)
            enabled = form->Data().Table.Active()
                && command.Enabled(form->Data().Table, form->Data().Editing(), form->Rights());
        (main.*command.Action)->setEnabled(main.LoggedIn() && enabled);
    }
}

void Run(TfrmMain& main, void (*run)(zdb::TDataSet&))
{
    const TTarget target = TargetOf(main);
    // The command runs through the view's ds.Guard or the form source's Guard.
    if (target.View)
        target.View->ds.Guard([&] { run(target.View->qryExecView); });
    else if (TfrmForm* form = target.Form)
        form->Data().Source.Guard([&] { run(form->Data().Table); });
    // The update follows even when there was no target, since moving or posting changes the tests.
    Update(main);
}

} // namespace

void ConnectDataSetActions(TfrmMain& main)
{
    for (const TRecordCommand& command : kCommands) {
        // Each trigger runs through the main window's Guard and finds its target afresh, so the
        // same action serves whichever window is active.
        QObject::connect(main.*command.Action, &QAction::triggered, &main,
            [&main, run = command.Run] { main.Guard([&main, run] { Run(main, run); }); });
    }
    // Shared by the copies of the lambda, so that each activation can disconnect the previous
    // window's watches.
    auto watched = std::make_shared<std::vector<QMetaObject::Connection>>();
    QObject::connect(
        main.MdiArea, &QMdiArea::subWindowActivated, &main, [&main, watched](QMdiSubWindow* window) {
            for (const QMetaObject::Connection& connection : *watched)
                QObject::disconnect(connection);
            watched->clear();
            if (window) {
                if (auto form = qobject_cast<TfrmForm*>(window))
                    watched->push_back(
                        QObject::connect(form, &TfrmForm::DataStateChanged, &main, [&main] { Update(main); }));
                // Every view grid in the window, embedded ones included, updates the actions when
                // its record moves.
                for (TfrmIView* view : window->findChildren<TfrmIView*>())
                    watched->push_back(
                        QObject::connect(view, &TfrmIView::RecordMoved, &main, [&main] { Update(main); }));
                // once the window has gone, whether or not another one is activated
                watched->push_back(QObject::connect(
                    window, &QObject::destroyed, &main, [&main] { Update(main); }, Qt::QueuedConnection));
            }
            // The update runs at once for the newly active window, or for none.
            Update(main);
        });
    // the focus between a form's fields and a view it embeds
    QObject::connect(qApp, &QApplication::focusChanged, &main, [&main] { Update(main); });
}
