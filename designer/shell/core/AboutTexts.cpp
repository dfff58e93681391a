/*
 * Derives the about box's history and licence file names from a language file, and renders RTF as
 * HTML, exporting the history as a UTF-8 page.
 */
#include "AboutTexts.h"

#include <QFile>
#include <QSaveFile>

namespace {

QString BesideLanguageFile(const QString& languageFile, const QString& suffix)
{
    QString name = languageFile;
    // Only a case-blind ".lng" ending is cut: "English.lng" and "English" both give
    // "English-Histo.rtf".
    if (name.endsWith(QLatin1String(".lng"), Qt::CaseInsensitive))
        name.chop(4);
    return name + suffix;
}

} // namespace

QString HistoryFileName(const QString& languageFile)
{
    return BesideLanguageFile(languageFile, QStringLiteral("-Histo.rtf"));
}

QString LicenseFileName(const QString& languageFile)
{
    return BesideLanguageFile(languageFile, QStringLiteral("-Lic.rtf"));
}

QString RtfFileToHtml(const QString& fileName, const TRtfImageSource& imageSource)
{
    QFile file(fileName);
    // An unreadable file converts as empty bytes.
    return RtfToHtml(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), imageSource);
}

bool ExportHistoryHTML(const QString& fileName, const QString& historyFile, QString& error)
{
    QString html = RtfFileToHtml(historyFile);
    // The separator image ends its paragraph and is followed by a horizontal rule.
    html.replace(QStringLiteral("<img width=608 height=2 alt=\"\" hspace=1 vspace=1 src=\"#\"></p>"),
        QStringLiteral("</p><hr>"));
    QSaveFile file(fileName);
    // QSaveFile replaces the target only on commit, so a failed export leaves any old file in
    // place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write((html + u'\n').toUtf8()) < 0 || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}
