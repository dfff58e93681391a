#pragma once

#include <QString>

// The script engine's own messages. Like those of the JavaScript engine itself they are the
// engine's (in English), not the program's.
namespace ScriptMessages {

QString UnknownMember(const QString& name);
QString BadValue(const QString& name, const QString& value);

} // namespace ScriptMessages
