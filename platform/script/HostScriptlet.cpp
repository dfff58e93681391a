/*
 * Implements the script object Host. THostBridge's invokable methods forward each request to the
 * handlers set on THostScriptlet. Every method runs through Handle, which opens a THostCall on the
 * session and, through Guarded, turns C++ exceptions into script errors. Install keeps the bridge
 * in the session and passes it, with an unknown-member message template, to the host.js factory.
 * TCreatableClasses maps upper-cased names to factories for CreateObject, and ReadScriptText and
 * WriteScriptText convert between files and text.
 */
#include "HostScriptlet.h"

#include "Cp1252.h"
#include "Errors.h"
#include "ScriptFiles.h"
#include "ScriptMessages.h"

#include <QFile>
#include <QJSEngine>
#include <QStringDecoder>

namespace {

// Runs a handler of the program for the script: an error becomes a script error.
template <class F> auto Guarded(QJSEngine& engine, F&& handler) -> decltype(handler())
{
    try {
        return handler();
    } catch (const std::exception& e) {
        // The error stays pending in the engine; the handler's default value below is returned to
        // the caller in its place.
        engine.throwError(ExceptionMessage(e));
    } catch (...) {
        engine.throwError(QStringLiteral("Host error"));
    }
    // For void handlers this is a void expression; for QString it is "" and for QJSValue
    // undefined.
    return decltype(handler())();
}

} // namespace

class THostBridge : public QObject {
    Q_OBJECT
public:
    THostBridge(THostScriptlet& host, TScriptSession& session)
        : fHost(host)
        , fSession(session)
    {
    }

    Q_INVOKABLE void Alert(const QString& text)
    {
        Handle([&] {
            if (fHost.OnAlert)
                fHost.OnAlert(text);
        });
    }
    Q_INVOKABLE QJSValue CreateObject(const QString& className)
    {
        return Handle([&] {
            // OnCreateObject may veto the creation by clearing allow; with no class registry at
            // all the result is null too.
            bool allow = true;
            if (fHost.OnCreateObject)
                fHost.OnCreateObject(className, allow);
            if (!allow || !fHost.Classes)
                return QJSValue(QJSValue::NullValue);
            return fHost.Classes->Create(className, fSession.Engine());
        });
    }
    Q_INVOKABLE void Echo(const QString& text)
    {
        Handle([&] {
            if (fHost.OnEcho)
                fHost.OnEcho(text);
        });
    }
    Q_INVOKABLE QString ReadText(const QString& fileName)
    {
        return Handle([&] { return ReadScriptText(fileName); });
    }
    Q_INVOKABLE void WriteText(const QString& fileName, const QString& text)
    {
        Handle([&] { WriteScriptText(fileName, text); });
    }
    Q_INVOKABLE void Set(const QString& first, const QString& second, const QJSValue& third)
    {
        Handle([&] {
            if (fHost.OnSet)
                fHost.OnSet(first, second, third);
        });
    }
    Q_INVOKABLE QString Call(const QString& command, const QString& a1, const QString& a2, const QString& a3,
        const QString& a4, const QString& a5)
    {
        return Handle([&] {
            // Without an OnCall handler every command returns "".
            return fHost.OnCall ? fHost.OnCall(command, { a1, a2, a3, a4, a5 }) : QString();
        });
    }

private:
    template <class F> auto Handle(F&& handler) -> decltype(handler())
    {
        THostCall call(fSession);
        return Guarded(fSession.Engine(), std::forward<F>(handler));
    }

    THostScriptlet& fHost;
    TScriptSession& fSession;
};

void TCreatableClasses::Register(const QString& className, TFactory factory)
{
    // Upper-casing the key makes lookups in Create case-insensitive.
    fFactories.insert(className.toUpper(), std::move(factory));
}

QJSValue TCreatableClasses::Create(const QString& className, QJSEngine& engine) const
{
    const auto it = fFactories.constFind(className.toUpper());
    return it == fFactories.cend() ? QJSValue(QJSValue::NullValue) : (*it)(engine);
}

QJSValue THostScriptlet::Install(TScriptSession& session)
{
    QJSEngine& engine = session.Engine();
    QObject* bridge = session.Keep(std::make_unique<THostBridge>(*this, session));
    static const QString factory = ScriptResource(QStringLiteral("host.js"));
    // The "%1" placeholder is passed on so the script can put in the member name itself.
    return engine.evaluate(factory).call(
        { engine.newQObject(bridge), ScriptMessages::UnknownMember(QStringLiteral("%1")) });
}

std::shared_ptr<THostScriptlet> CreateHostScriptlet(decltype(THostScriptlet::OnCall) onCall,
    decltype(THostScriptlet::OnSet) onSet, decltype(THostScriptlet::OnEcho) onEcho,
    decltype(THostScriptlet::OnAlert) onAlert)
{
    auto host = std::make_shared<THostScriptlet>();
    host->OnAlert = std::move(onAlert);
    host->OnEcho = std::move(onEcho);
    host->OnSet = std::move(onSet);
    host->OnCall = std::move(onCall);
    return host;
}

QString ReadScriptText(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    // An even byte count with a zero second byte is taken as UTF-16LE, for example 41 00 for "A";
    // the stateless decoder decodes the whole buffer in one go.
    if (bytes.size() % 2 == 0 && bytes.size() >= 2 && bytes[1] == '\0')
        return QStringDecoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless).decode(bytes);
    // Every other file, including an empty one, is decoded as Windows-1252.
    return Cp1252ToString(bytes);
}

void WriteScriptText(const QString& fileName, const QString& text)
{
    // Returning here before opening means an empty text never truncates the file.
    if (text.isEmpty())
        return;
    QFile file(fileName);
    // If opening fails, nothing is written and no error is reported.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(StringToCp1252(text));
}

#include "HostScriptlet.moc"
