/*
 * Creates a view whose first query comes from the form's data table. InitialViewQuery reads
 * TABLE_NAME, adds that table to a query model and saves it as text. CreateView stores that text
 * in a visible T_VIEW row.
 */
#include "UViewCreation.h"

#include "Connection.h"
#include "DesignObjects.h"
#include "TQueryModel.h"
#include "TdmFields.h"
#include "ULang.h"
#include "UObjectCreate.h"

QString InitialViewQuery(zdb::TConnection& design, int formId)
{
    if (formId < 0)
        return QString();
    const QString table
        = design.Scalar("SELECT TABLE_NAME FROM T_FORM WHERE PK_FORM=:ID", { { "ID", formId } }).toString();
    TdmFields fields(design);
    TQueryModel query;
    query.DBEngine = &fields.DBEngineGeneric;
    query.ReadTables();
    // An empty table name, or a table that AddTable refuses with a negative result, gives an empty
    // query rather than an error.
    if (table.isEmpty() || query.AddTable(table, true) < 0)
        return QString();
    return query.SaveToText();
}

int CreateView(zdb::TConnection& design, const QString& caption, const QString& category, int formId)
{
    TObjectCreation::CheckLengths(caption, category, Language.SectionText("frmViewCreate", "msgCaptionLengthError"),
        Language.SectionText("frmViewCreate", "msgCategoryLengthError"));
    const QString source = InitialViewQuery(design, formId);
    return TObjectCreation(design, otView)
        .Insert(caption, category, { { "QUERY_SRC", source }, { "FVISIBLE", true } },
            Language.SectionText("frmViewCreate", "msgViewAlreadyExist").arg(caption));
}
