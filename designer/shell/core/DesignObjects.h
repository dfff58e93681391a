#pragma once

#include "GroupedListModel.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The kind of a design object, as stored and as the image index of the object list.
enum TDesignObjectType : int { otForm = 0, otView = 1, otReport = 2, otQStat = 3 };
constexpr int DesignObjectTypeCount = 4;

// One object of the open design, as the object list shows it.
struct TDesignObject {
    QString Category;
    int Order = 0; // NORDER
    int Kind = otForm;
    int Id = -1;
    QString Caption;
    QString ObjectName; // the form's data table; empty for views and reports
    QString Created;
    QString Updated;
    QByteArray Icon; // the object's own picture; empty for none
};

// Table and key column of a kind ("T_FORM", "PK_FORM"...).
QString ObjectTable(int kind);
QString ObjectKey(int kind);

// Language texts of a kind: "objForm"... and "msgFormAlreadyExist"... of the main window.
QString ObjectKindText(int kind);
QString ObjectAlreadyExistText(int kind);

// The list of objects grouped by category: rows come ordered by category, then order; a row
// whose category differs from the previous row's (without regard to case) starts a group.
TGroupedListModel BuildObjectList(const QList<TDesignObject>& objects);

// The object to select once the entry is deleted: the one that stood before it, of its own
// kind; id -1 (the first entry) when the deleted one was first.
struct TObjectKey {
    int Kind = -1;
    int Id = -1;
    friend bool operator==(const TObjectKey&, const TObjectKey&) = default;
};
TObjectKey SelectionAfterDelete(const TGroupedListModel& list, TEntryRef deleted);

// Captions as a question names them: each in double quotes, joined by a comma and a blank.
QString QuotedCaptions(const QStringList& captions);

// The objects of one category, in list order.
QList<TDesignObject> CategoryObjects(const QList<TDesignObject>& objects, const QString& category);

struct TObjectCounts {
    int Forms = 0;
    int Views = 0;
};
TObjectCounts CountObjects(const QList<TDesignObject>& objects);

// A row whose NORDER a move changes.
struct TOrderUpdate {
    int Kind = otForm;
    int Id = -1;
    int Order = 0;
    friend bool operator==(const TOrderUpdate&, const TOrderUpdate&) = default;
};

// Moving the object at `index` of one category (in list order) one place up (step -1) or down
// (step 1): the category's orders are first made strictly increasing in list order (a value is
// raised only where it does not exceed its predecessor's), then the object and its neighbour
// swap theirs. Returns the rows whose value changes; nothing when there is no neighbour.
QList<TOrderUpdate> PlanMove(const QList<TDesignObject>& category, int index, int step);
