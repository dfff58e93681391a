/*
 * The query builder window: a toolbar, a diagram of table windows with the table list beside it,
 * and tabs for the columns, criteria, sorting, SQL and result pages. Changes go to fQuery, and
 * Refresh then rewrites each view from it; each view keeps only its own selection. The SQL page is
 * generated again on Refresh while it is in view, and on each tab change. The result page
 * generates the SQL, hands it to the database engine and opens the result. Commands that can throw
 * run through Guard, which passes their errors to fErrors.
 */
#include "TSQLForm.h"

#include "TCheckListBoxEx.h"
#include "TCriteriaGridView.h"
#include "TDataSet.h"
#include "TDataSetTableModel.h"
#include "TDataSource.h"
#include "TSQLGridView.h"
#include "TScrollBoxEx.h"
#include "QueryDocumentFile.h"
#include "ULang.h"
#include "VQBEngine.h"

#include <Qsci/qsciscintilla.h>
#include <Qsci/qscilexersql.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Used both by the open dialog and by the save dialog.
const QString DocumentFilter = QStringLiteral("Visual Query Builder Files (*.VQB)");

// The table list: drags a table name onto the diagram.
class TTableList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    // Only the table type is offered, so only targets that accept it take the drop.
    QStringList mimeTypes() const override { return { TScrollBoxEx::TableMime() }; }
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override
    {
        auto* data = new QMimeData;
        // Only the first dragged item's name is carried, as UTF-8.
        if (!items.isEmpty())
            data->setData(TScrollBoxEx::TableMime(), items.first()->text().toUtf8());
        return data;
    }
};

// SP_CustomBase stands for "no icon" here.
QAction* NamedAction(QObject* parent, const char* name, QStyle::StandardPixmap icon = QStyle::SP_CustomBase)
{
    auto* action = new QAction(parent);
    action->setObjectName(QLatin1String(name));
    if (icon != QStyle::SP_CustomBase)
        action->setIcon(QApplication::style()->standardIcon(icon));
    return action;
}

// A message on the SQL page, as one comment line.
QString SQLComment(QString message)
{
    // Newlines become spaces so the message stays one comment line: "a\nb" gives "--a b".
    return QStringLiteral("--") + message.replace(u'\n', u' ');
}

} // namespace

TSQLForm::TSQLForm(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("SQL Builder"));
    fErrors.SetParent(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CreateToolBar();
    layout->addWidget(tbMain);

    spBottom = new QSplitter(Qt::Vertical, this);
    spBottom->setObjectName(QStringLiteral("spBottom"));
    spTables = new QSplitter(Qt::Horizontal, spBottom);
    spTables->setObjectName(QStringLiteral("spTables"));
    Diagram = new TScrollBoxEx(spTables);
    Diagram->setObjectName(QStringLiteral("Diagram"));
    lbxTables = new TTableList(spTables);
    lbxTables->setObjectName(QStringLiteral("lbxTables"));
    lbxTables->setDragEnabled(true);
    lbxTables->setDragDropMode(QAbstractItemView::DragOnly);
    lbxTables->setDefaultDropAction(Qt::CopyAction);
    lbxTables->setIconSize(QSize(16, 16));
    spTables->setStretchFactor(0, 1);
    // The stretch factor gives later resizes to the diagram; the list starts at 162 pixels.
    spTables->setSizes({ 600, 162 });
    connect(lbxTables, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const QSize view = Diagram->viewport()->size();
        // Viewport coordinates are mapped into the canvas, so the table lands in the visible
        // middle at any scroll position.
        const QPoint centre(view.width() / 2, view.height() / 2); // of the part in sight
        const int table = DropTable(item->text(), Diagram->Canvas()->mapFrom(Diagram->viewport(), centre));
        // A negative index means no table was added; the range check keeps fWindows from being
        // read outside its bounds.
        if (table >= 0 && table < fWindows.size())
            Diagram->ensureWidgetVisible(fWindows[table], 0, 0); // it may have moved clear of others
    });

    pnBottom = new QWidget(spBottom);
    pnBottom->setObjectName(QStringLiteral("pnBottom"));
    auto* bottom = new QVBoxLayout(pnBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    pcMain = new QTabWidget(pnBottom);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    bottom->addWidget(pcMain);
    tsColumns = CreateColumnsPage();
    tsCriteria = CreateCriteriaPage();
    tsSorting = CreateSortingPage();
    tsSQL = CreateSQLPage();
    tsResult = CreateResultPage();
    for (QWidget* page : { tsColumns, tsCriteria, tsSorting, tsSQL, tsResult })
        pcMain->addTab(page, page->objectName());
    spBottom->setStretchFactor(0, 1);
    spBottom->setSizes({ 400, 230 });
    layout->addWidget(spBottom, 1);

    CreateMenus();
    WireDiagram();
    // Guarded because generating or running the SQL can throw.
    connect(pcMain, &QTabWidget::currentChanged, this, [this] { Guard([this] { pcMainChange(); }); });
    pcMain->setCurrentWidget(tsColumns);
    Refresh();
}

TSQLForm::~TSQLForm()
{
    // A cell editor still open commits as its grid goes, after the query has gone.
    for (QObject* grid : std::initializer_list<QObject*> { ColumnsGridView, CriteriaGridView })
        grid->disconnect(this);
    // The result model reads its data source, which goes before the child widgets do.
    DBGrid1->setModel(nullptr);
    delete fResultModel;
}

// Until an engine is set, showEvent leaves the table list and result model alone, and
// actGenerateSQL stays off.
void TSQLForm::SetDBEngine(TDBEngine* engine) { fQuery.DBEngine = engine; }

void TSQLForm::CreateToolBar()
{
    tbMain = new QToolBar(this);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    actNew = NamedAction(this, "actNew", QStyle::SP_FileIcon);
    actFileOpen = NamedAction(this, "actFileOpen", QStyle::SP_DialogOpenButton);
    actFileSave = NamedAction(this, "actFileSave", QStyle::SP_DialogSaveButton);
    actGenerateSQL = NamedAction(this, "actGenerateSQL", QStyle::SP_FileDialogContentsView);
    actRunSQL = NamedAction(this, "actRunSQL", QStyle::SP_MediaPlay);
    actTableView = NamedAction(this, "actTableView", QStyle::SP_FileDialogDetailedView);
    actAccept = NamedAction(this, "actAccept", QStyle::SP_DialogApplyButton);
    btnDecline = NamedAction(this, "btnDecline", QStyle::SP_DialogCancelButton);
    // Toggles the table list, shown at first.
    actTableView->setCheckable(true);
    actTableView->setChecked(true);
    tbMain->addActions({ actNew, actFileOpen, actFileSave });
    tbMain->addSeparator();
    tbMain->addActions({ actGenerateSQL, actRunSQL });
    tbMain->addSeparator();
    tbMain->addAction(actTableView);
    tbMain->addSeparator();
    tbMain->addActions({ actAccept, btnDecline });
    tbMain->addSeparator();

    // Clears the model and the SQL page, then goes back to the columns page.
    connect(actNew, &QAction::triggered, this, [this] {
        fQuery.New();
        SetSQLText(QString());
        Refresh();
        pcMain->setCurrentWidget(tsColumns);
    });
    connect(actFileOpen, &QAction::triggered, this, [this] { Guard([this] { FileOpen(); }); });
    connect(actFileSave, &QAction::triggered, this, [this] { Guard([this] { FileSave(); }); });
    // setCurrentWidget only signals when the page changes, so the explicit call also regenerates
    // when the SQL page is already shown; on a change, pcMainChange runs twice.
    connect(actGenerateSQL, &QAction::triggered, this, [this] {
        pcMain->setCurrentWidget(tsSQL);
        Guard([this] { pcMainChange(); });
    });
    connect(actRunSQL, &QAction::triggered, this, [this] {
        pcMain->setCurrentWidget(tsResult);
        Guard([this] { pcMainChange(); });
    });
    connect(actTableView, &QAction::toggled, this, [this](bool on) { lbxTables->setVisible(on); });
    connect(actAccept, &QAction::triggered, this, &TSQLForm::Accepted);
    connect(btnDecline, &QAction::triggered, this, &TSQLForm::Declined);
}

QWidget* TSQLForm::CreateSQLPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsSQL"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    mSQL = new QsciScintilla(page);
    mSQL->setObjectName(QStringLiteral("mSQL"));
    auto* lexer = new QsciLexerSQL(mSQL);
    const QFont courier(QStringLiteral("Courier New"), 10);
    lexer->setDefaultFont(courier);
    lexer->setFont(courier);
    mSQL->setLexer(lexer);
    // Margin 0 holds the line numbers set by SetSQLText, four digits wide.
    mSQL->setMarginType(0, QsciScintilla::TextMargin);
    mSQL->setMarginWidth(0, QStringLiteral("0000"));
    mSQL->setReadOnly(true);
    layout->addWidget(mSQL);
    return page;
}

QWidget* TSQLForm::CreateResultPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsResult"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = new QTableView(page);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(DBGrid1, 1);
    auto* bar = new QHBoxLayout;
    auto* navigator = new QToolBar(page);
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    // Each navigator button pairs an icon with the data-set step it calls.
    const struct {
        QStyle::StandardPixmap icon;
        void (zdb::TDataSet::*step)();
    } steps[] = { { QStyle::SP_MediaSkipBackward, &zdb::TDataSet::First }, { QStyle::SP_MediaSeekBackward, &zdb::TDataSet::Prior },
        { QStyle::SP_MediaSeekForward, &zdb::TDataSet::Next }, { QStyle::SP_MediaSkipForward, &zdb::TDataSet::Last } };
    for (const auto& s : steps) {
        // Copied out of the loop element so the lambda keeps its own value.
        const auto step = s.step;
        navigator->addAction(style()->standardIcon(s.icon), QString(), this, [this, step] {
            Guard([&] {
                // The result data set is looked up on each click, so a new engine or result is
                // followed.
                if (zdb::TDataSet* result = fQuery.DBEngine ? fQuery.DBEngine->ResultDataSet() : nullptr)
                    (result->*step)();
            });
        });
    }
    bar->addWidget(navigator);
    lbResult = new QLabel(page);
    lbResult->setObjectName(QStringLiteral("lbResult"));
    bar->addWidget(lbResult, 1);
    layout->addLayout(bar);
    return page;
}

// The SQL page shows the line numbers with leading zeros.
void TSQLForm::SetSQLText(const QString& text)
{
    // Scintilla refuses text changes while read-only, so the flag is lifted just for setText.
    mSQL->setReadOnly(false);
    mSQL->setText(text);
    mSQL->setReadOnly(true);
    // Scintilla counts one line for an empty text; zero here leaves the margin without numbers.
    const int lines = text.isEmpty() ? 0 : mSQL->lines();
    const int digits = std::max(2, int(QString::number(lines).size()));
    // Cleared first, so a shorter text leaves no numbers from the longer one.
    mSQL->clearMarginText();
    for (int line = 0; line < lines; ++line)
        mSQL->setMarginText(line, QString::number(line + 1).rightJustified(digits, u'0'), 0);
    // Run and accept follow whether the page now has text.
    UpdateActions();
}

void TSQLForm::Translate()
{
    Language.TranslateForm(this);
    lvSortDest->setHeaderLabels({ Language.SectionText("SQLForm", "lvSortDest.Columns.Items[0].Caption"),
        Language.SectionText("SQLForm", "lvSortDest.Columns.Items[1].Caption") });
}

void TSQLForm::showEvent(QShowEvent* event)
{
    Translate();
    if (fQuery.DBEngine) {
        // Each show reads the tables again and rebuilds the list from the engine.
        fQuery.ReadTables();
        lbxTables->clear();
        for (const QString& table : fQuery.DBEngine->TablesList) {
            auto* item = new QListWidgetItem(style()->standardIcon(QStyle::SP_FileDialogListView), table);
            item->setSizeHint(QSize(0, 18));
            lbxTables->addItem(item);
        }
        // The view drops the old model before it is deleted, and the old model goes before the
        // source it reads is replaced.
        DBGrid1->setModel(nullptr);
        delete fResultModel;
        fResultSource = std::make_unique<zdb::TDataSource>(fQuery.DBEngine->ResultDataSet());
        fResultModel = new zdb::TDataSetTableModel(*fResultSource, DBGrid1);
        fResultModel->SetReadOnly(true);
        DBGrid1->setModel(fResultModel);
    }
    // Blocked so that mirroring the model raises no change signal.
    const QSignalBlocker block(cbxCriteriaType);
    cbxCriteriaType->setCurrentIndex(fQuery.CriteriaType);
    Refresh();
    QWidget::showEvent(event);
}

int TSQLForm::AddTable(const QString& tableName, bool checkAll)
{
    const int index = fQuery.AddTable(tableName, checkAll);
    // The model's index, negative when no table was added. The list selects the item with the
    // model's name for that table.
    if (index >= 0)
        for (int i = 0; i < lbxTables->count(); ++i)
            if (lbxTables->item(i)->text() == fQuery.Tables[index].TableName)
                lbxTables->setCurrentRow(i);
    Refresh();
    return index;
}

void TSQLForm::Refresh()
{
    // The table windows are matched to the model first, since the other views and the diagram
    // paint rely on them.
    SyncTables();
    ColumnsGridView->Show(fQuery.ColumnsGrid);
    QStringList labels;
    for (int row = 0; row < fQuery.Criteria.size(); ++row)
        labels << fQuery.ConnectorLabel(row);
    CriteriaGridView->Show(fQuery.Criteria, labels);
    {
        const QSignalBlocker block(ckRemoveDuplicates);
        ckRemoveDuplicates->setChecked(fQuery.RemoveDuplicates);
    }
    {
        const QSignalBlocker block(cbxCriteriaType);
        cbxCriteriaType->setCurrentIndex(fQuery.CriteriaType);
    }
    const int src = lbxSortSrc->currentRow();
    lbxSortSrc->clear();
    lbxSortSrc->addItems(fQuery.SortSrc);
    // The index is clamped to the new count: row 5 with 3 items becomes 2, and an empty list gives
    // -1. NoUpdate makes it current without selecting it, so actSortAdd stays off until a row is
    // picked.
    lbxSortSrc->setCurrentRow(std::min(src, int(lbxSortSrc->count()) - 1), QItemSelectionModel::NoUpdate);
    const int dest = lvSortDest->indexOfTopLevelItem(lvSortDest->currentItem());
    lvSortDest->clear();
    for (const TSortEntry& entry : fQuery.SortDest)
        lvSortDest->addTopLevelItem(new QTreeWidgetItem({ entry.Caption, entry.Order }));
    // The sort destination keeps its current row by index, when that index still exists.
    if (dest >= 0 && dest < lvSortDest->topLevelItemCount())
        lvSortDest->setCurrentItem(lvSortDest->topLevelItem(dest));
    // Repaints the links between the table windows.
    Diagram->Canvas()->update();
    // The SQL page follows every change of the query; what cannot be written yet shows as a
    // comment there, without a box in the middle of the change.
    if (pcMain->currentWidget() == tsSQL) {
        try {
            ShowGeneratedSQL();
        } catch (const EZidoError& e) {
            SetSQLText(SQLComment(e.Message()));
        }
    }
    UpdateActions();
}

void TSQLForm::ShowGeneratedSQL()
{
    if (fQuery.ColumnsGrid.Validate())
        SetSQLText(fQuery.GenerateSQL());
    else
        SetSQLText(SQLComment(fQuery.ColumnsGrid.ErrorText));
}

QString TSQLForm::SaveToText()
{
    // The document text is returned even when no SQL can be generated.
    const QString text = fQuery.SaveToText();
    QString sql;
    try {
        sql = fQuery.GenerateSQL();
    } catch (const EZidoError&) {
        // the document holds no SQL either
    }
    SetSQLText(sql);
    return text;
}

QStringList TSQLForm::LoadFromText(const QString& text)
{
    // The wait cursor is restored on both paths. On a throw, nothing after LoadFromText runs, so
    // the views stay as they were.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList warnings;
    try {
        warnings = fQuery.LoadFromText(text);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // Cleared before Refresh, which writes new SQL if the SQL page is in view.
    SetSQLText(QString());
    Refresh();
    return warnings;
}

void TSQLForm::LoadFromFile(const QString& fileName)
{
    // Load errors are not caught here. Warnings show in one box, one per line.
    const QStringList warnings = LoadFromText(ReadQueryDocumentFile(fileName));
    if (!warnings.isEmpty())
        QMessageBox::warning(this, windowTitle(), warnings.join(u'\n'));
}

void TSQLForm::FileOpen()
{
    const QString fileName = QFileDialog::getOpenFileName(this, QString(), QString(), DocumentFilter);
    // An empty name means the dialog was cancelled.
    if (!fileName.isEmpty())
        LoadFromFile(fileName);
}

void TSQLForm::FileSave()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SaveDlg"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(DocumentFilter);
    dialog.setDefaultSuffix(QStringLiteral("VQB"));
    // Nothing is written on cancel or when no file was chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // SaveToText also sets the SQL page to the saved query's SQL.
    WriteQueryDocumentFile(dialog.selectedFiles().first(), SaveToText());
}

void TSQLForm::UpdateActions()
{
    actNew->setEnabled(!fQuery.Tables.isEmpty());
    actFileSave->setEnabled(!fQuery.Tables.isEmpty());
    // Generating needs an engine and a columns grid that validates.
    actGenerateSQL->setEnabled(fQuery.DBEngine && fQuery.ColumnsGrid.Validate());
    const bool hasSQL = !mSQL->text().isEmpty();
    // Run and accept need any text on the SQL page.
    actRunSQL->setEnabled(hasSQL);
    actAccept->setEnabled(hasSQL);
    const int dest = lvSortDest->indexOfTopLevelItem(lvSortDest->currentItem());
    actSortAdd->setEnabled(!lbxSortSrc->selectedItems().isEmpty());
    actSortRemove->setEnabled(dest >= 0);
    actSortAZ->setEnabled(dest >= 0);
    actSortZA->setEnabled(dest >= 0);
    // Up needs a row above; down needs one below: with 3 items, row 2 cannot go down.
    actSortUp->setEnabled(dest > 0);
    actSortDown->setEnabled(dest >= 0 && dest < lvSortDest->topLevelItemCount() - 1);
    // one empty criterion is no criterion: nothing to delete or clear
    const bool criteria = fQuery.Criteria.size() > 1 || !fQuery.Criteria.value(0).isEmpty();
    btnDelCriteria->setEnabled(criteria);
    btnClearCriteria->setEnabled(criteria);
}

void TSQLForm::pcMainChange()
{
    if (pcMain->currentWidget() == tsSQL) {
        ShowGeneratedSQL();
    } else if (pcMain->currentWidget() == tsResult) {
        // Generated again on each visit. A throw goes out to Guard, with the previous result still
        // open.
        SetSQLText(fQuery.GenerateSQL());
        // The old result is closed and its SQL cleared first, so empty SQL leaves no stale result
        // open.
        fQuery.DBEngine->CloseResultQuery();
        fQuery.DBEngine->ClearQuerySQL();
        if (mSQL->text().isEmpty())
            return;
        fQuery.DBEngine->SetQuerySQL(mSQL->text());
        lbResult->clear();
        // The cursor is restored before an open error is passed on to Guard.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            fQuery.DBEngine->OpenResultQuery();
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
        if (zdb::TDataSet* result = fQuery.DBEngine->ResultDataSet())
            lbResult->setText(Language.SectionText("SQLForm", "resItems").arg(result->RecordCount()));
    }
}
