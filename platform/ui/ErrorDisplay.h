#pragma once

#include "Errors.h"

#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>

// The one place where a program shows the errors its commands did not handle: an error box
// with the message. EAbort (a refusal already shown) is ignored, and so is everything while
// `Silent` says so (the program is closing). `Describe`, when set, turns an error into the one
// the user reads (a program translates its engine's errors there).
class TErrorDisplay {
public:
    std::function<bool()> Silent;
    std::function<EZidoError(const std::exception&)> Describe;
    void SetParent(QWidget* parent) { fParent = parent; }

    void Show(std::exception_ptr error) const;

    // Runs a command; an exception it lets through is shown here and goes no further.
    template <class F> void Guard(F&& command) const
    {
        try {
            command();
        } catch (...) {
            Show(std::current_exception());
        }
    }

private:
    QPointer<QWidget> fParent;
};
