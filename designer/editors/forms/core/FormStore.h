#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace zdb {
class TConnection;
}

// The T_FORM columns that the form editor reads and writes.
struct TFormProps {
    int Width = 500;
    int Height = 400;
    QString Category;
    bool Visible = true;
    QString IconType; // the icon file's extension with its dot; empty: no icon
    QByteArray Icon;
    QString XmlAction;
    QString JsAction;
    QStringList Tabs; // one title per page
    int TabsPos = 0;  // 0 top, 1 bottom, 2 left, 3 right
};

// One T_FORM_FIELDS row as the form editor reads and writes it.
struct TFieldRow {
    int PkFormField = 0; // 0: not stored yet
    int NOrder = 0;
    int TabOrder = 0;
    int ParentTab = 0; // as read: -1 when null
    QString Caption;
    QString FieldName;
    int FieldType = 0;
    bool Required = false;
    bool AUnique = false;
    bool Uppercase = false;
    bool UseIntegrity = true;
    bool UseSysCurrency = true;
    bool Visible = true;
    bool Locked = false;
    bool Enabled = true;
    bool ReadOnly = false;
    int ListType = 0;
    QString Values;
    QString DefaultValue;
    QString CurrencyString;
    QString PictureType;
    int Top = 0;
    int Left = 0;
    int Width = 0;
    int Height = 0;
    int PictureAttrs = 0;
    QByteArray Picture; // stored only for a FixedImage with a picture type
    int FkFormField = 0;
    int FkRow = -1; // a row of the same save whose key FK_FORM_FIELD takes (a field not stored yet)
};

// A designed object or field offered by a chooser: its key and caption.
struct TKeyCaption {
    int Key = 0;
    QString Caption;
    bool operator==(const TKeyCaption&) const = default;
};

// The rows of one designed form in the design database.
class TFormStore {
public:
    explicit TFormStore(zdb::TConnection& connection) : fConnection(connection) {}

    // The form's row; an error when it does not exist. A size that is not an integer reads
    // as 500 x 400, empty tabs as one page titled `defaultTab`.
    TFormProps LoadForm(int formId, const QString& defaultTab) const;
    // Its field rows by page, then stacking order.
    QList<TFieldRow> LoadFields(int formId) const;
    // The non-empty categories of every kind of object, sorted.
    QStringList LoadCategories() const;
    // The other forms, for relation lists.
    QList<TKeyCaption> OtherForms(int formId) const;
    // The fields of a form that own a data column (a relation can bind to nothing else).
    QList<TKeyCaption> DataFields(int formId) const;
    // The form of a field row; 0 when no row has the key.
    int FormOfField(int fieldKey) const;
    // Every view, in the object list's order.
    QList<TKeyCaption> Views() const;

    // Writes the form in one transaction: every field row is marked, updated (or inserted when
    // its key names no row), the rows still marked are deleted and the form row is updated.
    // A row with FkRow gets the key of that row, once every row is written.
    // Returns the keys of the rows, in the order of `fields`; on any error the transaction is
    // rolled back and the error goes on.
    QList<int> Save(int formId, const TFormProps& form, const QList<TFieldRow>& fields, const QDateTime& updated);

private:
    zdb::TConnection& fConnection;
};
