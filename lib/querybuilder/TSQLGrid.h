#pragma once

#include <QList>
#include <QString>
#include <array>

class TQueryModel;

// The columns grid of the query builder: one grid column per output field, from column 1
// (column 0 holds the row titles), six rows each. At least column 1 always exists; the grid
// is empty while row 0 of column 1 is.
class TSQLGrid {
public:
    enum TRow { rowTable, rowField, rowCaption, rowShow, rowFunction, rowGroup, RowCount };

    explicit TSQLGrid(TQueryModel& query);

    QString ErrorText; // of the last Validate

    int ColCount() const; // the title column included
    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);
    bool IsEmpty() const;
    bool IsShown(int col) const { return !Cell(col, rowShow).isEmpty(); }
    bool IsGrouped(int col) const { return !Cell(col, rowGroup).isEmpty(); }

    void AddColumn(const QString& alias, const QString& fieldText, const QString& caption);
    int FindColumn(const QString& alias, const QString& fieldText) const; // -1 when none
    void RemoveColumn(int col); // the last output column is emptied, not deleted
    void MoveColumn(int from, int to);
    void Clear();
    void CopyFrom(const TSQLGrid& other) { fColumns = other.fColumns; }

    // The query can be written and run: a shown column, functions and groups that agree,
    // functions on numbers, and links, criteria and names that the SQL can hold.
    bool Validate();

    // The shown and the group mark: one language text, never empty; a cell is marked when
    // it is not empty.
    static QString Mark();

private:
    using TColumn = std::array<QString, RowCount>;
    TQueryModel& fQuery;
    QList<TColumn> fColumns; // grid columns 1..
};
