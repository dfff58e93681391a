#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;

// The list that form scripts fill and show: captions with hidden values; OK needs a chosen
// row, a double click on a row is OK. The rows stay until a script clears them.
class TfrmPickList : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPickList(QWidget* parent = nullptr);

    QTreeWidget* lvPickList;
    QPushButton *btnOk, *btnCancel;

    void Clear();
    void Add(const QString& caption, const QString& value);
    bool Exists(const QString& caption) const; // with regard to case
    int Count() const;
    // Shown modally under `caption`: the value of the chosen row on OK, else "".
    QString Choose(const QString& caption);

private:
    void actOkUpdate();
};

// The pick list of the program, made at its first use as a child of `main`.
TfrmPickList& PickListOf(QWidget& main);
