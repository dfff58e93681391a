#include "StartupLanguage.h"

#include "ProgramFolders.h"
#include "Registry.h"

#include <QLocale>

QString LanguageOfInstallerValue(const QString& value)
{
    static const std::pair<const char*, const char*> table[] = {
        { "1036", "Français" }, { "1033", "English" }, { "1031", "Deutsch" }, { "1034", "Español" },
        { "1040", "Italiano" }, { "2070", "Portugal" }, { "1045", "Polski" },
    };
    for (auto [id, name] : table)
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
    return lang.isEmpty() ? LanguageOfInstallerValue(InstallerLanguageValue()) : lang;
}

QString LanguageFileName(const QString& language)
{
    return ProgramDataPath("Langs/" + language + ".lng");
}
