#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

// A field of a designed form: name, FIELD_TYPE, the unique and the required flags.
struct TFieldDef {
    QString Name;
    int Type;
    bool Unique = false;
    bool Required = false;
};

struct TFormDef {
    QString Table;
    QList<TFieldDef> Fields;
};

// An application database as the build makes it: a design at the current schema level with
// RUNTIME = `runtime` in group Windows (no row when empty), the forms given, and further
// parameters of group Windows. An existing file keeps its parameters and gets the forms
// in place of its own. Closed (disguised) afterwards.
void WriteApplicationDatabase(const QString& fileName, const QList<TFormDef>& forms,
    const QString& runtime = QStringLiteral("1"), const QVariantMap& windowsParams = {});
