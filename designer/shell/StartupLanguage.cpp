/*
 * Picks the interface language at start-up and applies its locale and Qt's own translations. The
 * language name comes from the saved registry setting when there is one, otherwise from the
 * installer value that matches the system locale's language. kLanguages ties each installer value,
 * language file name and locale together, and any unknown value falls back to the French name.
 * StartupLanguageWithFile adds a second fallback when the chosen language has no .lng file in the
 * languages folder. ApplyInterfaceLanguage sets the default locale and reloads a single reusable
 * translator for Qt's base strings.
 */
#include "StartupLanguage.h"

#include "ProgramFolders.h"
#include "Registry.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// One row per offered language; each lookup below scans the rows in order and stops at the first
// match.
struct TLanguageDef {
    const char* Id;   // the installer's value
    const char* Name; // the language file's name
    const char* Locale;
};

const TLanguageDef kLanguages[] = {
    { "1036", "Français", "fr_FR" }, { "1033", "English", "en_US" }, { "1031", "Deutsch", "de_DE" },
    { "1034", "Español", "es_ES" }, { "1040", "Italiano", "it_IT" }, { "2070", "Portugal", "pt_PT" },
    { "1045", "Polski", "pl_PL" },
};

} // namespace

// The match is exact and case-sensitive; "1031" gives "Deutsch", while an empty or unknown value
// gives "Français".
QString LanguageOfInstallerValue(const QString& value)
{
    for (auto [id, name, locale] : kLanguages)
        if (value == QLatin1String(id))
            return QString::fromUtf8(name);
    return QString::fromUtf8("Français");
}

// Works from the system locale's language only, so the country does not matter; a language outside
// the table gives an empty string, which LanguageOfInstallerValue turns into French.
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
    // A missing or empty "Lang" entry in the Settings section counts as no saved choice.
    const QString lang = TRegistryIniFile("Software\\" + programName).ReadString("Settings", "Lang", QString());
    return lang.isEmpty() ? LanguageOfInstallerValue(InstallerLanguageValue()) : lang;
}

QString StartupLanguageWithFile(const QString& programName, const QString& langsFolder)
{
    const QString language = SelectStartupLanguage(programName);
    // The file is looked up without regard to case; the French fallback name is returned without a
    // file check of its own.
    return QFileInfo::exists(FindCaseBlind(langsFolder, language + ".lng")) ? language : LanguageOfInstallerValue(QString());
}

QString LanguageFileName(const QString& language)
{
    return ProgramDataPath("Langs/" + language + ".lng");
}

QLocale LocaleOfLanguage(const QString& language)
{
    // Compares names case-insensitively, so "english" gives en_US; a name outside the table gives
    // the system locale.
    for (auto [id, name, locale] : kLanguages)
        if (language.compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0)
            return QLocale(QString::fromLatin1(locale));
    return QLocale::system();
}

void ApplyInterfaceLanguage(const QString& language)
{
    const QLocale locale = LocaleOfLanguage(language);
    QLocale::setDefault(locale);
    static const char name[] = "QtTranslations";
    // Looked up by object name among the application's direct children, so repeated calls reuse
    // one translator instead of adding more.
    auto* translator = qApp->findChild<QTranslator*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    if (!translator) {
        translator = new QTranslator(qApp);
        translator->setObjectName(QLatin1String(name));
    }
    // Removed before loading so a failed load leaves no earlier translations in place; it is
    // installed again only when a qtbase file for the locale is found.
    QCoreApplication::removeTranslator(translator);
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}
