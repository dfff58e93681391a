#pragma once

#include "PictureData.h"
#include "UApplication.h"

#include <QString>
#include <QStringList>
#include <array>

namespace zdb {
class TConnection;
}

// The six target groups (Windows to Mac) by index: group = index + 2.
inline constexpr int kTargetCount = 6;
inline TParamGroup TargetGroup(int index)
{
    return static_cast<TParamGroup>(index + static_cast<int>(TParamGroup::Windows));
}
// Windows, PHP and Jsc may be chosen; Android, Linux and Mac are never built from the settings.
bool IsOfferedTarget(int index);

// The five pictures of the settings, each stored with its file extension.
enum TSetupPicture { spIcon, spWinSplash, spAndroidSplash, spLinuxSplash, spMacSplash, spCount };

// What the settings window edits: the common parameters and those of the six targets.
struct TApplicationSettings {
    QString Title, Version, Author, Description, Path;
    bool MultiTarget = false;
    bool HvPub = false;
    // An empty picture the user did not erase (none stored, or one the window cannot read)
    // leaves the stored picture and its extension as they are; an erased one is removed.
    std::array<TPictureData, spCount> Pictures;
    std::array<bool, spCount> Erased {};
    std::array<bool, kTargetCount> Selected {};
    std::array<QString, kTargetCount> TargetPaths;
    QString Skin;
    bool SkinSelectable = false;
    bool Setup = false;
    bool Debug = false;
    QString License;
    bool DefLicense = true;
    QString PHPTheme, JscTheme;
    QString DBHost, DB, DBUser, DBPwd;
};

TApplicationSettings LoadApplicationSettings(const TdmApplication& application);

// Writes every parameter, `Selected` of all six groups included, in one transaction: a failed
// write leaves the stored parameters as they were and raises.
void SaveApplicationSettings(zdb::TConnection& connection, const TApplicationSettings& settings);

// The targets chosen when the selectors are built: the offered ones stored as selected (only
// the first of them with a single target), Windows when there is none.
std::array<bool, kTargetCount> InitialTargets(bool multiTarget, const std::array<bool, kTargetCount>& stored);

// The theme names of a target: its "*.png" pictures in `themeFolder`, without the extension,
// sorted without regard to case.
QStringList ListThemes(const QString& themeFolder);

// The default agreement text of the installer for the designer's language file (its name
// with the extension ".lic" in the setup folder); raises a translated error when missing.
QString ReadDefaultLicense(const QString& programFolder, const QString& languageFile);
