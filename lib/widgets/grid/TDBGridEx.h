#pragma once

#include "UGridFilter.h"

#include <QColor>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zdb {
class TDataSet;
class TDataSetTableModel;
class TDataSetViewLink;
class TDataSource;
class TField;
} // namespace zdb

enum class TDBColumnStyle { csNone, csCheckBox, csDatePopup, csLevelBar, csColor, csImage };
enum class TOptionEx { oexSettingsAuto = 1, oexPopupMenuColumns = 2, oexShowGlobalMenu = 4, oexSortColumns = 8, oexExcelExport = 16 };
Q_DECLARE_FLAGS(TOptionsEx, TOptionEx)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOptionsEx)
enum class TColumnSortOrder { csoNone, csoAsc, csoDesc };

class TDBGridEx;

// A column of the grid, bound to a field by name; kept across reopenings of the data set.
class TDBColumnEx {
public:
    explicit TDBColumnEx(const QString& fieldName = QString()) : FieldName(fieldName), Caption(fieldName) {}

    QString FieldName;
    QString Caption;
    int Width = 100;
    bool Visible() const { return fVisible; }
    void SetVisible(bool visible); // hiding remembers the width, showing brings it back
    TDBColumnStyle Style = TDBColumnStyle::csNone;
    QColor LevelBarColor = Qt::black;
    int MinValue = 0;
    int MaxValue = 100;
    TColumnSortOrder SortOrder = TColumnSortOrder::csoNone;
    zgrid::TColumnFilter Filter;
    bool HasFilter() const { return Filter.HasFilter(); }

private:
    bool fVisible = true;
    std::optional<int> fRememberedWidth;
};

// A data grid over a data set, with styled columns, marks in the titles, column and global
// menus, sorting and column filters done by the data set in SQL, and a spreadsheet export.
class TDBGridEx : public QTableView {
    Q_OBJECT
public:
    TDBGridEx(zdb::TDataSource& source, QWidget* parent = nullptr);
    ~TDBGridEx() override;

    zdb::TDataSetTableModel& Model() const { return *fModel; }
    zdb::TDataSet* DataSet() const;

    // Columns in display order.
    int ColumnCount() const { return int(fColumns.size()); }
    TDBColumnEx& Column(int index) { return fColumns.at(index); }
    TDBColumnEx* ColumnByField(const QString& fieldName);
    int ColumnIndexOf(const QString& fieldName) const;
    void ColumnsChanged(); // after a host changed columns: widths, visibility, order shown again
    int ColumnOfSection(int logical) const; // -1 when none
    zdb::TField* FieldOfColumn(int index) const;

    QColor AlternateColor() const { return fAlternateColor; }
    void SetAlternateColor(const QColor& color);
    TOptionsEx OptionsEx() const { return fOptionsEx; }
    void SetOptionsEx(TOptionsEx options);
    void SetRegistryKey(const QString& key) { fRegistryKey = key; }
    QString GetRegistryKey() const;
    void LoadColumnLayout();
    void SaveColumnLayout() const;
    bool FitColumns();
    int ColumnsWidth() const; // of the visible columns

    // Menus. Build* make the menu without opening it; Show* open it at a screen point.
    QMenu& GlobalMenu() { return fGlobalMenu; }
    QMenu& ColumnMenu() { return fColumnMenu; }
    void BuildGlobalMenu();
    void ShowGlobalMenu(const QPoint& globalPos);
    void BuildColumnMenu(int column);
    void ShowColumnMenu(const QPoint& globalPos, int column);
    int MenuColumn() const { return fMenuColumn; }

    // Filters and sorting; these throw, the menu handlers hand their errors to the data source.
    bool Filtered() const { return fFiltered; }
    void SetFiltered(bool filtered);
    void ApplyFilterItem(int column, int item, const QString& typed);
    void ApplyFilters();
    void ClearColumnFilter(int column);
    void ToggleFilterValue(int column, const QVariant& value, bool checked);
    int SortedColumn() const { return fSortedColumn; }
    void DoSort(int column, TColumnSortOrder order);
    void ToggleSort(int column);
    void SaveToXLS(const QString& fileName);
    void ExportDialog();

    // A host can change or drop the global menu's items (image, caption, handler, cancel)
    // and add its own while it is called with an empty caption.
    std::function<void(TDBGridEx&, const QString& name, int& image, QString& caption, std::function<void()>& onClick,
        bool& cancel)>
        OnAddGlobalMenuItem;
    // When set, sorting is the host's.
    std::function<void(TDBGridEx&, zdb::TField&, TColumnSortOrder)> OnSort;
    // Asks a filter value; false: cancelled.
    std::function<bool(const QString& title, const QString& prompt, QString& value)> AskValue;

    static QIcon MenuIcon(int image);

signals:
    void FirstPainted(); // the rows shown are there; a total can be counted now

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class TGridHeader;
    friend class TGridDelegate;
    void ModelReset();
    void ShowSorting(); // the mark that tells a sort is being made
    void ApplyColumns();
    void SectionMoved(int logical, int oldVisual, int newVisual);
    void SectionResized(int logical, int oldSize, int newSize);
    void Guard(const std::function<void()>& action);
    QAction* AddGlobalMenuItem(int image, const QString& caption, std::function<void()> onClick);
    void FillColumnsMenu(QMenu& menu);
    void FillFilterMenu(QMenu& menu, zgrid::TFilterMenu kind);
    void FillValueMenu(int column);
    void FilterItemClicked(int item);
    QAction* AddValueItem(QMenu& menu, const QString& caption, const QVariant& value);
    bool IsQuery() const;
    TDBColumnEx* ColumnOfLogical(int logical);

    zdb::TDataSource& fSource;
    zdb::TDataSetTableModel* fModel;
    zdb::TDataSetViewLink* fLink;
    class TGridHeader* fHeader;
    QWidget* fCorner;
    class QLabel* fSortingMark;
    std::vector<TDBColumnEx> fColumns;
    std::vector<TDBColumnEx> fSavedColumns;
    QColor fAlternateColor;
    TOptionsEx fOptionsEx = TOptionEx::oexSettingsAuto | TOptionEx::oexPopupMenuColumns | TOptionEx::oexSortColumns;
    QString fRegistryKey;
    bool fLayoutLoaded = false;
    bool fPainted = false;
    bool fApplying = false;
    bool fFiltered = false;
    int fMenuColumn = 0;
    int fSortedColumn = -1;
    QMenu fGlobalMenu;
    QMenu fColumnMenu;
};
