/*
 * Reads a Windows-1252, INI-like language file into sections of keys and values, looked up without
 * regard to case, and applies a window's section to its objects. SetFileName fills fSections
 * through Load whenever it is given a new file name. The text getters go through FindSection and
 * FindValue and turn the two characters backslash-n into line feeds. TranslateForm maps each key
 * "Component.Path" to an object found by name under the window or under the lent objects.
 * ApplyValue then walks the path through child objects until an entry of fAliases accepts it, so
 * aliases must be set before any translation changes anything.
 */
#include "ULang.h"

#include "Cp1252.h"

#include <QFile>
#include <QMetaObject>
#include <QObject>

TLanguage Language;

QString DecodeLineBreaks(const QString& value)
{
    QString text = value;
    return text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

QStringList SplitListValue(const QString& decodedValue)
{
    QStringList items;
    QString rest = decodedValue;
    // Each line feed ends one item, which is trimmed, so empty lines give empty items. The text
    // after the last feed is kept only when it is not blank. Example: "a\n\nb\n" gives a, an empty
    // item, then b.
    for (qsizetype sep = rest.indexOf('\n'); sep >= 0; sep = rest.indexOf('\n')) {
        items << rest.left(sep).trimmed();
        rest.remove(0, sep + 1);
    }
    rest = rest.trimmed();
    if (!rest.isEmpty())
        items << rest;
    return items;
}

QString TLanguage::GetFileName() const
{
    return fFileName;
}

void TLanguage::SetFileName(const QString& fileName)
{
    // The same name returns at once without rereading. A new name clears the old sections first,
    // so an unreadable file leaves the language empty rather than stale.
    if (fileName == fFileName)
        return;
    fFileName = fileName;
    fSections.clear();
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly))
        Load(file.readAll());
}

void TLanguage::Load(const QByteArray& bytes)
{
    TSection* current = nullptr;
    // Lines are split on line feeds only; the trim that follows removes the carriage return of
    // CRLF files.
    const QStringList lines = Cp1252ToString(bytes).split('\n');
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // operator[] creates the section when it is new. A header repeated later, in any case,
            // therefore reopens the same section and adds to it.
            current = &fSections[name.toUpper()];
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq < 0 || !current)
            continue; // malformed, or outside any section
        const QString key = line.left(eq).trimmed();
        if (key.isEmpty())
            continue;
        const QString upper = key.toUpper();
        // The first value of a key wins and later duplicates (compared in upper case) are dropped.
        // Keys keeps one entry per key, in the spelling first written.
        if (current->Values.contains(upper))
            continue;
        current->Keys << key;
        current->Values.insert(upper, line.mid(eq + 1).trimmed());
    }
}

const TLanguage::TSection* TLanguage::FindSection(const QString& section) const
{
    auto it = fSections.constFind(section.toUpper());
    return it == fSections.constEnd() ? nullptr : &*it;
}

const QString* TLanguage::FindValue(const QString& section, const QString& key) const
{
    const TSection* s = FindSection(section);
    if (!s)
        return nullptr;
    // The key is trimmed and upper-cased here, while FindSection only upper-cases the section
    // name.
    auto it = s->Values.constFind(key.trimmed().toUpper());
    return it == s->Values.constEnd() ? nullptr : &*it;
}

bool TLanguage::HasKey(const QString& section, const QString& key) const
{
    return FindValue(section, key) != nullptr;
}

QStringList TLanguage::SectionKeys(const QString& section) const
{
    const TSection* s = FindSection(section);
    return s ? s->Keys : QStringList();
}

QString TLanguage::SectionTextDef(const QString& section, const QString& key, const QString& def) const
{
    const QString* value = FindValue(section, key);
    // A missing key yields def, which is decoded as well, so defaults may also carry backslash-n.
    return DecodeLineBreaks(value ? *value : def);
}

QString TLanguage::SectionText(const QString& section, const QString& key) const
{
    return SectionTextDef(section, key, QString());
}

QString TLanguage::FormTextDef(const QObject* window, const QString& key, const QString& def) const
{
    return SectionTextDef(SectionOf(window), key, def);
}

QString TLanguage::FormText(const QObject* window, const QString& key) const
{
    return FormTextDef(window, key, QString());
}

namespace {

QString ClassNameOf(const QObject* object)
{
    // The class name may carry a namespace; only the part after the last "::" is kept, so
    // "ui::TfrmMain" gives "TfrmMain".
    QString name = QString::fromLatin1(object->metaObject()->className());
    const qsizetype colons = name.lastIndexOf(QStringLiteral("::"));
    return colons >= 0 ? name.mid(colons + 2) : name;
}

bool Inherits(const QObject* object, const char* className)
{
    // Walks the whole meta-object chain, so an alias given for a base class matches every
    // subclass.
    for (const QMetaObject* m = object->metaObject(); m; m = m->superClass())
        if (qstrcmp(m->className(), className) == 0)
            return true;
    return false;
}

// Every object below the window by upper-case name; the first in creation order wins.
QHash<QString, QObject*> ComponentsByName(const QObject* window)
{
    QHash<QString, QObject*> components;
    // findChildren searches recursively. Names are compared in upper case, and of two objects with
    // the same name only the first one returned is kept.
    const QList<QObject*> children = window->findChildren<QObject*>();
    for (QObject* child : children)
        if (const QString name = child->objectName().toUpper(); !name.isEmpty() && !components.contains(name))
            components.insert(name, child);
    return components;
}

QObject* FindDirectChildCaseBlind(const QObject* parent, const QString& name)
{
    // Only direct children are searched, so a path part never reaches a grandchild of that name.
    const QList<QObject*> children = parent->findChildren<QObject*>(Qt::FindDirectChildrenOnly);
    for (QObject* child : children)
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    return nullptr;
}

} // namespace

QString TLanguage::ClassText(const QObject* object, const QString& key) const
{
    return SectionText(ClassNameOf(object), key);
}

QString TLanguage::SectionOf(const QObject* window)
{
    // Drops the first character, so TfrmMain gives the section frmMain.
    return ClassNameOf(window).mid(1);
}

void TLanguage::SetAliases(QList<TTranslationAlias> aliases)
{
    fAliases = std::move(aliases);
}

bool TLanguage::ApplyAlias(QObject* object, const QString& key, const QString& value) const
{
    // Entries are tried in list order. The first entry whose key and class match decides, even
    // when its Apply refuses the value, so a later matching entry is never tried.
    for (const TTranslationAlias& alias : fAliases)
        if (alias.Key.compare(key, Qt::CaseInsensitive) == 0 && Inherits(object, alias.ClassName))
            return alias.Apply(object, value);
    return false;
}

// The path is tried whole on the object ("Font.Name"); failing that, its first part names a
// sub-object (a child of that name) that takes the rest of the path.
bool TLanguage::ApplyValue(QObject* target, const QString& path, const QString& value) const
{
    QObject* object = target;
    QString rest = path;
    while (object) {
        if (ApplyAlias(object, rest, value))
            return true;
        const qsizetype dot = rest.indexOf('.');
        if (dot < 0)
            return false;
        // A path part that names no child makes object null and ends the loop with false. Example:
        // "Font.Name" first tries an alias for "Font.Name", then looks for the child "Font" with
        // the path "Name".
        object = FindDirectChildCaseBlind(object, rest.left(dot).trimmed());
        rest = rest.mid(dot + 1).trimmed();
    }
    return false;
}

void TLanguage::TranslateForm(QObject* window)
{
    TranslateForm(window, {});
}

void TLanguage::TranslateForm(QObject* window, const QList<QObject*>& lent)
{
    const QString section = SectionOf(window);
    const QStringList keys = SectionKeys(section);
    QHash<QString, QObject*> components = ComponentsByName(window);
    // The names found in the window itself come first.
    const auto add = [&components](const QString& name, QObject* object) {
        if (!name.isEmpty() && !components.contains(name))
            components.insert(name, object);
    };
    // Lent objects and everything under them are added after the window's own names, and add never
    // overwrites. A name present in the window therefore always resolves there.
    for (QObject* part : lent)
        if (part) {
            add(part->objectName().toUpper(), part);
            const QHash<QString, QObject*> inside = ComponentsByName(part);
            for (auto it = inside.begin(); it != inside.end(); ++it)
                add(it.key(), it.value());
        }
    for (const QString& rawKey : keys) {
        const QString key = rawKey.trimmed();
        // SectionText already decodes line breaks. A key whose value is empty is skipped, so an
        // empty value never blanks a property.
        const QString value = SectionText(section, key);
        if (key.isEmpty() || value.isEmpty())
            continue;
        QObject* target = window;
        QString path = key;
        // A key with a dot names a component first: "btnOk.Caption" applies Caption to the
        // component btnOk. A key without a dot targets the window itself, and an unknown component
        // name gives null, so that key is skipped.
        if (const qsizetype dot = key.indexOf('.'); dot >= 0) {
            target = components.value(key.left(dot).trimmed().toUpper());
            path = key.mid(dot + 1).trimmed();
        }
        if (target)
            ApplyValue(target, path, value);
    }
}
