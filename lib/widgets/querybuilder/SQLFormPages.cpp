// The lower pages of the query builder: columns with their menus, criteria and sorting.
#include "ExpressBuilder.h"
#include "TCriteriaGridView.h"
#include "TSQLForm.h"
#include "TSQLGridView.h"
#include "ULang.h"
#include "VQBEngine.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Builds the columns page: the column grid and the remove-duplicates box. Each grid signal writes
// its change into fQuery and then refreshes the form from the model.
QWidget* TSQLForm::CreateColumnsPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsColumns"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    ColumnsGridView = new TSQLGridView(page);
    layout->addWidget(ColumnsGridView, 1);
    ckRemoveDuplicates = new QCheckBox(page);
    ckRemoveDuplicates->setObjectName(QStringLiteral("ckRemoveDuplicates"));
    layout->addWidget(ckRemoveDuplicates);
    connect(ckRemoveDuplicates, &QCheckBox::toggled, this, [this](bool on) {
        // Only the actions are updated here, not the whole form.
        fQuery.RemoveDuplicates = on;
        UpdateActions();
    });
    connect(ColumnsGridView, &TSQLGridView::ColumnMoved, this, [this](int from, int to) {
        // The model moves the column, and Refresh then rebuilds the grid from it.
        fQuery.MoveColumn(from, to);
        Refresh();
    });
    connect(ColumnsGridView, &TSQLGridView::CaptionEdited, this, [this](int col, const QString& caption) {
        fQuery.SetCaption(col, caption);
        // The grid's items are made again once the editor has closed.
        QTimer::singleShot(0, this, &TSQLForm::Refresh);
    });
    connect(ColumnsGridView, &TSQLGridView::CellClicked, this, &TSQLForm::GridClick);
    return page;
}

// Builds the three popups that GridClick opens on the show, function and group rows. Every action
// applies to ColumnsGridView->ClickedColumn, so that column must be set by the click before the
// popup is shown.
void TSQLForm::CreateMenus()
{
    const auto menu = [this](const char* name) {
        auto* m = new QMenu(this);
        m->setObjectName(QLatin1String(name));
        return m;
    };
    const auto item = [](QMenu* m, const char* name) {
        QAction* a = m->addAction(QString());
        a->setObjectName(QLatin1String(name));
        // Every action is checkable so that GridClick can tick the column's current state before
        // the popup opens.
        a->setCheckable(true);
        return a;
    };
    ppShow = menu("ppShow");
    mnuShow = item(ppShow, "mnuShow");
    connect(mnuShow, &QAction::triggered, this, [this](bool shown) {
        fQuery.SetShown(ColumnsGridView->ClickedColumn, shown);
        Refresh();
    });
    ppFunc = menu("ppFunc");
    // An action group is exclusive unless told otherwise, so only one function stays ticked.
    auto* functions = new QActionGroup(ppFunc);
    // An entry with no action stands for a separator; the tag of every other entry is the code
    // passed to SetFunction. Tag 1 is the separator's and is never sent, and mnuCount, for
    // example, sends 3.
    const struct {
        QAction** action;
        const char* name;
        int tag;
    } items[] = { { &mnuNoFunction, "mnuNoFunction", 0 }, { nullptr, nullptr, 1 }, { &mnuAverage, "mnuAverage", 2 },
        { &mnuCount, "mnuCount", 3 }, { &mnuMaximum, "mnuMaximum", 4 }, { &mnuMinimum, "mnuMinimum", 5 },
        { &mnuSum, "mnuSum", 6 } };
    for (const auto& i : items) {
        if (!i.action) {
            ppFunc->addSeparator();
            continue;
        }
        // Stores the new action in its member through the pointer and keeps a local copy for the
        // group and the connection.
        QAction* a = *i.action = item(ppFunc, i.name);
        functions->addAction(a);
        const int tag = i.tag;
        connect(a, &QAction::triggered, this, [this, tag] {
            fQuery.SetFunction(ColumnsGridView->ClickedColumn, tag);
            Refresh();
        });
    }
    ppGroup = menu("ppGroup");
    mnuGroup = item(ppGroup, "mnuGroup");
    connect(mnuGroup, &QAction::triggered, this, [this](bool grouped) {
        fQuery.SetGrouped(ColumnsGridView->ClickedColumn, grouped);
        Refresh();
    });
}

void TSQLForm::GridClick(int col, int row, QPoint at)
{
    const TSQLGrid& grid = fQuery.ColumnsGrid;
    // With no columns a click does nothing.
    if (grid.IsEmpty())
        return;
    switch (row) {
    case TSQLGrid::rowCaption:
        ColumnsGridView->EditCaption(col);
        break;
    case TSQLGrid::rowShow:
        mnuShow->setChecked(grid.IsShown(col));
        ppShow->popup(at);
        break;
    case TSQLGrid::rowFunction: {
        const QString function = grid.Cell(col, TSQLGrid::rowFunction);
        // Maps the cell's aggregate text to its action. Any text that is not empty, AVG, COUNT,
        // MAX or MIN ticks mnuSum, so SUM lands there, and so would any other word.
        QAction* ticked = function.isEmpty() ? mnuNoFunction
            : function == QLatin1String("AVG")   ? mnuAverage
            : function == QLatin1String("COUNT") ? mnuCount
            : function == QLatin1String("MAX")   ? mnuMaximum
            : function == QLatin1String("MIN")   ? mnuMinimum
                                                 : mnuSum;
        // Ticking one action of the exclusive group unticks the one ticked before.
        ticked->setChecked(true);
        ppFunc->popup(at);
        break;
    }
    case TSQLGrid::rowGroup:
        mnuGroup->setChecked(grid.IsGrouped(col));
        ppGroup->popup(at);
        break;
    default:
        break;
    }
}

// Builds the criteria page: the connector combo, a label and three buttons over the criteria grid.
// Each button changes fQuery and then refreshes the form.
QWidget* TSQLForm::CreateCriteriaPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsCriteria"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    cbxCriteriaType = new QComboBox(page);
    cbxCriteriaType->setObjectName(QStringLiteral("cbxCriteriaType"));
    top->addWidget(cbxCriteriaType);
    auto* met = new QLabel(page);
    met->setObjectName(QStringLiteral("lbMainCriteriaMet"));
    top->addWidget(met, 1);
    // Each button made here first runs its change and then Refresh.
    const auto button = [&](const char* name, const std::function<void()>& change) {
        auto* b = new QPushButton(page);
        b->setObjectName(QLatin1String(name));
        top->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, change] {
            change();
            Refresh();
        });
        return b;
    };
    QPushButton* add = button("btnAddCiteria", [this] { fQuery.AddCriterion(); });
    btnDelCriteria = button("btnDelCriteria", [this] { fQuery.DeleteCriterion(); });
    // currentRow() is -1 when no row is current; clamped to 0, the first criterion is cleared.
    btnClearCriteria = button("btnClearCriteria", [this] { fQuery.ClearCriterion(std::max(0, CriteriaGridView->currentRow())); });
    layout->addLayout(top);
    CriteriaGridView = new TCriteriaGridView(page);
    layout->addWidget(CriteriaGridView, 1);
    // Qt calls the slots of a signal in the order they were connected, so this runs after the Add
    // button's own slot has added the criterion and refreshed the grid, and it opens the new last
    // row for editing.
    connect(add, &QPushButton::clicked, this,
        [this] { CriteriaGridView->EditRow(CriteriaGridView->rowCount() - 1); });
    connect(cbxCriteriaType, &QComboBox::activated, this, [this](int index) {
        // The index is kept within the connectors: with 5 connectors, 7 becomes 4 and -1 becomes
        // 0.
        fQuery.CriteriaType = std::clamp(index, 0, int(CriteriaConnectors.size()) - 1);
        Refresh();
    });
    connect(CriteriaGridView, &TCriteriaGridView::CriterionEdited, this, [this](int row, const QString& text) {
        // The grid already shows the typed text, so only the actions are updated.
        fQuery.SetCriterion(row, text);
        UpdateActions();
    });
    connect(CriteriaGridView, &TCriteriaGridView::OnEditButtonClick, this,
        [this](int, int row) { Guard([this, row] { EditCriterion(row - 1); }); });
    connect(CriteriaGridView, &TCriteriaGridView::CriterionMoved, this, [this](int from, int to) {
        fQuery.MoveCriterion(from, to);
        Refresh();
    });
    return page;
}

// Builds the sorting page: the source field list, a column of buttons that move fields between the
// lists, the destination tree with the field and its direction, and up and down buttons beside it.
// Every change goes through SortCommand, which refills both lists from the model.
QWidget* TSQLForm::CreateSortingPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsSorting"));
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    lbxSortSrc = new QListWidget(page);
    lbxSortSrc->setObjectName(QStringLiteral("lbxSortSrc"));
    lbxSortSrc->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(lbxSortSrc, 1);

    const auto action = [this](const char* name, QStyle::StandardPixmap icon) {
        auto* a = new QAction(this);
        // SP_CustomBase marks an action that gets no icon.
        if (icon != QStyle::SP_CustomBase)
            a->setIcon(style()->standardIcon(icon));
        a->setObjectName(QLatin1String(name));
        return a;
    };
    const auto tool = [page](QAction* a, QBoxLayout* box) {
        auto* b = new QToolButton(page);
        b->setDefaultAction(a);
        box->addWidget(b);
        return b;
    };
    actSortAdd = action("actSortAdd", QStyle::SP_ArrowRight);
    actSortRemove = action("actSortRemove", QStyle::SP_ArrowLeft);
    actSortAZ = action("actSortAZ", QStyle::SP_CustomBase); // shown by its caption
    actSortZA = action("actSortZA", QStyle::SP_CustomBase);
    actSortUp = action("SpeedButton1", QStyle::SP_ArrowUp);
    actSortDown = action("SpeedButton2", QStyle::SP_ArrowDown);
    auto* panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("Panel5"));
    auto* buttons = new QVBoxLayout(panel);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (QAction* a : { actSortAdd, actSortRemove, actSortAZ, actSortZA })
        tool(a, buttons);
    buttons->addStretch();
    layout->addWidget(panel);

    lvSortDest = new QTreeWidget(page);
    lvSortDest->setObjectName(QStringLiteral("lvSortDest"));
    lvSortDest->setColumnCount(2);
    lvSortDest->setRootIsDecorated(false);
    lvSortDest->setSelectionMode(QAbstractItemView::SingleSelection);
    lvSortDest->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvSortDest->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvSortDest->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents); // whole names
    layout->addWidget(lvSortDest, 1);
    auto* moves = new QVBoxLayout;
    tool(actSortUp, moves);
    tool(actSortDown, moves);
    moves->addStretch();
    layout->addLayout(moves);

    // Gives -1 when the tree has no current item.
    const auto selected = [this] { return lvSortDest->indexOfTopLevelItem(lvSortDest->currentItem()); };
    const auto add = [this] {
        // The rows are gathered before the change, because the refresh that follows fills the list
        // again.
        QList<int> rows;
        for (const QListWidgetItem* item : lbxSortSrc->selectedItems())
            rows << lbxSortSrc->row(item);
        SortCommand([this, rows] { fQuery.SortAdd(rows); });
    };
    const auto remove = [this, selected] {
        if (const int entry = selected(); entry >= 0)
            SortCommand([this, entry] { fQuery.SortRemove(entry); });
    };
    connect(actSortAdd, &QAction::triggered, this, add);
    // Queued: the lists are filled again, items and all, once the click is over.
    connect(lbxSortSrc, &QListWidget::itemDoubleClicked, this, add, Qt::QueuedConnection);
    connect(actSortRemove, &QAction::triggered, this, remove);
    // Queued for the same reason as the source list's double-click.
    connect(lvSortDest, &QTreeWidget::itemDoubleClicked, this, remove, Qt::QueuedConnection);
    for (const auto& [a, descending] : { std::pair { actSortAZ, false }, std::pair { actSortZA, true } })
        connect(a, &QAction::triggered, this, [this, selected, descending] {
            if (const int entry = selected(); entry >= 0)
                SortCommand([this, entry, descending] { fQuery.SetSortOrder(entry, descending); });
        });
    for (const auto& [a, step] : { std::pair { actSortUp, -1 }, std::pair { actSortDown, 1 } })
        connect(a, &QAction::triggered, this, [this, selected, step] {
            const int entry = selected();
            // Moving the first entry up or the last one down does nothing: with 3 entries, entry 2
            // and step 1 give 3, which is not below the size.
            if (entry < 0 || entry + step < 0 || entry + step >= fQuery.SortDest.size())
                return;
            SortCommand([this, entry, step] { fQuery.SortMove(entry, entry + step); });
            // The tree has just been filled again, so the moved entry is selected at its new
            // position.
            lvSortDest->setCurrentItem(lvSortDest->topLevelItem(entry + step));
            UpdateActions();
        });
    connect(lbxSortSrc, &QListWidget::itemSelectionChanged, this, &TSQLForm::UpdateActions);
    connect(lvSortDest, &QTreeWidget::currentItemChanged, this, &TSQLForm::UpdateActions);
    return page;
}

// Opens the expression builder on one criterion, with the model's tables and database engine, and
// writes the text back only when the dialog is accepted. A row outside the criteria is ignored.
void TSQLForm::EditCriterion(int row)
{
    if (row < 0 || row >= fQuery.Criteria.size())
        return;
    TExpBuilder builder(this);
    // The builder is given a pointer to the model's tables, not a copy, and lives only while this
    // call runs.
    builder.Tables = &fQuery.Tables;
    builder.Engine = fQuery.DBEngine;
    builder.Expression = fQuery.Criteria[row];
    if (builder.exec() != QDialog::Accepted)
        return;
    fQuery.SetCriterion(row, builder.Expression);
    Refresh();
}

// Runs one sort change and then refreshes, so both sort lists are filled again from the model.
void TSQLForm::SortCommand(const std::function<void()>& change)
{
    change();
    Refresh();
}
