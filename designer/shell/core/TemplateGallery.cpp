/*
 * Finds the template gallery of a language and walks it for templates. Each .png becomes an entry
 * whose design and description paths are the same name with other extensions, and the description
 * text becomes an HTML hint.
 */
#include "TemplateGallery.h"

#include "ProgramFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString TemplateBaseFolder(const QString& templatesFolder, const QString& language)
{
    QString base = FindCaseBlind(templatesFolder, language);
    if (language.isEmpty() || !QFileInfo(base).isDir())
        base = FindCaseBlind(templatesFolder, QStringLiteral("English"));
    // The trailing '/' lets callers append names directly.
    return QDir(base).path() + QLatin1Char('/');
}

static QFileInfoList SortedEntries(const QString& folder, QDir::Filters filters)
{
    return QDir(folder).entryInfoList(filters | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

QStringList TemplateCategories(const QString& baseFolder)
{
    QStringList names;
    for (const QFileInfo& f : SortedEntries(baseFolder, QDir::Dirs))
        names.append(f.fileName());
    return names;
}

static QString DescriptionHint(const QString& name, const QString& textFile)
{
    QFile f(textFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    // CR LF becomes LF and one final newline is dropped. So "Line1\r\nLine2\r\n" for the name
    // Invoice gives <b>Invoice</b><br>Line1<br>Line2, with no trailing <br>. Both the name and the
    // text are escaped.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return QStringLiteral("<b>") + name.toHtmlEscaped() + QStringLiteral("</b><br>")
        + text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

static void ScanInto(const QString& folder, QList<TTemplateEntry>& found)
{
    for (const QFileInfo& f : SortedEntries(folder, QDir::Dirs | QDir::Files)) {
        if (f.isDir()) {
            if (!f.isSymLink()) // a linked folder could lead back up the tree
                ScanInto(f.filePath(), found);
        } else if (f.fileName().endsWith(QLatin1String(".png"), Qt::CaseSensitive)) {
            // chopped(4) strips ".png": Shop/Invoice.png gives the name Invoice, the design
            // Shop/Invoice.rivo and a hint from Shop/Invoice.txt. Folders and files come in one
            // sorted list, so a sub-folder is scanned at its place among the pictures.
            const QString stem = f.filePath().chopped(4);
            const QString name = f.fileName().chopped(4);
            found.append({name, f.filePath(), stem + QStringLiteral(".rivo"),
                          DescriptionHint(name, stem + QStringLiteral(".txt"))});
        }
    }
}

QList<TTemplateEntry> ScanTemplates(const QString& folder)
{
    QList<TTemplateEntry> found;
    ScanInto(folder, found);
    return found;
}
