#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

// One entry of a resource package, as its header says.
struct TFRPEntry {
    QString Type;
    QString Name; // "\" read as "/"
    quint16 Value = 0;
    bool Base64 = false; // the body is the Base64 text of the file
    bool Skip = false; // listed, never extracted
    qint64 Position = 0; // of the header
    qint64 Size = 0; // of the body
};

// What extraction looks for: type and name without regard to case, the value exactly.
struct TResourceKey {
    QString Type;
    QString Name;
    quint16 Value = 0;
};
TResourceKey MakeResourceKey(const QString& type, const QString& name, quint16 value);

// An entry name that stays inside the folder it is written to: relative, no "..", not empty.
bool IsSafeEntryName(const QString& name);

// Reads a resource package (".frp"): a 259-byte file header, then entries of a 552-byte header
// each followed by its body. Every failure raises EZidoError.
class TFRP {
public:
    QString FileName;

    // Every entry with a body, in file order.
    QList<TFRPEntry> Entries() const;
    QList<TFRPEntry> EntriesOfType(const QString& type) const;
    void EnumEntries(const std::function<void(const TFRPEntry&)>& callback) const;

    // The body of the entry that matches the key, decoded when stored as Base64.
    QByteArray ExtractToBytes(const TResourceKey& key) const;
    // The same written to `target`, which is replaced only once the whole body is written.
    void ExtractToFile(const TResourceKey& key, const QString& target) const;
};
