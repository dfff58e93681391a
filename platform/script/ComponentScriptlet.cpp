/*
 * Exposes a Qt component, its named descendants and its member objects to scripts through a bridge
 * object. Install keeps a TComponentBridge in the session and hands it to the component.js
 * factory. Script objects then refer to components by integer handles, which the bridge issues
 * from Child and resolves in Get and Put. Each handle pairs an object with a member prefix, so
 * "Font" becomes a handle whose names are looked up as "FONT.…" in the property table. Writes
 * convert values through PropertyValue, reads through ToScriptValue and ToScriptText, and failures
 * become script TypeErrors.
 */
#include "ComponentScriptlet.h"

#include "Errors.h"
#include "ScriptFiles.h"
#include "ScriptMessages.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJSEngine>
#include <cmath>
#include <deque>
#include <optional>

namespace {

// Finite numbers pass straight through; strings are trimmed and parsed. Hexadecimal is accepted
// only when asked for, so "$1F" or "0x1F" gives 31, while NaN, infinities and non-strings give
// nothing.
std::optional<double> NumberOf(const QJSValue& value, bool hexadecimal)
{
    if (value.isNumber() && std::isfinite(value.toNumber()))
        return value.toNumber();
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    bool ok = false;
    if (hexadecimal && (text.startsWith('$') || text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))) {
        const qlonglong n = text.mid(text.startsWith('$') ? 1 : 2).toLongLong(&ok, 16);
        return ok ? std::optional<double>(n) : std::nullopt;
    }
    const double n = text.toDouble(&ok);
    return ok ? std::optional<double>(n) : std::nullopt;
}

std::optional<QVariant> PropertyValue(TPropertyKind kind, const QJSValue& value)
{
    switch (kind) {
    case TPropertyKind::Flag: {
        if (value.isBool())
            return QVariant(value.toBool());
        if (value.isNumber())
            return QVariant(value.toNumber() != 0);
        // The text is computed for any value but used only when the value really is a string.
        const QString text = value.toString().trimmed().toUpper();
        if (value.isString() && (text == "TRUE" || text == "-1" || text == "1"))
            return QVariant(true);
        if (value.isString() && (text == "FALSE" || text == "0"))
            return QVariant(false);
        return std::nullopt;
    }
    case TPropertyKind::Integer: {
        const auto n = NumberOf(value, false);
        // Limiting the value to ±1e9 keeps the rounded result within int; "2.5" rounds to 3.
        if (!n || std::abs(*n) > 1e9)
            return std::nullopt;
        return QVariant(int(std::lround(*n)));
    }
    case TPropertyKind::Colour: {
        const auto n = NumberOf(value, true);
        // Colours must be whole numbers from 0 to 0xFFFFFF: "$FF" gives 255, while 1.5 or -1 are
        // rejected.
        if (!n || *n < 0 || *n > 0xFFFFFF || *n != std::floor(*n))
            return std::nullopt;
        return QVariant(int(*n));
    }
    case TPropertyKind::Text:
        // Undefined and null become "", and flags and dates go through ToScriptText so they match
        // how reads present them.
        if (value.isUndefined() || value.isNull())
            return QVariant(QString());
        if (value.isBool())
            return QVariant(ToScriptText(value.toBool()));
        if (value.isDate())
            return QVariant(ToScriptText(value.toDateTime()));
        return QVariant(value.toString());
    }
    return std::nullopt;
}

} // namespace

// Owns the handle table for one scripting session. Entries are only ever appended, so a handle
// stays valid for the bridge's lifetime, and entry 0 is always the scriptlet's own component.
class TComponentBridge : public QObject {
    Q_OBJECT
public:
    TComponentBridge(const TPropertyTable& table, QObject* component, TScriptSession& session)
        : fTable(table)
        , fSession(session)
    {
        fEntries.push_back({ component, QString() });
    }

    // A sub-component or member object of the name, or -1.
    Q_INVOKABLE int Child(int handle, const QString& name)
    {
        THostCall call(fSession);
        const TEntry* entry = EntryOf(handle);
        if (!entry || !entry->Object)
            return -1;
        // A sub-component wins over a member object of the same name.
        if (QObject* child = SubComponent(*entry, name))
            return HandleOf(child, QString());
        // At the top level "Font" becomes "FONT."; a handle is issued only if some applicable
        // property path starts with it, such as "Font.Color".
        const QString member = entry->Prefix + name.toUpper() + '.';
        for (const TScriptProperty& property : fTable)
            if (property.Path.toUpper().startsWith(member)
                && property.Applies(entry->Object, IsWindow(entry->Object)))
                return HandleOf(entry->Object, member);
        return -1;
    }
    Q_INVOKABLE QJSValue Get(int handle, const QString& name)
    {
        THostCall call(fSession);
        const TEntry* entry = EntryOf(handle);
        // A handle whose component has been destroyed reads as "".
        if (!entry || !entry->Object)
            return QJSValue(QString());
        const TScriptProperty* property = Find(*entry, name);
        if (!property)
            return Fail(ScriptMessages::UnknownMember(name));
        try {
            return ToScriptValue(property->Read(entry->Object, IsWindow(entry->Object)));
        } catch (const std::exception& e) {
            return Fail(ExceptionMessage(e));
        }
    }
    Q_INVOKABLE void Put(int handle, const QString& name, const QJSValue& value)
    {
        THostCall call(fSession);
        const TEntry* entry = EntryOf(handle);
        // Writing to a name that is a sub-component, or to a destroyed component, is silently
        // ignored.
        if (!entry || !entry->Object || SubComponent(*entry, name))
            return;
        const TScriptProperty* property = Find(*entry, name);
        if (!property) {
            Fail(ScriptMessages::UnknownMember(name));
            return;
        }
        const auto converted = PropertyValue(property->Kind, value);
        if (!converted) {
            Fail(ScriptMessages::BadValue(name, value.toString()));
            return;
        }
        try {
            property->Write(entry->Object, IsWindow(entry->Object), *converted);
        } catch (const std::exception& e) {
            Fail(ExceptionMessage(e));
        }
    }

private:
    struct TEntry {
        QPointer<QObject> Object;
        QString Prefix; // "" or the member object's path in upper case, "FONT."
    };

    const TEntry* EntryOf(int handle) const
    {
        return handle >= 0 && handle < int(fEntries.size()) ? &fEntries[handle] : nullptr;
    }
    static QObject* SubComponent(const TEntry& entry, const QString& name)
    {
        // Member-object entries have no sub-components, so only top-level names are searched.
        if (!entry.Prefix.isEmpty())
            return nullptr;
        // findChildren searches all descendants, not just direct children, and returns the first
        // whose non-empty name matches without regard to case.
        for (QObject* child : entry.Object->findChildren<QObject*>())
            if (!child->objectName().isEmpty() && child->objectName().compare(name, Qt::CaseInsensitive) == 0)
                return child;
        return nullptr;
    }
    bool IsWindow(const QObject* object) const { return object == fEntries.front().Object; }
    const TScriptProperty* Find(const TEntry& entry, const QString& name) const
    {
        // Both sides are upper-cased, which makes the match case-insensitive.
        const QString path = entry.Prefix + name.toUpper();
        for (const TScriptProperty& property : fTable)
            if (property.Path.toUpper() == path && property.Applies(entry.Object, IsWindow(entry.Object)))
                return &property;
        return nullptr;
    }
    int HandleOf(QObject* object, const QString& prefix)
    {
        const auto key = qMakePair(object, prefix);
        const auto it = fIndex.constFind(key);
        // A cached handle is reused only while its entry still points at the object. If that
        // object died and its address was reused, a new entry is appended and the index is
        // updated.
        if (it != fIndex.cend() && fEntries[*it].Object == object)
            return *it;
        fEntries.push_back({ object, prefix });
        fIndex.insert(key, int(fEntries.size()) - 1);
        return int(fEntries.size()) - 1;
    }
    QJSValue Fail(const QString& message)
    {
        // throwError leaves a pending exception in the engine; the returned undefined is what the
        // script sees only if the exception is ignored.
        fSession.Engine().throwError(QJSValue::TypeError, message);
        return QJSValue();
    }

    const TPropertyTable& fTable;
    TScriptSession& fSession;
    std::deque<TEntry> fEntries; // 0: the scriptlet's component; stays put while a nested run adds
    QHash<QPair<QObject*, QString>, int> fIndex;
};

void TComponentScriptlet::SetComponent(QObject* component)
{
    // A null component leaves the previous name unchanged.
    fComponent = component;
    if (component)
        fName = component->objectName();
}

QJSValue TComponentScriptlet::Install(TScriptSession& session)
{
    QJSEngine& engine = session.Engine();
    QObject* bridge = session.Keep(std::make_unique<TComponentBridge>(fTable, fComponent, session));
    // The factory script is loaded once and shared by every install.
    static const QString factory = ScriptResource(QStringLiteral("component.js"));
    // Evaluating the factory yields a function, which is called with the wrapped bridge to produce
    // the script object.
    return engine.evaluate(factory).call({ engine.newQObject(bridge) });
}

std::shared_ptr<TComponentScriptlet> CreateComponentScriptlet(
    QObject* component, TPropertyTable table, const QString& name)
{
    auto scriptlet = std::make_shared<TComponentScriptlet>(std::move(table));
    scriptlet->SetComponent(component);
    // An empty name keeps the name taken from the component.
    if (!name.isEmpty())
        scriptlet->SetName(name);
    return scriptlet;
}

QString ToScriptText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits with '.' regardless of locale, so 0.1 prints as "0.1".
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: {
        const QDateTime at = value.toDateTime();
        // A midnight time is dropped, leaving just the ISO date.
        return at.time() == QTime(0, 0) ? at.date().toString(Qt::ISODate)
                                        : at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    default:
        return value.isNull() ? QString() : value.toString();
    }
}

QJSValue ToScriptValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        // All integer and floating types reach scripts as doubles; everything else as text.
        return QJSValue(value.toDouble());
    default:
        return QJSValue(ToScriptText(value));
    }
}

#include "ComponentScriptlet.moc"
