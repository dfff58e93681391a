#pragma once

#include <QLibrary>
#include <QString>

// A library of the system opened when its first function is asked for, so that a program loads
// it (with all it loads) once it uses it, not at its start. A library or a function that cannot
// be had raises EZidoError with `failure()` as its message and the loader's words as details.
class TSystemLibrary {
public:
    TSystemLibrary(const char* name, int version, QString (*failure)());

    // The function `symbol`, of the type F its header declares.
    template <class F> F* Function(const char* symbol) { return reinterpret_cast<F*>(Resolve(symbol)); }

private:
    QFunctionPointer Resolve(const char* symbol);

    QLibrary fLibrary;
    QString (*fFailure)();
};

// The function `f` of `library`, as its header declares it.
#define ZIDO_LIBRARY_FUNCTION(library, f) ((library).Function<decltype(f)>(#f))
