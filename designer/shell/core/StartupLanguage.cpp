/*
 * Picks the interface language at start. A choice stored in the per-user settings wins, then the
 * system locale mapped through the installer numbers, then Français when the result has no
 * language file. The same table also turns installer numbers into language names.
 */
#include "StartupLanguage.h"

#include "ProgramFolders.h"
#include "Registry.h"

#include <QFileInfo>
#include <QLocale>

namespace {

struct TLanguageDef {
    const char* Id;   // the installer's value
    const char* Name; // the language file's name
};

const TLanguageDef kLanguages[] = {
    { "1036", "Français" }, { "1033", "English" }, { "1031", "Deutsch" }, { "1034", "Español" },
    { "1040", "Italiano" }, { "2070", "Portugal" }, { "1045", "Polski" },
};

} // namespace

QString LanguageOfInstallerValue(const QString& value)
{
    // A linear search of the table; unknown and empty values fall through to Français.
    for (auto [id, name] : kLanguages)
        if (value == QLatin1String(id))
            return QString::fromUtf8(name);
    return QString::fromUtf8("Français");
}

QString InstallerLanguageValue()
{
    switch (QLocale::system().language()) {
    case QLocale::French:
        return "1036";
    case QLocale::English:
        return "1033";
    case QLocale::German:
        return "1031";
    case QLocale::Spanish:
        return "1034";
    case QLocale::Italian:
        return "1040";
    case QLocale::Portuguese:
        return "2070";
    case QLocale::Polish:
        return "1045";
    default:
        return QString();
    }
}

QString SelectStartupLanguage(const QString& programName)
{
    const QString lang = TRegistryIniFile("Software\\" + programName).ReadString("Settings", "Lang", QString());
    // A stored name is returned as it is, without being checked against the table.
    return lang.isEmpty() ? LanguageOfInstallerValue(InstallerLanguageValue()) : lang;
}

QString StartupLanguageWithFile(const QString& programName, const QString& langsFolder)
{
    const QString language = SelectStartupLanguage(programName);
    // For example, a German system with no Lang setting gives Deutsch. If no file matches
    // Deutsch.lng in any letter case, the empty value passed here turns that into Français.
    return QFileInfo::exists(FindCaseBlind(langsFolder, language + ".lng")) ? language : LanguageOfInstallerValue(QString());
}

QString LanguageFileName(const QString& language)
{
    return ProgramDataPath("Langs/" + language + ".lng");
}
