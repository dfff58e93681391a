/*
 * Formats the engine's English messages by filling a member name, or a name and its value, into
 * fixed templates.
 */
#include "ScriptMessages.h"

namespace ScriptMessages {

QString UnknownMember(const QString& name)
{
    return QStringLiteral("Object has no member '%1'").arg(name);
}

QString BadValue(const QString& name, const QString& value)
{
    return QStringLiteral("Invalid value for '%1': %2").arg(name, value);
}

} // namespace ScriptMessages
