/*
 * Reads UTF-8 script texts from the ":/script/" resources, aborting through qFatal when one is
 * absent; the prelude is read once and cached.
 */
#include "ScriptFiles.h"

#include <QFile>

QString ScriptResource(const QString& name)
{
    QFile file(QStringLiteral(":/script/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("script resource %s missing", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

QString ScriptPrelude()
{
    static const QString text = ScriptResource(QStringLiteral("prelude.js"));
    return text;
}
