/*
 * Each helper calls its host function only when that function is set, so on a host without a main
 * window they do nothing; Run then executes the command directly.
 */
#include "EditHost.h"

void TEditHost::LendTools(QWidget* first, QWidget* second, TCommand save, const QString& secondTitle,
    const QString& firstTitle, const QString& caption) const
{
    if (ShowAdditionalTools)
        ShowAdditionalTools(first, second, std::move(save), secondTitle, firstTitle, caption);
}

void TEditHost::HideTools() const
{
    if (HideAdditionalToolsDelayed)
        HideAdditionalToolsDelayed();
}

void TEditHost::RefreshObjects() const
{
    if (Refresh)
        Refresh();
}

void TEditHost::Run(const TCommand& command) const
{
    // Guard runs the command itself and shows the error it raises.
    if (Guard)
        Guard(command);
    else
        command();
}
