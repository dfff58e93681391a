/*
 * Loads the library on the first Resolve and keeps it loaded. Each failure to load or to resolve
 * throws EZidoError with the caller's message and QLibrary's error text.
 */
#include "SystemLibrary.h"

#include "Errors.h"

TSystemLibrary::TSystemLibrary(const char* name, int version, QString (*failure)())
    : fLibrary(QString::fromLatin1(name), version)
    , fFailure(failure)
{
}

QFunctionPointer TSystemLibrary::Resolve(const char* symbol)
{
    if (!fLibrary.isLoaded() && !fLibrary.load())
        throw EZidoError(fFailure(), fLibrary.errorString());
    const QFunctionPointer function = fLibrary.resolve(symbol);
    if (!function)
        throw EZidoError(fFailure(), fLibrary.errorString());
    return function;
}
