#pragma once

#include "LoginCheck.h"

namespace zdb {
class TConnection;
}

// What the logged-in user may do with the records of one form.
struct TFormRights {
    bool AllRights = false;
    bool CanUpdate = false, CanInsert = false, CanDelete = false;

    bool MayUpdate() const { return AllRights || CanUpdate; }
    bool MayInsert() const { return AllRights || CanInsert; }
    bool MayDelete() const { return AllRights || CanDelete; }
};

// All rights, or the T_SECURITY_FORM row of the user's profile for the form (none: no right).
TFormRights ReadFormRights(zdb::TConnection& design, int formId, const TLoginState& login);
