#pragma once

#include "Errors.h"
#include "FormDesign.h"
#include "FormIntegrity.h"
#include "FormRights.h"
#include "FormTable.h"

#include <QHash>
#include <functional>

// Caption, default value and required flag of a data column, from its field row.
struct TFieldSetting {
    QString Caption, DefaultValue;
    bool Required = false;
};

// The records of a runtime form and the rules on them: rights, defaults on new records,
// required fields, the key cascade in the transaction of the row write, the delete
// restriction, the users' passwords hashed at the post, and the refresh of an activation. The window supplies the confirmation and
// the scripts; errors are raised with the form's messages and refuse the operation.
class TFormData {
public:
    TFormData(
        zdb::TConnection& design, zdb::TConnection& data, const TFormDesign& form, const TFormRights& rights);
    TFormData(const TFormData&) = delete;
    TFormData& operator=(const TFormData&) = delete;

    TFormTable Table;
    zdb::TDataSource Source;

    // The user's answer to "msgDeleteConfirm", asked once the delete right is checked; without it
    // every delete is refused silently.
    std::function<bool()> ConfirmDelete;
    // The data event handlers of the scripts ("ON_EDIT", "ON_INSERT", "ON_POST", "ON_DELETE",
    // "ON_DATA_CHANGE"); they refuse by raising.
    std::function<void(const QString& event)> RunDataScript;

    const TFormRights& Rights() const { return fRights; }
    const QHash<QString, TFieldSetting>& FieldSettings() const { return fSettings; }
    // Whether a column is the users form's password column, whose values are stored hashed.
    bool IsPasswordColumn(const QString& column) const
    {
        return !fPasswordColumn.isEmpty() && column.compare(fPasswordColumn, Qt::CaseInsensitive) == 0;
    }
    // A value that new records get in a column, over its designed default (a form opened from a
    // view linked to another form's record).
    void SetDefaultValue(const QString& column, const QVariant& value);

    void Open();
    bool Editing() const;
    // Whether the user may change the record shown: one being edited or inserted, else by the
    // rights; the controls of a record the user may not change are read-only.
    bool MayEdit() const;
    // Edit and cancel at once, so that the edit (or, on an empty table, the insert) steps
    // run; a refusal stays silent.
    void ProbeEdit();
    // The refresh of an activation: the probe, then the table read again at the same record
    // number. Nothing while a record is being edited or inserted (false then).
    bool Refresh();

    void ApplyDefaults();
    void CheckRequired() const;
    // An error of the records as the user reads it (UserError): a value that another record holds
    // in a unique index names its field, the engine's words in the details.
    EZidoError RecordError(const std::exception& error) const;

private:
    void AfterOpen();
    QString DuplicateField() const;
    void RunScript(const QString& event) const;

    const TFormDesign& fForm;
    TFormRights fRights;
    TFormIntegrity fIntegrity;
    QString fPasswordColumn;
    QHash<QString, TFieldSetting> fSettings; // by upper-case column name
    QHash<QString, QVariant> fLinkDefaults;  // by upper-case column name
    QHash<QString, QString> fCurrencySymbols; // of the Currency fields, by upper-case column name
    QStringList fReadOnly;
};
