/*
 * Sets up a CLIENTS form with TOWN and STARS fields and one statistics query on that form, whose
 * id is kept in QStatId. It also provides helpers that add grouping fields to that query and rows
 * to the CLIENTS data table.
 */
#include "QStatFixture.h"

TQStatFixture::TQStatFixture()
    : TFormFixture({ { "CLIENTS", { { "TOWN", 1 }, { "STARS", 11 } } } })
{
    Design.Execute("INSERT INTO T_QSTAT (CAPTION, CATEGORY, NORDER, FK_FORM) VALUES ('Towns', 'Stats', 1, :F)",
        { { "F", FormId("CLIENTS") } });
    // The largest key is taken as the row just inserted; AddGroupingField takes its new field's
    // key the same way.
    QStatId = Design.Scalar("SELECT MAX(PK_QSTAT) FROM T_QSTAT").toInt();
    SetField("CLIENTS", "TOWN", { { "CAPTION", "Town" } });
}

int TQStatFixture::AddGroupingField(const QString& field, int sortMode, int order)
{
    Design.Execute("INSERT INTO T_QSTAT_FIELDS (FK_QSTAT, FK_FORM_FIELD, SORT_MODE, NORDER) VALUES (:Q, :F, :M, :N)",
        { { "Q", QStatId }, { "F", FieldId("CLIENTS", field) }, { "M", sortMode }, { "N", order } });
    return Design.Scalar("SELECT MAX(PK_QSTAT_FIELD) FROM T_QSTAT_FIELDS").toInt();
}

void TQStatFixture::AddTowns(const QVariantList& towns)
{
    OpenData();
    for (const QVariant& town : towns)
        Data.Execute("INSERT INTO CLIENTS (TOWN) VALUES (:T)", { { "T", town } });
}
