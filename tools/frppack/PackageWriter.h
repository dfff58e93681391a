#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// An entry as the fixtures write it; `Body` is written as it stands (Base64 text when flagged).
struct TPackageEntry {
    QString Type;
    QString Name;
    QByteArray Body;
    quint16 Value = 0;
    bool Base64 = false;
    bool Skip = false;
};

// The bytes of a resource package holding the entries in order.
QByteArray PackageBytes(const QList<TPackageEntry>& entries);
