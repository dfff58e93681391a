#pragma once

#include "ViewParams.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QScrollArea;

namespace zdb {
class TQueryDataSet;
}

// The one parameter dialog of the runtime: it makes a view's query ready to run, with the
// values a script set (ParamValues) or, when none wait, those the user types.
class TfrmSQLParameters : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSQLParameters(QWidget* parent = nullptr);

    // Values set by scripts for the next view or report opened; emptied by every form window
    // shown and by the next query that has parameters.
    TParamValues ParamValues;
    bool Cancelled = false;

    // Prepares `sql` into the query (its columns into `infos`) and fills its parameters; false
    // when the user cancelled (the query then has no text). The caller opens the query.
    bool Execute(zdb::TQueryDataSet& query, const QString& sql, QList<TFieldInfo>* infos);

    QScrollArea* sbContainer;
    QPushButton *btnOK, *btnCancel;
    QList<QLineEdit*> Edits() const { return fEdits; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::optional<QStringList> Ask(const QStringList& names);
    bool ValuesRead();

    QList<QLineEdit*> fEdits;
    QStringList fNames;           // of the parameters asked for
    QHash<QString, QString> fTypes; // ParamColumnTypes of the query asking
};
