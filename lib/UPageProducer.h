#pragma once

#include <QMap>
#include <QString>
#include <functional>

// The parameters of a tag, by name in upper case: <#LANG FR=fr.js EN="en file.js">.
using TTagParams = QMap<QString, QString>;
// The text that replaces a tag (upper-case name) with its parameters.
using TTagHandler = std::function<QString(const QString& tag, const TTagParams& params)>;

// The text with every "<#NAME name=value ...>" replaced by what the handler gives for it.
// Values are plain words or in double quotes; a "<#" without its ">" is kept as it stands.
QString ProducePage(const QString& text, const TTagHandler& handler);
