#pragma once

#include "Errors.h"
#include "TDataSet.h"
#include "TDataSource.h"

#include <array>
#include <functional>
#include <optional>

// A kind of object that a profile is given rights on, and where its rows lie.
struct TRightsKind {
    const char* Table; // T_SECURITY_FORM
    const char* KeyField; // FK_FORM
    const char* ObjectTable; // T_FORM
    const char* ObjectKey; // PK_FORM
    const char* CaptionField; // CAPTION_FORM: the object's caption, where it is chosen
};
enum TRightsKindIndex { rkForm, rkView, rkReport, rkQStat, rkCount };
extern const std::array<TRightsKind, rkCount> kRightsKinds;

// The profiles and their rights as the security window edits them, on the design connection.
// A rights table shows the rows of the current profile and gives new rows its key; its caption
// is a lookup of the object table and READ is always true; a posted form right can always be
// read (CMD_SELECT). A profile needs a name. Deleting a profile deletes its rights in the same
// transaction.
class TSecurityTables {
public:
    explicit TSecurityTables(zdb::TConnection& design);
    void Open();
    void Close();
    int ProfileCount() const;

    zdb::TTableDataSet tblSecurityProfil;
    zdb::TDataSource dsSecurityProfil { &tblSecurityProfil };
    zdb::TTableDataSet& Objects(int kind) { return *fObjects[kind]; }
    zdb::TTableDataSet& Rights(int kind) { return *fRights[kind]; }
    zdb::TDataSource& RightsSource(int kind) { return *fRightsSources[kind]; }

    std::function<void()> OnProfilesChanged; // after a post or a delete of a profile

    // The refusal of a right of the kind that the profile already has, naming the profile and
    // the object ("msgDuplicateRight"); none for another error.
    std::optional<EZidoError> DuplicateRight(int kind, const std::exception& error);

private:
    zdb::TConnection& fDesign;
    std::array<std::unique_ptr<zdb::TTableDataSet>, rkCount> fObjects, fRights;
    std::array<std::unique_ptr<zdb::TDataSource>, rkCount> fRightsSources;
};
