#include "InputBox.h"

#include <QFontMetrics>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <algorithm>

bool InputQuery(QWidget* parent, const QString& title, const QString& prompt, QString& text)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("InputQuery"));
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(text);
    QFont titleFont = dialog.font(); // title bars often draw in bold
    titleFont.setBold(true);
    const int screen = dialog.screen() ? dialog.screen()->availableGeometry().width() : 1366;
    const int wanted = std::min(screen, QFontMetrics(titleFont).horizontalAdvance(title) + kTitleBarRoom);
    // The dialog's layout, made by its size hint, sets its minimum from its contents: the edit
    // takes the width.
    dialog.sizeHint();
    auto* edit = dialog.findChild<QLineEdit*>();
    if (edit && dialog.layout()) {
        const QMargins margins = dialog.layout()->contentsMargins();
        edit->setMinimumWidth(wanted - margins.left() - margins.right());
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = dialog.textValue();
    return true;
}
