/*
 * Keeps registry-like keys and values in one INI file per root key under RegistryFolder, read and
 * written through QSettings. Key paths split on slashes or backslashes, and each part takes the
 * case of an existing group, so keys that differ only in case share one group; value names are
 * matched the same way. TRegistry holds one open key at a time: OpenKey or OpenKeyReadOnly must
 * come first, or reads return the default and writes do nothing. TRegistryIniFile opens a fresh
 * TRegistry for each call and maps a section to a subkey.
 */
#include "Registry.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace {

// Stored name of a key's default value.
const QString kDefaultValue = QStringLiteral(".default");

// LocalMachine and ClassesRoot have files of their own; CurrentUser and any other value use the
// current user's file.
QString RootFileName(TRootKey root)
{
    switch (root) {
    case TRootKey::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE.ini");
    case TRootKey::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT.ini");
    case TRootKey::CurrentUser:
        break;
    }
    return QStringLiteral("HKEY_CURRENT_USER.ini");
}

QStringList KeyParts(const QString& key)
{
    // Runs of either separator count as one and empty parts are dropped: "a//b\c/" gives a, b and
    // c.
    static const QRegularExpression separators(R"([/\\]+)");
    return key.split(separators, Qt::SkipEmptyParts);
}

QString FindCaseBlind(const QStringList& names, const QString& name)
{
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    // Without a match the name is kept as given, so a new group or key takes that case.
    return name;
}

} // namespace

QString RegistryFolder()
{
    // A non-empty environment variable moves the whole store elsewhere.
    const QString redirected = qEnvironmentVariable("ZIDO_REGISTRY_DIR");
    if (!redirected.isEmpty())
        return redirected;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Zidoruvi/registry";
}

TRegistry::TRegistry(TRootKey root)
{
    QDir().mkpath(RegistryFolder());
    fStore = std::make_unique<QSettings>(QDir(RegistryFolder()).filePath(RootFileName(root)),
        QSettings::IniFormat);
}

TRegistry::~TRegistry() = default;

// Each part of the key takes the case of an existing group of that name.
QString TRegistry::Resolve(const QString& key) const
{
    QStringList resolved;
    // Each level's child groups are listed under the part already resolved: "software/x" with a
    // group "Software" holding "X" gives "Software/X".
    for (const QString& part : KeyParts(key)) {
        fStore->beginGroup(resolved.join('/'));
        const QStringList groups = fStore->childGroups();
        fStore->endGroup();
        resolved << FindCaseBlind(groups, part);
    }
    return resolved.join('/');
}

QString TRegistry::ValuePath(const QString& name) const
{
    fStore->beginGroup(fCurrent);
    const QString stored = name.isEmpty() ? kDefaultValue : FindCaseBlind(fStore->childKeys(), name);
    fStore->endGroup();
    // At the root a value sits at the top level, with no group in front.
    return fCurrent.isEmpty() ? stored : fCurrent + '/' + stored;
}

bool TRegistry::OpenKey(const QString& key, bool canCreate)
{
    // With canCreate nothing is written yet; the key appears in the file only once a value is
    // written into it.
    if (!canCreate && !KeyExists(key))
        return false;
    fCurrent = Resolve(key);
    fOpen = true;
    fReadOnly = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& key)
{
    if (!KeyExists(key))
        return false;
    fCurrent = Resolve(key);
    fOpen = true;
    fReadOnly = true;
    return true;
}

void TRegistry::CloseKey()
{
    // Flushes to disk and leaves the object closed and read-only, so value calls return defaults
    // until a key is opened again.
    fStore->sync();
    fCurrent.clear();
    fOpen = false;
    fReadOnly = true;
}

bool TRegistry::KeyExists(const QString& key) const
{
    const QString path = Resolve(key);
    // An empty path is the root, which always exists.
    if (path.isEmpty())
        return true;
    fStore->beginGroup(path);
    // A QSettings group exists only while it holds a key or a subgroup, so a key left empty counts
    // as missing.
    const bool exists = !fStore->childKeys().isEmpty() || !fStore->childGroups().isEmpty();
    fStore->endGroup();
    return exists;
}

void TRegistry::DeleteKey(const QString& key)
{
    const QString path = Resolve(key);
    if (path.isEmpty())
        return; // never the whole root
    fStore->remove(path);
    fStore->sync();
}

bool TRegistry::ValueExists(const QString& name) const
{
    return fOpen && fStore->contains(ValuePath(name));
}

void TRegistry::DeleteValue(const QString& name)
{
    if (fOpen && !fReadOnly)
        fStore->remove(ValuePath(name));
}

QString TRegistry::ReadString(const QString& name, const QString& def) const
{
    if (!fOpen)
        return def;
    const QVariant v = fStore->value(ValuePath(name));
    // A byte array is binary data, which ReadString does not hand out as text.
    if (!v.isValid() || v.typeId() == QMetaType::QByteArray)
        return def;
    return v.toString();
}

int TRegistry::ReadInteger(const QString& name, int def) const
{
    if (!fOpen)
        return def;
    bool ok = false;
    // The value is read as text and parsed, so a stored 12 or "12" gives 12, and anything
    // unparsable gives def.
    const int n = fStore->value(ValuePath(name)).toString().toInt(&ok);
    return ok ? n : def;
}

bool TRegistry::ReadBool(const QString& name, bool def) const
{
    // Any non-zero integer reads as true; a missing or non-numeric value gives def.
    return ReadInteger(name, def ? 1 : 0) != 0;
}

QByteArray TRegistry::ReadBinaryData(const QString& name) const
{
    if (!fOpen)
        return QByteArray();
    const QVariant v = fStore->value(ValuePath(name));
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

void TRegistry::Write(const QString& name, const QVariant& value)
{
    if (!fOpen || fReadOnly)
        return;
    fStore->setValue(ValuePath(name), value);
}

void TRegistry::WriteString(const QString& name, const QString& value)
{
    Write(name, value);
}

void TRegistry::WriteInteger(const QString& name, int value)
{
    Write(name, value);
}

void TRegistry::WriteBool(const QString& name, bool value)
{
    // Stored as 1 or 0, so ReadInteger can parse it back.
    Write(name, value ? 1 : 0);
}

void TRegistry::WriteBinaryData(const QString& name, const QByteArray& value)
{
    Write(name, value);
}

TRegistryIniFile::TRegistryIniFile(const QString& key, TRootKey root) : fKey(key), fRoot(root) {}

QString TRegistryIniFile::KeyOf(const QString& section) const
{
    // A section becomes a subkey joined with a backslash, which KeyParts splits like a slash.
    return section.isEmpty() ? fKey : fKey + '\\' + section;
}

QString TRegistryIniFile::ReadString(const QString& section, const QString& ident, const QString& def) const
{
    // Reads open the key read-only, so a missing section gives def and creates nothing.
    TRegistry reg(fRoot);
    return reg.OpenKeyReadOnly(KeyOf(section)) ? reg.ReadString(ident, def) : def;
}

int TRegistryIniFile::ReadInteger(const QString& section, const QString& ident, int def) const
{
    TRegistry reg(fRoot);
    return reg.OpenKeyReadOnly(KeyOf(section)) ? reg.ReadInteger(ident, def) : def;
}

bool TRegistryIniFile::ReadBool(const QString& section, const QString& ident, bool def) const
{
    TRegistry reg(fRoot);
    return reg.OpenKeyReadOnly(KeyOf(section)) ? reg.ReadBool(ident, def) : def;
}

QByteArray TRegistryIniFile::ReadBinaryStream(const QString& section, const QString& ident) const
{
    TRegistry reg(fRoot);
    return reg.OpenKeyReadOnly(KeyOf(section)) ? reg.ReadBinaryData(ident) : QByteArray();
}

void TRegistryIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    TRegistry reg(fRoot);
    // Writes may create the section.
    if (reg.OpenKey(KeyOf(section), true))
        reg.WriteString(ident, value);
}

void TRegistryIniFile::WriteInteger(const QString& section, const QString& ident, int value)
{
    TRegistry reg(fRoot);
    if (reg.OpenKey(KeyOf(section), true))
        reg.WriteInteger(ident, value);
}

void TRegistryIniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    TRegistry reg(fRoot);
    if (reg.OpenKey(KeyOf(section), true))
        reg.WriteBool(ident, value);
}

void TRegistryIniFile::WriteBinaryStream(const QString& section, const QString& ident, const QByteArray& value)
{
    TRegistry reg(fRoot);
    if (reg.OpenKey(KeyOf(section), true))
        reg.WriteBinaryData(ident, value);
}

void TRegistryIniFile::DeleteKey(const QString& section, const QString& ident)
{
    TRegistry reg(fRoot);
    // Deleting needs the section to exist; a missing one is left alone.
    if (reg.OpenKey(KeyOf(section), false))
        reg.DeleteValue(ident);
}
