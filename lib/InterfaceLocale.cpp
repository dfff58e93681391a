/*
 * Picks the interface locale from the language file and installs it as Qt's default, together with
 * Qt's own translations. ApplyInterfaceLocale calls InterfaceLocale, then reuses one translator
 * kept as a named child of the application, so repeated calls reload that translator instead of
 * adding more.
 */
#include "InterfaceLocale.h"

#include "ULang.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QLocale InterfaceLocale(const TLanguage& language)
{
    const QString name = language.SectionText(QStringLiteral("Language"), QStringLiteral("Locale")).trimmed();
    const QLocale system = QLocale::system();
    if (name.isEmpty())
        return system;
    const QLocale named(name);
    // Example: "fr_FR" gives fr_CA on a fr_CA system and fr_FR on an English one.
    return named.language() == system.language() ? system : named;
}

void ApplyInterfaceLocale(const TLanguage& language)
{
    const QLocale locale = InterfaceLocale(language);
    QLocale::setDefault(locale);
    static const char name[] = "QtTranslations";
    auto* translator = qApp->findChild<QTranslator*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    if (!translator) {
        translator = new QTranslator(qApp);
        translator->setObjectName(QLatin1String(name));
    }
    QCoreApplication::removeTranslator(translator);
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}
