/*
 * Runs a command; a std::exception other than EAbort adds its message to Errors.
 */
#include "StandaloneViewHost.h"

#include "Errors.h"

void TStandaloneViewHost::Guard(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& e) {
        if (!dynamic_cast<const EAbort*>(&e))
            Errors << ExceptionMessage(e);
    }
}
