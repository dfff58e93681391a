/*
 * Builds the text of a Jsc descriptor from the theme's template. The empty caption, jscauthor and
 * version attributes are filled with escaped parameter values, "<#objects>" is replaced by one
 * list of the design's views, reports and qstats, and every file of the work folder except
 * "index.php" is embedded, in name order, as a Base64 RESOURCE element before "</JSC>". Each
 * placeholder is replaced at its first occurrence only; one the template lacks is silently
 * skipped.
 */
#include "JscDescriptor.h"

#include "ApplicationBuilder.h"
#include "Connection.h"
#include "UBase64.h"
#include "ULang.h"
#include "UParamKeys.h"

#include <QDir>
#include <QFile>

namespace {

constexpr QChar kSeparator = QChar(0xA4); // the currency sign, code 164 of Windows-1252

QString Xml(const QString& text)
{
    // Escapes &, <, > and ", so a value can sit inside a double-quoted attribute.
    return text.toHtmlEscaped();
}

// Only the first occurrence is replaced; text without `what` is left unchanged.
void ReplaceFirst(QString& text, const QString& what, const QString& by)
{
    const qsizetype at = text.indexOf(what);
    if (at >= 0)
        text.replace(at, what.size(), by);
}

// Fills the empty attribute `name=""`.
void FillAttribute(QString& text, const QString& name, const QString& value)
{
    // Only an attribute the template leaves empty is filled; one already holding a value keeps it.
    ReplaceFirst(text, name + "=\"\"", name + "=\"" + Xml(value) + '"');
}

// One entry per object, ordered by category and NORDER across all three tables, each "category :
// caption¤type¤id¤;", e.g. "Sales : Orders¤view¤7¤;". Because ";" and "¤" delimit entries and
// fields, they are blanked out of category and caption.
QString ObjectList(TApplicationBuilder& builder)
{
    auto rows = builder.Design().Prepare(
        "SELECT CATEGORY, NORDER, 'view' AS OBJECT_TYPE, PK_VIEW AS ID, CAPTION FROM T_VIEW "
        "UNION ALL SELECT CATEGORY, NORDER, 'report', PK_REPORT, CAPTION FROM T_REPORT "
        "UNION ALL SELECT CATEGORY, NORDER, 'qstat', PK_QSTAT, CAPTION FROM T_QSTAT "
        "ORDER BY CATEGORY, NORDER");
    QString list;
    while (rows.Next()) {
        QString category = rows.Value(0).toString();
        QString caption = rows.Value(4).toString();
        const auto clean = [](QString& text) {
            const QString before = text;
            text.replace(u';', u' ').replace(kSeparator, u' ');
            return text != before;
        };
        // The bitwise "|" runs both cleanings even when the first already changed something; the
        // warning names the caption as stored, before cleaning.
        if (clean(category) | clean(caption))
            builder.LogWarning(Language.SectionText("frmApplicationBuild", "msgObjectCaptionSeparator")
                                   .arg(rows.Value(4).toString()));
        list += category + " : " + caption + kSeparator + rows.Value(2).toString() + kSeparator
            + rows.Value(3).toString() + kSeparator + u';';
    }
    // The list is escaped once, as a whole, after being joined.
    return Xml(list);
}

// The file's whole content as Base64 plus one "=", with an empty condition; a file named
// ".htaccess" is listed as ".htaccess.txt".
QString ResourceElement(const QFileInfo& file)
{
    QFile in(file.filePath());
    if (!in.open(QIODevice::ReadOnly))
        throw EZidoError(file.filePath() + ": " + in.errorString());
    const QString name
        = file.fileName() == QLatin1String(".htaccess") ? QStringLiteral(".htaccess.txt") : file.fileName();
    return "  <RESOURCE name=\"" + Xml(name) + "\" condition=\"\" data=\""
        + QString::fromLatin1(Base64EncodeString(in.readAll()) + '=') + "\"/>\n";
}

} // namespace

QString JscDescriptor(TApplicationBuilder& builder, const QString& templateText, const QString& folder)
{
    const TdmApplication& application = builder.Application();
    QString text = templateText;
    FillAttribute(text, "caption", application.GetParam(TParamGroup::Common, ParamKey::Title, QString()));
    FillAttribute(text, "jscauthor", application.GetParam(TParamGroup::Common, ParamKey::Author, QString()));
    FillAttribute(text, "version", application.GetParam(TParamGroup::Common, "version", QString()));
    ReplaceFirst(text, "<#objects>", ObjectList(builder));

    QString elements;
    const QDir dir(folder);
    // Hidden and system files are included, sorted by name regardless of case; any sub-folder
    // stops the build.
    for (const QFileInfo& entry :
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDir::Name | QDir::IgnoreCase)) {
        if (entry.isDir())
            throw EZidoError(
                Language.SectionText("frmApplicationBuild", "msgNotAFile").arg(entry.filePath()));
        if (entry.fileName() != QLatin1String("index.php"))
            elements += ResourceElement(entry);
    }
    // The elements go in before the first "</JSC>"; a template without it gets no resources.
    ReplaceFirst(text, "</JSC>", elements + "</JSC>");
    return text;
}
