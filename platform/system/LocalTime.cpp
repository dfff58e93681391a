#include "LocalTime.h"

#include <QByteArray>
#include <QtGlobal>

void PinLocalTimeZone()
{
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
}
