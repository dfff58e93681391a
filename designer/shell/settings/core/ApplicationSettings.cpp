/*
 * Moves the settings window's values between the stored parameters of a TdmApplication and a
 * TApplicationSettings value, and gives the window helpers to pick its first targets, list themes
 * and read the default licence. LoadApplicationSettings reads each field with an empty or zero
 * default, and SaveApplicationSettings writes them back inside one transaction that is committed
 * only after the last write. Both walk kPictureKeys and the target indexes in the same order, so a
 * picture or target index means the same parameters in each direction.
 */
#include "ApplicationSettings.h"

#include "Connection.h"
#include "Cp1252.h"
#include "Errors.h"
#include "ProgramFolders.h"
#include "ULang.h"
#include "UParamKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// Where one picture and its file extension are stored: a parameter group, the picture's key and
// the key that holds its extension.
struct TSetupPictureKey {
    TParamGroup Group;
    const char* Key;
    const char* ExtKey;
};
// Indexed by TSetupPicture: Load and Save use the same i for this table, s.Pictures and s.Erased,
// so the entries must keep the enum's order.
const TSetupPictureKey kPictureKeys[spCount] = {
    { TParamGroup::Common, ParamKey::Icon, ParamKey::IconFileExt },
    { TParamGroup::Windows, ParamKey::WinSplash, ParamKey::WinSplashFileExt },
    { TParamGroup::Android, ParamKey::AndroidSplash, ParamKey::AndroidSplashFileExt },
    { TParamGroup::Linux, ParamKey::LinuxSplash, ParamKey::LinuxSplashFileExt },
    { TParamGroup::Mac, ParamKey::MacSplash, ParamKey::MacSplashFileExt },
};

// Flags are always stored as 1 or 0, which keeps a saved value readable by both the `== 1` and the
// `!= 0` checks in LoadApplicationSettings.
int Flag(bool value)
{
    return value ? 1 : 0;
}

} // namespace

bool IsOfferedTarget(int index)
{
    const TParamGroup group = TargetGroup(index);
    return group == TParamGroup::Windows || group == TParamGroup::PHP || group == TParamGroup::Jsc;
}

TApplicationSettings LoadApplicationSettings(const TdmApplication& a)
{
    using G = TParamGroup;
    TApplicationSettings s;
    s.Title = a.GetParam(G::Common, ParamKey::Title, {});
    s.Version = a.GetParam(G::Common, ParamKey::Version, {});
    s.Author = a.GetParam(G::Common, ParamKey::Author, {});
    s.Description = a.GetParam(G::Common, ParamKey::Description, {});
    s.Path = a.GetParam(G::Common, ParamKey::Path, {});
    // MultiTarget, Selected and SkinSelectable count only a stored 1 as true, while HvPub, Setup
    // and Debug count any nonzero value: a stored 2 reads false for the first group and true for
    // the second.
    s.MultiTarget = a.GetParamInt(G::Common, ParamKey::MultiTarget, 0) == 1;
    s.HvPub = a.GetParamInt(G::Common, ParamKey::HvPub, 0) != 0;
    for (int i = 0; i < spCount; ++i) {
        const TSetupPictureKey& key = kPictureKeys[i];
        // The extension parameter is read first and handed to GetPictureParam, which fills
        // s.Pictures[i] in place.
        a.GetPictureParam(key.Group, key.Key, a.GetParam(key.Group, key.ExtKey, {}), s.Pictures[i]);
    }
    for (int i = 0; i < kTargetCount; ++i) {
        s.Selected[i] = a.GetParamInt(TargetGroup(i), ParamKey::Selected, 0) == 1;
        s.TargetPaths[i] = a.GetParam(TargetGroup(i), ParamKey::Path, {});
    }
    s.Skin = a.GetParam(G::Windows, ParamKey::Skin, {});
    s.SkinSelectable = a.GetParamInt(G::Windows, ParamKey::SkinSelectable, 0) == 1;
    s.Setup = a.GetParamInt(G::Windows, ParamKey::Setup, 0) != 0;
    s.Debug = a.GetParamInt(G::Windows, ParamKey::Debug, 0) != 0;
    s.License = a.GetParam(G::Windows, ParamKey::License, {});
    // Unlike the other flags, a missing DefLicense falls back to ParamKey::DefLicenseDefault
    // rather than 0.
    s.DefLicense = a.GetParamInt(G::Windows, ParamKey::DefLicense, ParamKey::DefLicenseDefault) != 0;
    s.PHPTheme = a.GetParam(G::PHP, ParamKey::Theme, {});
    s.JscTheme = a.GetParam(G::Jsc, ParamKey::Theme, {});
    s.DBHost = a.GetParam(G::PHP, ParamKey::DBHost, {});
    s.DB = a.GetParam(G::PHP, ParamKey::DB, {});
    s.DBUser = a.GetParam(G::PHP, ParamKey::DBUser, {});
    s.DBPwd = a.GetParam(G::PHP, ParamKey::DBPwd, {});
    return s;
}

void SaveApplicationSettings(zdb::TConnection& connection, const TApplicationSettings& s)
{
    using G = TParamGroup;
    // The guard is opened before the TdmApplication is built on the same connection, so every
    // write below belongs to it; if any write throws, Commit is never reached.
    zdb::TTransactionGuard transaction(connection);
    TdmApplication a(connection);
    a.SetParam(G::Common, ParamKey::Title, s.Title);
    a.SetParam(G::Common, ParamKey::Version, s.Version);
    a.SetParam(G::Common, ParamKey::Author, s.Author);
    a.SetParamInt(G::Common, ParamKey::MultiTarget, Flag(s.MultiTarget));
    a.SetParamInt(G::Common, ParamKey::HvPub, Flag(s.HvPub));
    a.SetParam(G::Common, ParamKey::Path, s.Path);
    a.SetParam(G::Common, ParamKey::Description, s.Description);
    for (int i = 0; i < spCount; ++i) {
        const TSetupPictureKey& key = kPictureKeys[i];
        // The picture key's plain parameter is cleared on every save; the picture's content itself
        // goes only through SetPictureParam or ErasePictureParam.
        a.SetParam(key.Group, key.Key, QString());
        // Erasing wins over a loaded picture; an empty picture that is not erased takes neither
        // branch, so the stored picture and extension stay untouched.
        if (s.Erased[i]) {
            a.ErasePictureParam(key.Group, key.Key);
            a.SetParam(key.Group, key.ExtKey, QString());
        } else if (!s.Pictures[i].IsEmpty()) {
            a.SetPictureParam(key.Group, key.Key, s.Pictures[i]);
            a.SetParam(key.Group, key.ExtKey, s.Pictures[i].Extension);
        }
    }
    for (int i = 0; i < kTargetCount; ++i) {
        a.SetParamInt(TargetGroup(i), ParamKey::Selected, Flag(s.Selected[i]));
        a.SetParam(TargetGroup(i), ParamKey::Path, s.TargetPaths[i]);
    }
    a.SetParam(G::Windows, ParamKey::Skin, s.Skin);
    a.SetParamInt(G::Windows, ParamKey::SkinSelectable, Flag(s.SkinSelectable));
    a.SetParamInt(G::Windows, ParamKey::Setup, Flag(s.Setup));
    a.SetParamInt(G::Windows, ParamKey::Debug, Flag(s.Debug));
    a.SetParam(G::Windows, ParamKey::License, s.License);
    a.SetParamInt(G::Windows, ParamKey::DefLicense, Flag(s.DefLicense));
    a.SetParam(G::PHP, ParamKey::Theme, s.PHPTheme);
    a.SetParam(G::PHP, ParamKey::DBHost, s.DBHost);
    a.SetParam(G::PHP, ParamKey::DB, s.DB);
    a.SetParam(G::PHP, ParamKey::DBUser, s.DBUser);
    a.SetParam(G::PHP, ParamKey::DBPwd, s.DBPwd);
    a.SetParam(G::Jsc, ParamKey::Theme, s.JscTheme);
    transaction.Commit();
}

std::array<bool, kTargetCount> InitialTargets(bool multiTarget, const std::array<bool, kTargetCount>& stored)
{
    std::array<bool, kTargetCount> chosen {};
    for (int i = 0; i < kTargetCount; ++i) {
        // Example: with a single target and Windows and PHP both stored as selected, index 0
        // (Windows) is chosen and the loop stops, so PHP stays false; with several targets
        // allowed, both stay chosen.
        chosen[i] = stored[i] && IsOfferedTarget(i);
        if (chosen[i] && !multiTarget)
            break;
    }
    // When no offered target was stored, for instance only Android, index 0, which TargetGroup
    // maps to Windows, is chosen.
    if (std::none_of(chosen.begin(), chosen.end(), [](bool c) { return c; }))
        chosen[0] = true;
    return chosen;
}

QStringList ListThemes(const QString& themeFolder)
{
    QStringList names;
    // Only regular files are listed; completeBaseName drops just the last suffix, so "a.b.png"
    // gives "a.b".
    for (const QFileInfo& file :
        QDir(themeFolder).entryInfoList({ "*.png" }, QDir::Files, QDir::Name | QDir::IgnoreCase))
        names << file.completeBaseName();
    return names;
}

QString ReadDefaultLicense(const QString& programFolder, const QString& languageFile)
{
    // The language file's name minus its last suffix: "English.lng" gives "English.lic".
    const QString name = QFileInfo(languageFile).completeBaseName() + ".lic";
    QFile file(FindCaseBlind(programFolder, "Targets/Windows/Setup/" + name));
    if (!file.open(QIODevice::ReadOnly))
        throw EZidoError(
            Language.SectionText("frmApplicationSetup", "msgLicenseFileMissing").arg(file.fileName()));
    // The whole file is read at once and decoded by Cp1252ToString.
    return Cp1252ToString(file.readAll());
}
