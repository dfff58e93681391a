#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QSettings;

// Registry-style settings: keys such as "Software\Zidoruvi\Settings" below one of three roots,
// kept in one INI file per root in RegistryFolder(). Key and value names are matched without
// regard to case, as the system's registry does. A key exists while it holds a value or a key.
enum class TRootKey { CurrentUser, LocalMachine, ClassesRoot };

// $ZIDO_REGISTRY_DIR when set (tests point it at a private folder), else
// <user config folder>/Zidoruvi/registry.
QString RegistryFolder();

class TRegistry {
public:
    explicit TRegistry(TRootKey root = TRootKey::CurrentUser);
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    // Opens a key (path from the root, '\' or '/'); read-only access never creates it.
    bool OpenKey(const QString& key, bool canCreate);
    bool OpenKeyReadOnly(const QString& key);
    void CloseKey();
    QString CurrentPath() const { return fCurrent; }

    bool KeyExists(const QString& key) const;
    void DeleteKey(const QString& key); // with its sub-keys

    bool ValueExists(const QString& name) const;
    void DeleteValue(const QString& name);
    // Wrong-typed or missing values give the default.
    QString ReadString(const QString& name, const QString& def = QString()) const;
    int ReadInteger(const QString& name, int def = 0) const;
    bool ReadBool(const QString& name, bool def = false) const;
    QByteArray ReadBinaryData(const QString& name) const;
    // Writing needs a key opened with OpenKey; an empty name is the key's default value.
    void WriteString(const QString& name, const QString& value);
    void WriteInteger(const QString& name, int value);
    void WriteBool(const QString& name, bool value);
    void WriteBinaryData(const QString& name, const QByteArray& value);

private:
    QString Resolve(const QString& key) const;    // stored group path of a key
    QString ValuePath(const QString& name) const; // stored path of a value of the open key
    void Write(const QString& name, const QVariant& value);

    std::unique_ptr<QSettings> fStore;
    QString fCurrent;
    bool fOpen = false;
    bool fReadOnly = true;
};

// The registry key read as an INI file: a section is a sub-key, the empty section the key itself.
class TRegistryIniFile {
public:
    explicit TRegistryIniFile(const QString& key, TRootKey root = TRootKey::CurrentUser);

    QString ReadString(const QString& section, const QString& ident, const QString& def) const;
    int ReadInteger(const QString& section, const QString& ident, int def) const;
    bool ReadBool(const QString& section, const QString& ident, bool def) const;
    QByteArray ReadBinaryStream(const QString& section, const QString& ident) const;
    void WriteString(const QString& section, const QString& ident, const QString& value);
    void WriteInteger(const QString& section, const QString& ident, int value);
    void WriteBool(const QString& section, const QString& ident, bool value);
    void WriteBinaryStream(const QString& section, const QString& ident, const QByteArray& value);
    void DeleteKey(const QString& section, const QString& ident);

private:
    QString KeyOf(const QString& section) const;

    QString fKey;
    TRootKey fRoot;
};
