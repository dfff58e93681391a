/*
 * Rethrows the stored exception to sort it: EAbort shows nothing, a standard exception becomes a
 * message with details, and anything else shows "?".
 */
#include "ErrorDisplay.h"

#include "Errors.h"
#include "MessageBox.h"

void TErrorDisplay::Show(std::exception_ptr error) const
{
    QString message;
    QString details;
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
        return;
    } catch (const std::exception& e) {
        const EZidoError shown = Describe ? Describe(e) : EZidoError(ExceptionMessage(e), DetailsOf(e));
        message = shown.Message();
        details = shown.Details();
    } catch (...) {
        message = QStringLiteral("?");
    }
    // Silent is asked only once there is an error to show.
    if (Silent && Silent())
        return;
    ErrorBox(fParent, message, details);
}
