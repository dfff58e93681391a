#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

enum class TMsgDlgType { Error, Warning, Information, Confirmation };

// A modal message box titled with the program's name; returns the button pressed (the
// escape button when closed otherwise). Button texts go through Qt's translators. Details,
// when given, wait behind the box's details button.
QMessageBox::StandardButton MessageDlg(QWidget* parent, const QString& text, TMsgDlgType type,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton, const QString& details = QString());

// The error box: an error icon, the text, its details if any and one OK button.
void ErrorBox(QWidget* parent, const QString& text, const QString& details = QString());
