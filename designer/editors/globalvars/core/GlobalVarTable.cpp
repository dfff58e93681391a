/*
 * Sets up T_GLOBAL_VAR's data set and its data source. It hooks BeforePost so every name is
 * normalised, or refused, before any write. Finish ends a pending edit or insert through
 * CheckBrowseMode under the data source's error guard.
 */
#include "GlobalVarTable.h"

#include "Errors.h"
#include "UFieldTypes.h"
#include "ULang.h"

TGlobalVarTable::TGlobalVarTable(zdb::TConnection& design)
    : tblGlobalVar(design)
    , DataSource1(&tblGlobalVar)
{
    tblGlobalVar.SetTableName("T_GLOBAL_VAR");
    tblGlobalVar.BeforePost = [this](zdb::TDataSet& dataSet) { tblGlobalVarBeforePost(dataSet); };
}

void TGlobalVarTable::tblGlobalVarBeforePost(zdb::TDataSet& dataSet)
{
    zdb::TField& name = dataSet.FieldByName("VARNAME");
    const QString normalized = NormalizeFieldName(name.AsString());
    if (normalized.isEmpty())
        throw EZidoError(Language.SectionText("frmEditGlobalVar", "msgEmptyName").arg(name.AsString()));
    // The name is written back only when normalising changed it.
    if (normalized != name.AsString())
        name.SetAsString(normalized);
}

bool TGlobalVarTable::Finish()
{
    // A closed table has nothing pending, so closing may go on.
    if (!tblGlobalVar.Active())
        return true;
    return DataSource1.Guard([this] { tblGlobalVar.CheckBrowseMode(); });
}
