#pragma once

#include <QString>

namespace zdb {
class TConnection;
}

// True when the name cannot name the data table of a form: empty, beginning with "T_" (the
// design's own tables), "USER", "LOCAL", or a word of the SQL dialect.
bool IsReservedTableName(const QString& tableName);

// The form to copy into a new one: a form of the design itself or of another database (the
// model catalogue). No source: no model.
struct TFormModel {
    zdb::TConnection* Source = nullptr;
    int Id = -1;
};

// Creates a form in one transaction on the design connection: checks the caption and the
// category (length), the data table's name (reserved names; a table name another form holds,
// without regard to case), inserts the T_FORM row and copies the model. Nothing is left
// when any step fails; refusals are EZidoError with the dialog's texts. Returns the new key.
int CreateForm(
    zdb::TConnection& design, const QString& caption, const QString& category, const TFormModel& model);

// Copies the model's fields into the form `formId` of the design, then its size, pages and
// actions (inside the caller's transaction). A field's key to another field of the model is
// remapped to the copy; keys that lead out of the model stay for a model of the design, and
// are cleared for a model of another database (a View's chosen views with them).
void CopyModel(zdb::TConnection& design, const TFormModel& model, int formId);
void CopyModelFields(zdb::TConnection& design, const TFormModel& model, int formId);
