/*
 * Turns the designer's language file into the runtime's. For each pair of the table in order, the
 * source section's keys are read and written under the target section name, one "key=value" line
 * per key with CR LF endings, and the whole text is encoded as Windows-1252. Sections with no keys
 * are skipped.
 */
#include "RuntimeLanguage.h"

#include "Cp1252.h"
#include "ULang.h"

#include <QSet>

namespace {

// Source section of the designer's file, then the name the runtime file gives it.
const std::pair<const char*, const char*> kSections[] = {
    { "Language", "Language" }, // the locale of the interface
    { "frmRLogin", "frmLogin" },
    { "frmRAbout", "frmAbout" },
    { "frmRPub", "frmPub" },
    { "frmRMain", "frmMain" },
    { "frmRReport", "frmReport" },
    { "frmRForm", "frmForm" },
    { "frmRExport", "frmExport" },
    { "frmRImport", "frmImport" },
    { "frmRImportPP", "frmImportPP" },
    { "frmRPickList", "frmPickList" },
    { "frmRGlobalVar", "frmGlobalVar" },
    { "frmRImagePP", "frmImagePP" },
    { "frmRSQLParameters", "frmSQLParameters" },
    { "TDBGridEx", "TDBGridEx" },
    { "frmSelectSkin", "frmSelectSkin" },
    { "FormSkinPreview", "FormSkinPreview" },
    { "XLS", "XLS" },
    { "DbErrors", "DbErrors" },
    { "Script", "Script" },
    { "Buttons", "Buttons" },
};

} // namespace

QByteArray RuntimeLanguageFile(const TLanguage& language)
{
    QString text;
    for (const auto& [source, target] : kSections) {
        const QStringList keys = language.SectionKeys(QString::fromLatin1(source));
        if (keys.isEmpty())
            continue;
        text += u'[' + QString::fromLatin1(target) + QStringLiteral("]\r\n");
        // Keys are compared in upper case, so of "Ok" and "OK" only the first one listed is
        // written.
        QSet<QString> written;
        for (const QString& key : keys) {
            if (written.contains(key.toUpper()))
                continue;
            written.insert(key.toUpper());
            // Values come back with their line breaks decoded: write them as stored.
            const QString value = language.SectionTextDef(QString::fromLatin1(source), key, QString());
            // A decoded line break goes back to its stored form: "Line1\nLine2" is written as
            // "Line1\\nLine2".
            text
                += key + u'=' + QString(value).replace(u'\n', QStringLiteral("\\n")) + QStringLiteral("\r\n");
        }
    }
    return StringToCp1252(text);
}
