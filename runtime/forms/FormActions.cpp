#include "FormActions.h"

#include "UForm.h"
#include "UMain.h"

#include <QAction>
#include <QMdiArea>
#include <QPointer>
#include <array>

namespace {

struct TRecordCommand {
    QAction* TfrmMain::*Action;
    void (*Run)(zdb::TDataSet&);
    // Whether the command can act, in the table's state and with the user's rights on the form.
    bool (*Enabled)(const zdb::TDataSet&, bool editing, const TFormRights&);
};

bool Browsing(const zdb::TDataSet& table, bool editing)
{
    return table.CanModify() && !editing;
}

const TRecordCommand kCommands[] = {
    { &TfrmMain::actDataSetFirst, [](zdb::TDataSet& t) { t.First(); },
        [](const zdb::TDataSet& t, bool, const TFormRights&) { return t.RecNo() > 1; } },
    { &TfrmMain::actDataSetPrev, [](zdb::TDataSet& t) { t.Prior(); },
        [](const zdb::TDataSet& t, bool, const TFormRights&) { return t.RecNo() > 1; } },
    { &TfrmMain::actDataSetNext, [](zdb::TDataSet& t) { t.Next(); },
        [](const zdb::TDataSet& t, bool, const TFormRights&) {
            return t.RecNo() > 0 && t.RecNo() < t.RecordCount();
        } },
    { &TfrmMain::actDataSetLast, [](zdb::TDataSet& t) { t.Last(); },
        [](const zdb::TDataSet& t, bool, const TFormRights&) {
            return t.RecNo() > 0 && t.RecNo() < t.RecordCount();
        } },
    { &TfrmMain::actDataSetInsert, [](zdb::TDataSet& t) { t.Append(); },
        [](const zdb::TDataSet& t, bool editing, const TFormRights& rights) {
            return rights.MayInsert() && Browsing(t, editing);
        } },
    { &TfrmMain::actDataSetEdit, [](zdb::TDataSet& t) { t.Edit(); },
        [](const zdb::TDataSet& t, bool editing, const TFormRights& rights) {
            return rights.MayUpdate() && Browsing(t, editing) && !t.IsEmpty();
        } },
    { &TfrmMain::actDataSetDelete, [](zdb::TDataSet& t) { t.Delete(); },
        [](const zdb::TDataSet& t, bool editing, const TFormRights& rights) {
            return rights.MayDelete() && t.CanModify() && (editing || !t.IsEmpty());
        } },
    { &TfrmMain::actDataSetPost, [](zdb::TDataSet& t) { t.Post(); },
        [](const zdb::TDataSet&, bool editing, const TFormRights&) { return editing; } },
    { &TfrmMain::actDataSetCancel, [](zdb::TDataSet& t) { t.Cancel(); },
        [](const zdb::TDataSet&, bool editing, const TFormRights&) { return editing; } },
};

TfrmForm* ActiveForm(const TfrmMain& main)
{
    return qobject_cast<TfrmForm*>(main.MdiArea->activeSubWindow());
}

void Update(TfrmMain& main)
{
    TfrmForm* form = ActiveForm(main);
    for (const TRecordCommand& command : kCommands) {
        const bool enabled = form && form->Data().Table.Active()
            && command.Enabled(form->Data().Table, form->Data().Editing(), form->Rights());
        (main.*command.Action)->setEnabled(main.LoggedIn() && enabled);
    }
}

} // namespace

void ConnectDataSetActions(TfrmMain& main)
{
    for (const TRecordCommand& command : kCommands) {
        QObject::connect(main.*command.Action, &QAction::triggered, &main, [&main, run = command.Run] {
            main.Guard([&main, run] {
                if (TfrmForm* form = ActiveForm(main)) {
                    form->Data().Source.Guard([&] { run(form->Data().Table); });
                    Update(main);
                }
            });
        });
    }
    auto watched = std::make_shared<std::array<QMetaObject::Connection, 2>>();
    QObject::connect(
        main.MdiArea, &QMdiArea::subWindowActivated, &main, [&main, watched](QMdiSubWindow* window) {
            for (const QMetaObject::Connection& connection : *watched)
                QObject::disconnect(connection);
            if (auto form = qobject_cast<TfrmForm*>(window)) {
                (*watched)[0]
                    = QObject::connect(form, &TfrmForm::DataStateChanged, &main, [&main] { Update(main); });
                // once the window has gone, whether or not another one is activated
                (*watched)[1] = QObject::connect(
                    form, &QObject::destroyed, &main, [&main] { Update(main); }, Qt::QueuedConnection);
            }
            Update(main);
        });
}
