/*
 * Builds the data sets that the security window edits: the profile table and, for each of the four
 * rights kinds, an object table and a rights table that follows the current profile. The
 * constructor wires them once. Open must run before they are used: it opens the object tables
 * first, then the profiles, then the rights tables that look up the object tables and follow the
 * profile. Close closes them in the reverse order. Deleting a profile row first deletes its rows,
 * by FK_PROFIL, in every rights table.
 */
#include "SecurityTables.h"

#include "Connection.h"
#include "UDbErrors.h"
#include "ULang.h"

// One row per TRightsKindIndex value, in that order; Rights(kind), Objects(kind) and
// DuplicateRight all use the same index.
const std::array<TRightsKind, rkCount> kRightsKinds = { {
    { "T_SECURITY_FORM", "FK_FORM", "T_FORM", "PK_FORM", "CAPTION_FORM" },
    { "T_SECURITY_VIEW", "FK_VIEW", "T_VIEW", "PK_VIEW", "CAPTION_VIEW" },
    { "T_SECURITY_REPORT", "FK_REPORT", "T_REPORT", "PK_REPORT", "CAPTION_REPORT" },
    { "T_SECURITY_QSTAT", "FK_QSTAT", "T_QSTAT", "PK_QSTAT", "CAPTION_QSTAT" },
} };

TSecurityTables::TSecurityTables(zdb::TConnection& design)
    : tblSecurityProfil(design)
    , fDesign(design)
{
    tblSecurityProfil.SetTableName("T_SECURITY_PROFIL");
    // Runs as a profile row is deleted: the current row's PK_PROFIL removes that profile's rows
    // from each of the four rights tables.
    tblSecurityProfil.OnDeleteRecord = [this](zdb::TDataSet& profiles) {
        const QVariant profile = profiles.FieldByName("PK_PROFIL").Value();
        for (const TRightsKind& kind : kRightsKinds)
            fDesign.Execute(QStringLiteral("DELETE FROM %1 WHERE FK_PROFIL=:FK_PROFIL").arg(kind.Table),
                { { "FK_PROFIL", profile } });
    };
    // Used for both post and delete; it does nothing until a listener is set.
    const auto changed = [this](zdb::TDataSet&) {
        if (OnProfilesChanged)
            OnProfilesChanged();
    };
    tblSecurityProfil.AfterPost = changed;
    tblSecurityProfil.AfterDelete = changed;

    for (int i = 0; i < rkCount; ++i) {
        const TRightsKind& kind = kRightsKinds[i];
        fObjects[i] = std::make_unique<zdb::TTableDataSet>(design);
        fObjects[i]->SetTableName(kind.ObjectTable);
        fRights[i] = std::make_unique<zdb::TTableDataSet>(design);
        zdb::TTableDataSet& rights = *fRights[i];
        rights.SetTableName(kind.Table);
        // Master–detail link: the rights rows shown are those whose FK_PROFIL equals the current
        // profile's PK_PROFIL.
        rights.SetMasterSource(&dsSecurityProfil, { "PK_PROFIL" }, { "FK_PROFIL" });
        rights.AddLookupField(kind.CaptionField, kind.KeyField, *fObjects[i], kind.ObjectKey, "CAPTION");
        rights.AddCalculatedField("READ", zdb::TFieldKind::Boolean, [](const zdb::TRecord&) { return true; });
        fRightsSources[i] = std::make_unique<zdb::TDataSource>(&rights);
    }
    // Only form rights get CMD_SELECT set, and they get it on every post.
    Rights(rkForm).BeforePost
        = [](zdb::TDataSet& rights) { rights.FieldByName("CMD_SELECT").SetValue(true); };
}

void TSecurityTables::Open()
{
    for (auto& objects : fObjects)
        objects->Open();
    tblSecurityProfil.Open();
    tblSecurityProfil.FieldByName("PROFIL").SetRequired(true); // a profile is told by its name
    for (auto& rights : fRights)
        rights->Open();
}

void TSecurityTables::Close()
{
    for (auto& rights : fRights)
        rights->Close();
    tblSecurityProfil.Close();
    for (auto& objects : fObjects)
        objects->Close();
}

int TSecurityTables::ProfileCount() const
{
    // Gives 0 while the table is closed, so it may be asked before Open.
    return tblSecurityProfil.Active() ? tblSecurityProfil.RecordCount() : 0;
}

std::optional<EZidoError> TSecurityTables::DuplicateRight(int kind, const std::exception& error)
{
    // Only a database error of the duplicate kind becomes a message; for any other error this
    // returns none and the caller keeps the error.
    const auto db = dynamic_cast<const zdb::EDatabaseError*>(&error);
    if (!db || db->Kind() != zdb::TDbErrorKind::Duplicate)
        return std::nullopt;
    // The message names the current profile row and the current row of that kind's rights, so call
    // this while both still stand on the row that failed.
    return EZidoError(Language.SectionText("frmApplicationSecurity", "msgDuplicateRight")
                          .arg(tblSecurityProfil.FieldByName("PROFIL").AsString(),
                              Rights(kind).FieldByName(kRightsKinds[kind].CaptionField).AsString()),
        DbErrorDetails(*db));
}
