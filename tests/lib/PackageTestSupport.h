#pragma once

#include "Errors.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>

// The message of the EZidoError the command raises; empty when it raises none.
inline QString ErrorOf(const std::function<void()>& command)
{
    try {
        command();
    } catch (const EZidoError& e) {
        return e.Message();
    }
    return {};
}

// A file's bytes, "<missing>" when it cannot be read.
inline QByteArray ReadAll(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
