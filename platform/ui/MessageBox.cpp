#include "MessageBox.h"

#include <QApplication>
#include <QWindow>

namespace {

bool OnScreen(const QWidget* window)
{
    return window->windowHandle() && window->windowHandle()->isExposed();
}

// The window a box stands over: the parent's own, or, while that one is not on the screen yet
// (a dialog that tells something as it opens, before it has its place), the first window it
// belongs to that is.
QWidget* BoxParent(QWidget* parent)
{
    if (!parent || OnScreen(parent->window()))
        return parent;
    for (QWidget* over = parent->window()->parentWidget(); over; over = over->window()->parentWidget())
        if (OnScreen(over->window()))
            return over->window();
    return parent;
}

} // namespace

QMessageBox::StandardButton MessageDlg(QWidget* parent, const QString& text, TMsgDlgType type,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton, const QString& details)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (type) {
    case TMsgDlgType::Error:
        icon = QMessageBox::Critical;
        break;
    case TMsgDlgType::Warning:
        icon = QMessageBox::Warning;
        break;
    case TMsgDlgType::Confirmation:
        icon = QMessageBox::Question;
        break;
    case TMsgDlgType::Information:
        break;
    }
    QMessageBox box(icon, QApplication::applicationDisplayName(), text, buttons, BoxParent(parent));
    box.setObjectName("MessageDlg");
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    if (!details.isEmpty())
        box.setDetailedText(details);
    const int result = box.exec();
    return static_cast<QMessageBox::StandardButton>(result);
}

void ErrorBox(QWidget* parent, const QString& text, const QString& details)
{
    MessageDlg(parent, text, TMsgDlgType::Error, QMessageBox::Ok, QMessageBox::NoButton, details);
}
