#pragma once

#include "ScriptTools.h"

#include <QHash>
#include <array>

// The classes a script may create with Host.CreateObject, by name without regard to case.
// Empty unless the program registers one.
class TCreatableClasses {
public:
    using TFactory = std::function<QJSValue(QJSEngine& engine)>;
    void Register(const QString& className, TFactory factory); // a name already there: replaced
    QJSValue Create(const QString& className, QJSEngine& engine) const; // unknown: null

private:
    QHash<QString, TFactory> fFactories;
};

// The object "Host": its methods hand the script's requests to the handlers. Arguments
// arrive as texts (undefined and null "", flags "True"/"False", numbers with ".", dates
// yyyy-mm-dd); a method called with another number of arguments than it takes does nothing.
class THostScriptlet : public IScriptlet {
public:
    using TCallArgs = std::array<QString, 5>;

    std::function<void(const QString& text)> OnAlert;
    std::function<void(const QString& className, bool& allow)> OnCreateObject;
    std::function<void(const QString& text)> OnEcho;
    // The third value as the script gave it: the handler function of a registration.
    std::function<void(const QString& first, const QString& second, const QJSValue& third)> OnSet;
    std::function<QString(const QString& command, const TCallArgs& args)> OnCall;
    const TCreatableClasses* Classes = nullptr;

    QString Name() const override { return fName; }
    void SetName(const QString& name) override { fName = name; }
    QJSValue Install(TScriptSession& session) override;

private:
    QString fName = QStringLiteral("Host");
};

std::shared_ptr<THostScriptlet> CreateHostScriptlet(decltype(THostScriptlet::OnCall) onCall,
    decltype(THostScriptlet::OnSet) onSet, decltype(THostScriptlet::OnEcho) onEcho,
    decltype(THostScriptlet::OnAlert) onAlert);

// Host.ReadText: the whole file as text; UTF-16 when the byte count is even and the second
// byte is 0, else Windows-1252. A file that cannot be read, or is empty, gives "".
QString ReadScriptText(const QString& fileName);
// Host.WriteText: the text in Windows-1252 replaces the file's content; an empty text leaves
// the file as it was, and a file that cannot be opened is ignored.
void WriteScriptText(const QString& fileName, const QString& text);
