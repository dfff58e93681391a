#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// The exit notice, shown as the program closes when the application asks for it.
class TfrmPub : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPub(QWidget* parent = nullptr);

    QPlainTextEdit* mInfo;
    QPushButton *btnOk, *btnGoto;
};
