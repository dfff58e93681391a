#pragma once

// The visual query builder: the table diagram above, the columns, criteria, sorting, SQL and
// result pages below. Every change goes through the query model, then the views follow it.
#include "ErrorDisplay.h"
#include "TQueryModel.h"

#include <QWidget>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableView;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QsciScintilla;
class TCheckListBoxEx;
class TCriteriaGridView;
class TDBEngine;
class TSQLGridView;
class TScrollBoxEx;
namespace zdb {
class TDataSource;
class TDataSetTableModel;
}

class TSQLForm : public QWidget {
    Q_OBJECT
public:
    explicit TSQLForm(QWidget* parent = nullptr);
    ~TSQLForm() override;

    void SetDBEngine(TDBEngine* engine);
    TQueryModel& Query() { return fQuery; }
    TSQLGrid& ColumnsGrid() { return fQuery.ColumnsGrid; }

    // Host operations.
    int AddTable(const QString& tableName, bool checkAll);
    QString GenerateSQL() const { return fQuery.GenerateSQL(); }
    QString SaveToText(); // the SQL page shows the document's SQL
    QStringList LoadFromText(const QString& text); // its warnings; raises, the query unchanged
    void LoadFromFile(const QString& fileName);

    // The drops of the diagram, each one model call.
    int DropTable(const QString& tableName, QPoint at);
    int DropLink(const QString& alias1, int item1, const QString& alias2, int item2);
    void CloseTable(TCheckListBoxEx* window); // asks first when fields are checked

    // Links on screen: the middle segment of a link, and the link at a point (-1: none).
    QPair<QPoint, QPoint> LinkSegment(int link) const;
    int LinkAtCursor(QPoint at) const;
    int SelectedLink = -1;
    void OpenLinkDialog();

    TCheckListBoxEx* TableWindow(const QString& alias) const;
    void Refresh(); // every view from the model
    void Translate(); // the texts from the current language (also each time it is shown)
    void pcMainChange();
    void EditCriterion(int row); // in the expression builder; row from 0

    QToolBar* tbMain;
    QAction *actNew, *actFileOpen, *actFileSave, *actGenerateSQL, *actRunSQL, *actTableView, *actAccept, *btnDecline;
    QSplitter *spTables, *spBottom;
    QListWidget* lbxTables;
    TScrollBoxEx* Diagram;
    QWidget* pnBottom;
    QTabWidget* pcMain;
    QWidget *tsColumns, *tsCriteria, *tsSorting, *tsSQL, *tsResult;
    TSQLGridView* ColumnsGridView;
    TCriteriaGridView* CriteriaGridView;
    QCheckBox* ckRemoveDuplicates;
    QComboBox* cbxCriteriaType;
    QPushButton *btnDelCriteria, *btnClearCriteria;
    QListWidget* lbxSortSrc;
    QTreeWidget* lvSortDest;
    QAction *actSortAdd, *actSortRemove, *actSortAZ, *actSortZA, *actSortUp, *actSortDown;
    QsciScintilla* mSQL;
    QTableView* DBGrid1;
    QLabel* lbResult;
    QMenu *ppLink, *ppShow, *ppFunc, *ppGroup;
    QAction *mnuBreakConnect, *mnuJoinParams, *mnuShow, *mnuGroup;
    QAction *mnuNoFunction, *mnuAverage, *mnuCount, *mnuMaximum, *mnuMinimum, *mnuSum;

signals:
    void Accepted();
    void Declined();

protected:
    void showEvent(QShowEvent* event) override;

private:
    template <class F> void Guard(F&& command) { fErrors.Guard(std::forward<F>(command)); }
    void CreateToolBar();
    QWidget* CreateColumnsPage();
    QWidget* CreateCriteriaPage();
    QWidget* CreateSortingPage();
    QWidget* CreateSQLPage();
    QWidget* CreateResultPage();
    void CreateMenus();
    void WireDiagram();
    void SyncTables();
    void PaintLinks(QPainter& painter);
    void DiagramMouseDown(QMouseEvent* event);
    void GridClick(int col, int row, QPoint at);
    void SortCommand(const std::function<void()>& change);
    void UpdateActions();
    void SetSQLText(const QString& text);
    void ShowGeneratedSQL(); // the model's SQL, or the columns' error as a comment
    void FileOpen();
    void FileSave();

    TQueryModel fQuery;
    TErrorDisplay fErrors;
    QList<TCheckListBoxEx*> fWindows; // parallel to the model's tables
    std::unique_ptr<zdb::TDataSource> fResultSource;
    zdb::TDataSetTableModel* fResultModel = nullptr;
};
