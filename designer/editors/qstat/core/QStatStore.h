#pragma once

// A statistics query's rows in the design database and the grouping list the editor works on
// (no widgets).
#include "PictureData.h"
#include "UFieldTypes.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace zdb {
class TConnection;
}

// A field of the query's form: a grouping field (with its SORT_MODE) or a candidate.
struct TQStatField {
    int FieldId = 0; // PK_FORM_FIELD
    QString Caption;
    TDesignFieldType Type = TDesignFieldType::None;
    int SortMode = 0;
    bool operator==(const TQStatField&) const = default;
};

// The T_QSTAT row as the editor changes it.
struct TQStatProps {
    int FormId = 0;
    QString Category;
    TPictureData Icon; // no extension: no icon
};

// The grouping fields in their order and the candidates. A stored SORT_MODE that no command
// gives reads as the first command's; a field moved into the grouping gets that mode too.
class TQStatFieldList {
public:
    TQStatFieldList() = default;
    TQStatFieldList(QList<TQStatField> grouping, QList<TQStatField> candidates);

    const QList<TQStatField>& Grouping() const { return fGrouping; }
    const QList<TQStatField>& Candidates() const { return fCandidates; }
    int GroupingIndex(int fieldId) const; // -1 for a candidate or an unknown field

    // A grouping field becomes a candidate, a candidate a grouping field; either goes first
    // in its group.
    void Toggle(int fieldId);
    bool CanUp(int fieldId) const;
    bool CanDown(int fieldId) const;
    void Up(int fieldId);
    void Down(int fieldId);
    void SetSortMode(int fieldId, int sortMode); // of a grouping field

private:
    QList<TQStatField> fGrouping, fCandidates;
};

class TQStatStore {
public:
    explicit TQStatStore(zdb::TConnection& design)
        : fDesign(design)
    {
    }

    TQStatProps Props(int qstatId) const;
    // The stored grouping fields by NORDER, and the candidates of `formId` (types Text, Numeric,
    // List, Date and Rate, less the grouping fields, by caption).
    TQStatFieldList Fields(int qstatId, int formId) const;
    QList<TQStatField> Candidates(int formId, const QList<TQStatField>& grouping) const;
    // Form captions, sorted, with their PK_FORM.
    QList<QPair<QString, int>> Forms() const;
    // The captions of the statistics queries that group on the field `fieldId`, sorted: they
    // lose that grouping with the field.
    QStringList GroupingOn(int fieldId) const;

    // In one transaction: the grouping fields (NORDER 0 to n-1) in place of the stored ones,
    // then the row. A failure rolls back and leaves the rows as they were.
    void Save(int qstatId, const TQStatProps& props, const QList<TQStatField>& grouping);

private:
    zdb::TConnection& fDesign;
};
