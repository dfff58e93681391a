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

    // The caption must be longer than one character ("msgCaptionLengthError"); a caption that
    // another object of the kind holds gives the kind's "...AlreadyExist" message.
    void Rename(int kind, int id, const QString& caption);

    // Writes the changed orders of a move in one transaction; rolls back on any error.
    void Move(const QList<TDesignObject>& category, int index, int step);

private:
    zdb::TConnection& fConnection;
};
