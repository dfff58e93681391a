#pragma once

#include "TDataSet.h"
#include "TDataSource.h"

// The design's table T_GLOBAL_VAR as the global variables window edits it: every name is
// stored normalised, a name that normalises to nothing is refused before any write.
class TGlobalVarTable {
public:
    explicit TGlobalVarTable(zdb::TConnection& design);

    zdb::TTableDataSet tblGlobalVar;
    zdb::TDataSource DataSource1;

    // Writes a changed row and drops an untouched one; false (the row kept in edit, the error
    // given to DataSource1.OnError) when the write is refused.
    bool Finish();

private:
    void tblGlobalVarBeforePost(zdb::TDataSet& dataSet);
};
