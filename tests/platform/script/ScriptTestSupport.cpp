/*
 * Builds the recording Host for the script tests: Joined writes a command and its arguments
 * separated by "|", and Scriptlet makes a Host whose four handlers append entries to Log.
 */
#include "ScriptTestSupport.h"

QString Joined(const QString& command, const THostScriptlet::TCallArgs& args)
{
    QStringList parts { command };
    for (const QString& arg : args)
        parts << arg;
    return parts.join('|');
}

std::shared_ptr<THostScriptlet> TRecordingHost::Scriptlet()
{
    // The handlers capture this, so the TRecordingHost must outlive the scriptlet.
    return CreateHostScriptlet(
        [this](const QString& command, const THostScriptlet::TCallArgs& args) {
            Log << "Call(" + Joined(command, args) + ")";
            // With no Answer set, Call returns an empty text.
            return Answer ? Answer(command, args) : QString();
        },
        [this](const QString& first, const QString& second, const QJSValue& third) {
            Log << QStringLiteral("Set(%1|%2|%3)")
                       .arg(first, second, third.isCallable() ? "function" : third.toString());
        },
        [this](const QString& text) { Log << "Echo(" + text + ")"; },
        [this](const QString& text) { Log << "Alert(" + text + ")"; });
}
