#pragma once

#include "PictureData.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zdb {
class TConnection;
}

// The T_VIEW columns that the view editor reads and writes.
struct TViewProps {
    QString Source; // QUERY_SRC, the query document; empty for none
    QString Category;
    bool Visible = true;
    TPictureData Icon; // ICON and ICON_TYPE as stored; no extension: no icon
};

// One designed view's row in the design database.
class TViewStore {
public:
    explicit TViewStore(zdb::TConnection& connection) : fConnection(connection) {}

    // The view's row; an error when it does not exist.
    TViewProps Load(int viewId) const;
    // The non-empty categories of forms, views and reports, sorted.
    QStringList Categories() const;
    // One statement: the document, category, visibility, icon (null without an extension) and
    // `updated`.
    void Save(int viewId, const TViewProps& view, const QDateTime& updated);

private:
    zdb::TConnection& fConnection;
};
