/*
 * Reads the update, insert and delete rights of the logged-in profile for one form; a login with
 * all rights returns without a query.
 */
#include "FormRights.h"

#include "Connection.h"

TFormRights ReadFormRights(zdb::TConnection& design, int formId, const TLoginState& login)
{
    TFormRights rights;
    rights.AllRights = login.AllRights;
    if (login.AllRights)
        return rights;
    zdb::TStatement query = design.Prepare(
        QStringLiteral("SELECT CMD_UPDATE, CMD_INSERT, CMD_DELETE FROM T_SECURITY_FORM, T_SECURITY_PROFIL "
                       "WHERE FK_FORM=:FK_FORM AND FK_PROFIL=PK_PROFIL AND PROFIL=:PROFIL"));
    query.Bind("FK_FORM", formId);
    query.Bind("PROFIL", login.LoggedProfile);
    // Without a row all three rights stay false; only the first row is read.
    if (query.Next()) {
        rights.CanUpdate = query.Value(0).toInt() != 0;
        rights.CanInsert = query.Value(1).toInt() != 0;
        rights.CanDelete = query.Value(2).toInt() != 0;
    }
    return rights;
}
