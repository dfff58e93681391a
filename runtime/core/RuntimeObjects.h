#pragma once

#include "LoginCheck.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zdb {
class TConnection;
}

// Kinds of design objects (T_FORM, T_VIEW, T_REPORT, T_QSTAT).
enum class TDesignObjectType { Form = 0, View = 1, Report = 2, QStat = 3 };

struct TRuntimeObject {
    QString Category;
    TDesignObjectType Kind;
    int Id;
    QString Caption;
};

// One ribbon page per category, in the order of the category names.
struct TObjectPage {
    QString Category;
    QList<TRuntimeObject> Objects; // by NORDER
};

// The objects of the application database the login lets the user see.
class TRuntimeObjects {
public:
    TRuntimeObjects(zdb::TConnection& design, const TLoginState& login);

    // Forms and views marked visible, reports and statistics queries, of every category but the
    // empty one; with all rights every object, else those granted to the profile.
    QList<TObjectPage> Pages() const;

    // The object's ribbon picture: its ICON bytes when ICON and ICON_TYPE are both set.
    QByteArray Icon(TDesignObjectType kind, int id) const;

    // The object's caption; empty for an unknown object.
    QString Caption(TDesignObjectType kind, int id) const;

    // The form of a data table: its id and caption; id 0 when none has that table.
    std::pair<int, QString> FormOfTable(const QString& table) const;

private:
    zdb::TConnection& fDesign;
    const TLoginState& fLogin;
};
