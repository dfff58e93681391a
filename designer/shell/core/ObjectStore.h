#pragma once

#include "DesignObjects.h"

namespace zdb {
class TConnection;
}

// The design objects of the open design: listed, renamed, deleted and reordered through the
// design connection.
class TObjectStore {
public:
    explicit TObjectStore(zdb::TConnection& connection) : fConnection(connection) {}

    // Every object, ordered by category, then order (then kind and id, so equal orders keep
    // one order from load to load).
    QList<TDesignObject> Load() const;

    void Delete(int kind, int id);
    // The captions of the other forms whose relation lists take their values from a field of
    // the form `formId`, sorted: their lists would stay empty once it is deleted.
    QStringList RelationListUsers(int formId) const;
    // The captions of the statistics queries on the form `formId`, sorted: they go with it.
    QStringList QStatsOfForm(int formId) const;

    // The caption must be longer than one character ("msgCaptionLengthError"); a caption that
    // another object of the kind holds gives the kind's "...AlreadyExist" message.
    void Rename(int kind, int id, const QString& caption);

    // Writes the changed orders of a move in one transaction; rolls back on any error.
    void Move(const QList<TDesignObject>& category, int index, int step);

private:
    zdb::TConnection& fConnection;
};
