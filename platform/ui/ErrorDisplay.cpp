#include "ErrorDisplay.h"

#include "Errors.h"
#include "MessageBox.h"

void TErrorDisplay::Show(std::exception_ptr error) const
{
    QString message;
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
        return;
    } catch (const std::exception& e) {
        message = ExceptionMessage(e);
    } catch (...) {
        message = QStringLiteral("?");
    }
    if (Silent && Silent())
        return;
    ErrorBox(fParent, message);
}
