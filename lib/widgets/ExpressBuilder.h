#pragma once

// The expression builder: composes one criterion of the query builder from operator buttons,
// a tree of functions, constants, operators and the diagram's tables, and the fields of those.
#include "ErrorDisplay.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TDBEngine;
struct TQueryTable;

class TExpBuilder : public QDialog {
    Q_OBJECT
public:
    // What a tree node stands for; the list shows its entries.
    enum TNodeKind { nkNone, nkString, nkAggregate, nkData, nkSQL, nkUDF, nkConstants, nkArithmetic,
        nkEquations, nkLogicals, nkTable };

    explicit TExpBuilder(QWidget* parent = nullptr);

    const QList<TQueryTable>* Tables = nullptr; // the builder's table windows, only read
    TDBEngine* Engine = nullptr;
    QString Expression;

    // Help entries are "NAME @syntax@description".
    static QString SyntaxOf(const QString& entry);
    static QString DescriptionOf(const QString& entry);
    static QStringList Entries(TNodeKind kind); // fixed lists; UDF and tables are not
    QString FieldNameOf(const QString& alias, const QString& itemText) const;

    QPlainTextEdit* Memo1;
    QTreeWidget* TreeView1;
    QListWidget* ListBox1;
    QLabel *Label1, *Label2;
    QPushButton *btnOK, *btnCancel;

    void Append(const QString& text); // at the end of the memo, which takes the focus
    void SelectNode(QTreeWidgetItem* node);
    void ListDoubleClick();
    void TreeDoubleClick();
    void Accept(); // the bracket check; raises its message, the dialog stays open

protected:
    void showEvent(QShowEvent* event) override;

private:
    TNodeKind Kind(const QTreeWidgetItem* node) const;
    QStringList NodeEntries(const QTreeWidgetItem* node) const;
    const TQueryTable* Table(const QString& alias) const;
    QTreeWidgetItem* fTables = nullptr;
    TErrorDisplay fErrors;
};
