#pragma once

#include "HostScriptlet.h"

#include <QStringList>
#include <ostream>

// A Host whose handlers write down what the scripts ask: "Alert(text)", "Echo(text)",
// "Set(first|second|function)" and "Call(command|a1|...|a5)"; Call answers through `Answer`.
class TRecordingHost {
public:
    QStringList Log;
    std::function<QString(const QString& command, const THostScriptlet::TCallArgs& args)> Answer;
    std::shared_ptr<THostScriptlet> Scriptlet();
};

QString Joined(const QString& command, const THostScriptlet::TCallArgs& args);

// Readable texts in the messages of failed checks.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
