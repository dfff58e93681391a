#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// The field one column of the import file goes to.
class TfrmImportPP : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportPP(QWidget* parent = nullptr);

    QLabel* lbFields; // the column's name once shown
    QComboBox* cbxFields;
    QPushButton *btnOk, *btnCancel;
    QString ColumnName;

protected:
    void showEvent(QShowEvent* event) override;
};
