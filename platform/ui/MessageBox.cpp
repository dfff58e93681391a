#include "MessageBox.h"

#include <QApplication>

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
    QMessageBox box(icon, QApplication::applicationDisplayName(), text, buttons, parent);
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
