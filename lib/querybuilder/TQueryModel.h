#pragma once

// The query of the visual query builder: table windows, links, columns, criteria, sort order
// and options, with the operations the builder's window performs on them. Windows are views
// of it; the build and the other hosts use it without one.
#include "TQueryTable.h"
#include "TSQLGrid.h"

#include <QPoint>

class TDBEngine;

class TQueryModel {
public:
    TQueryModel();
    TQueryModel(const TQueryModel&) = delete;
    TQueryModel& operator=(const TQueryModel&) = delete;

    TDBEngine* DBEngine = nullptr; // set by the host before use

    QList<TQueryTable> Tables; // in creation order
    QList<TQueryLink> Links;   // in creation order
    TSQLGrid ColumnsGrid;
    QStringList Criteria; // criteria rows 1.. of the grid: at least one
    int CriteriaType = 0; // index into CriteriaConnectors
    bool RemoveDuplicates = false;
    QStringList SortSrc;        // sortable fields not yet sorted: alias, ".", field text
    QList<TSortEntry> SortDest; // the sort order
    bool CheckAllFields = false; // while AddTable fills a new window

    // Tables.
    void ReadTables(); // the engine's table list, read again each time the builder shows
    int FindTable(const QString& alias) const; // -1 when none
    QString UniqueAlias(const QString& tableName) const;
    // A window for the table, centred on x with its caption bar on y, or at the nearest place
    // clear of the other windows; its index.
    int DropTable(const QString& tableName, QPoint at);
    // The table of the engine's list (without regard to case) dropped at (100, 50), every item
    // checked with CheckAll; -1 when the list has no such table.
    int AddTable(const QString& tableName, bool checkAll);
    void MoveTable(int table, const QRect& bounds);
    bool HasCheckedItems(int table) const;
    void CloseTable(int table); // with its links, columns and sort entries

    // Links.
    bool LinkExists(const QString& alias1, int item1, const QString& alias2, int item2) const;
    bool CanLink(const QString& alias1, int item1, const QString& alias2, int item2) const;
    int AddLink(const QString& alias1, int item1, const QString& alias2, int item2); // -1: refused
    void RemoveLink(int link);
    void SetLinkParams(int link, int joinOperator, int joinType); // the type for the whole pair
    bool ItemLinked(const QString& alias, int item) const;
    QString LinkHint(int link) const;

    // Columns.
    void ItemCheck(int table, int item, bool checked);
    void SetShown(int col, bool shown);
    void SetFunction(int col, int tag); // tag: index into AggregateNames
    void SetGrouped(int col, bool grouped);
    void SetCaption(int col, const QString& caption);
    void MoveColumn(int from, int to);

    // Sort order.
    void SortAdd(QList<int> sourceRows); // selected rows of SortSrc, as ascending entries
    void SortRemove(int entry);
    void SetSortOrder(int entry, bool descending);
    void SortMove(int from, int to);

    // Criteria (index 0 is the grid's row 1).
    void AddCriterion();
    void DeleteCriterion();
    void ClearCriterion(int row);
    void SetCriterion(int row, const QString& text);
    void MoveCriterion(int from, int to);
    QString ConnectorLabel(int row) const; // "NOT" or empty for the first, "AND" or "OR"

    void New(); // no window, no link, one empty column and criterion, options reset

    // The view SQL (lines apart by CR LF); empty when the grid has no output column. Raises
    // when the query cannot be written (see TSQLGrid::Validate).
    QString GenerateSQL() const;

    // The query document: lines ending with CR LF, the view SQL last (none when the query
    // cannot be written).
    QString SaveToText() const;
    // Replaces the query by a document's. A document that cannot be read raises one message
    // naming its section and line and leaves the query as it was. Returns the warnings of
    // what was dropped (links, columns naming nothing).
    QStringList LoadFromText(const QString& text);
    void Assign(const TQueryModel& other); // every part of the query; the engine stays

private:
    void AddSortSource(const QString& entry);
    void RemoveSortEntry(const QString& entry);
};

// A caption as the SQL can hold it: "[" and "]" as "(" and ")", line breaks as blanks.
QString SafeCaption(const QString& caption);

// The round brackets of a criterion, counted outside quotes, names and dates as the criteria
// check counts them: a "(" left open, or a ")" before its "(".
enum class TBracketFault { None, Unclosed, Unopened };
TBracketFault BracketFault(const QString& criterion);
