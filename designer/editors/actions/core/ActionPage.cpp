/*
 * Fills the action page's two templates from the design and reads back what the page hands over.
 * BuildLists turns the sorted controls and the design's forms, views, reports, statistics, global
 * variables, tables and fields into the insides of JavaScript array literals. Tag gives these, the
 * escaped workspace, the script's file name and a language text to the page producer, and Produce
 * writes the script template first and then the page template into new files. ReadProject cuts the
 * workspace and the percent-escaped script out of the page's markup, and ExtractActionPackage
 * unpacks the package into a folder that appears only when complete.
 */
#include "ActionPage.h"

#include "Connection.h"
#include "DTools.h"
#include "Errors.h"
#include "ULang.h"
#include "UUResources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>

namespace {

using TOptions = QList<std::pair<QString, QString>>;

// Each pair becomes ["text","value"], joined by commas; double quotes in the text become single
// quotes before escaping, so {("A\"b","x")} gives ["A'b","x"].
QString OptionList(const TOptions& options)
{
    // An empty list still yields one pair of empty strings.
    if (options.isEmpty())
        return QStringLiteral("[\"\",\"\"]");
    QStringList out;
    for (const auto& [text, value] : options)
        out << "[\"" + JsStringText(QString(text).replace(u'"', u'\'')) + "\",\"" + JsStringText(value) + "\"]";
    return out.join(u',');
}

// Column 1 is the shown text and column 0 the value, so "SELECT PK_FORM AS ID, CAPTION" shows the
// caption and hands back the key.
TOptions QueryOptions(zdb::TConnection& design, const QString& sql)
{
    TOptions options;
    zdb::TStatement query = design.Prepare(sql);
    while (query.Next())
        options.append({ query.Value(1).toString(), query.Value(0).toString() });
    return options;
}

QString ReadText(const QString& fileName)
{
    QFile file(fileName);
    // Throws with the file's name and the reason; the content is read as UTF-8.
    if (!file.open(QIODevice::ReadOnly))
        throw EZidoError(fileName + ": " + file.errorString());
    return QString::fromUtf8(file.readAll());
}

void WriteText(const QString& fileName, const QString& text)
{
    // QSaveFile replaces the target only on commit, so a failed open, a short write or a failed
    // commit throws and leaves the old file as it was.
    QSaveFile file(fileName);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EZidoError(fileName + ": " + file.errorString());
}

// The text after the first `start` (without regard to case) up to the next `end`; false
// when `start` is not there.
bool Between(const QString& text, const QString& start, const QString& end, QString& out)
{
    const qsizetype at = text.indexOf(start, 0, Qt::CaseInsensitive);
    if (at < 0)
        return false;
    const qsizetype from = at + start.size();
    const qsizetype stop = text.indexOf(end, from, Qt::CaseInsensitive);
    // When `end` is missing, `out` takes the rest of the text after `start`.
    out = text.mid(from, stop < 0 ? -1 : stop - from);
    return true;
}

} // namespace

// "<" as \x3C keeps a "</script>" inside a string from closing the page's script element, and
// U+2028 and U+2029 would end a string literal in older JavaScript. For example, a"b<c gives
// a\"b\x3Cc.
QString JsStringText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'"': out += QLatin1String("\\\""); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case 0x2028: out += QLatin1String("\\u2028"); break;
        case 0x2029: out += QLatin1String("\\u2029"); break;
        case u'<': out += QLatin1String("\\x3C"); break;
        default: out += c;
        }
    }
    return out;
}

TActionLists TActionPage::BuildLists(zdb::TConnection& design, const QList<TActionControl>& controls)
{
    // Sorting without regard to case puts every control list in alphabetical order.
    QList<TActionControl> sorted = controls;
    std::sort(sorted.begin(), sorted.end(), [](const TActionControl& a, const TActionControl& b) {
        return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
    });
    using T = TDesignFieldType;
    const auto list = [&](const std::function<bool(T)>& keep) {
        TOptions options;
        for (const TActionControl& control : sorted)
            if (keep(control.Type)) {
                // The leading "_" is dropped from both text and value, so "_Total" is offered as
                // Total.
                const QString name = control.Name.startsWith(u'_') ? control.Name.mid(1) : control.Name;
                options.append({ name, name });
            }
        return OptionList(options);
    };
    TActionLists lists;
    lists.Objects = list([](T) { return true; });
    lists.ObjEvents = list([](T t) { return t != T::Shape; });
    lists.ObjVals = list([](T t) { return (IsDataFieldType(t) && t != T::Image) || t == T::Label || t == T::Button; });
    lists.Images = list([](T t) { return t == T::Image || t == T::FixedImage; });
    // Each design list shows captions, ordered by caption, with the row's key as the value.
    lists.Forms = OptionList(QueryOptions(design, "SELECT PK_FORM AS ID, CAPTION FROM T_FORM ORDER BY 2 ASC"));
    lists.Views = OptionList(QueryOptions(design, "SELECT PK_VIEW AS ID, CAPTION FROM T_VIEW ORDER BY 2 ASC"));
    lists.Reports = OptionList(QueryOptions(design, "SELECT PK_REPORT AS ID, CAPTION FROM T_REPORT ORDER BY 2 ASC"));
    lists.QStats = OptionList(QueryOptions(design, "SELECT PK_QSTAT AS ID, CAPTION FROM T_QSTAT ORDER BY 2 ASC"));
    TOptions vars;
    // VARNAME is selected twice, so the name serves as both text and value.
    for (const auto& [unused, name] : QueryOptions(design, "SELECT VARNAME, VARNAME FROM T_GLOBAL_VAR"))
        vars.append({ name, name });
    lists.GlobalVars = OptionList(vars);

    QStringList tables;
    zdb::TStatement tableQuery = design.Prepare("SELECT TABLE_NAME FROM T_FORM ORDER BY 1 ASC");
    while (tableQuery.Next())
        tables << tableQuery.Value(0).toString();
    TOptions tableOptions;
    // The value is the table's index, which picks its group in TablesFields: the first table,
    // CLIENT, gives ["CLIENT","0"].
    for (int i = 0; i < tables.size(); ++i)
        tableOptions.append({ tables[i], QString::number(i) });
    lists.Tables = OptionList(tableOptions);
    QList<TOptions> groups(tables.size());
    zdb::TStatement fields = design.Prepare("SELECT TABLE_NAME, FIELD_NAME, FIELD_TYPE FROM T_FORM, T_FORM_FIELDS "
                                            "WHERE PK_FORM=FK_FORM ORDER BY 1,2 ASC");
    while (fields.Next()) {
        // Only data field types are offered as fields; any other field is skipped.
        if (!IsDataFieldType(FieldTypeFromValue(fields.Value(2).toInt())))
            continue;
        const QString table = fields.Value(0).toString(), field = fields.Value(1).toString();
        // indexOf takes the first table of that name, so if a name appears twice, all of its
        // fields go to the first group.
        const qsizetype at = tables.indexOf(table);
        if (at >= 0)
            groups[at].append({ field, table + '.' + field });
    }
    QStringList texts;
    for (const TOptions& group : groups)
        texts << '[' + (group.isEmpty() ? QString() : OptionList(group)) + ']';
    lists.TablesFields = texts.join(u',');
    return lists;
}

bool TActionPage::ReadProject(const QString& markup, QString& xml, QString& js)
{
    QString workspace, script;
    // The workspace marker already holds the <xml> opener and its end is </xml>, so the wrapper is
    // added back below.
    if (!Between(markup, QStringLiteral("<div id=\"zXML\" style=\"display:none\"><xml>"), QStringLiteral("</xml>"),
            workspace)
        || !Between(markup, QStringLiteral("<div id=\"zJS\" style=\"display:none\">"), QStringLiteral("</div>"),
            script))
        return false;
    // The page writes HTML: its one entity that XML does not know.
    workspace.replace(QLatin1String("&nbsp;"), QLatin1String("&#160;"));
    // An empty workspace gives an empty string, not "<xml></xml>".
    xml = workspace.isEmpty() ? QString() : "<xml>" + workspace + "</xml>";
    js = DecodeEscapes(script);
    return true;
}

QString TActionPage::DecodeEscapes(const QString& text)
{
    // Gives the digit's value, or -1 for a character that is not a hex digit.
    const auto hex = [](QChar c) {
        const char16_t u = c.unicode();
        return u >= '0' && u <= '9' ? u - '0'
            : u >= 'a' && u <= 'f'  ? u - 'a' + 10
            : u >= 'A' && u <= 'F'  ? u - 'A' + 10
                                    : -1;
    };
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A run of plain text up to the next "%" is copied at once as UTF-8.
        if (text[i] != u'%') {
            const qsizetype start = i;
            while (i + 1 < text.size() && text[i + 1] != u'%')
                ++i;
            bytes += QStringView(text).mid(start, i - start + 1).toUtf8();
            continue;
        }
        const int high = i + 1 < text.size() ? hex(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hex(text[i + 2]) : -1;
        // "%00" yields nothing. Example: "caf%C3%A9" gives the bytes c a f C3 A9, read as "café";
        // "%zz1" gives "1".
        if (high >= 0 && low >= 0 && (high || low))
            bytes += char(high * 16 + low);
        // The two characters after "%" are always skipped, even when invalid or past the end, so a
        // trailing "%4" disappears.
        i += 2;
    }
    return QString::fromUtf8(bytes);
}

QString TActionPage::Tag(const QString& tag, const TTagParams& params) const
{
    // The French text is used when the language file's base name is Français; every other language
    // gets the EN parameter.
    if (tag == QLatin1String("LANG"))
        return JsStringText(QFileInfo(LanguageFileName).completeBaseName() == QString::fromUtf8("Français")
                ? params.value("FR")
                : params.value("EN"));
    if (tag == QLatin1String("JSFILENAME"))
        return JsStringText(JsFileName);
    if (tag == QLatin1String("XML"))
        return JsStringText(Xml);
    // List tags are returned as they are, because OptionList has already escaped their strings.
    const std::pair<const char*, const QString*> lists[] = { { "OBJECTS", &Lists.Objects },
        { "OBJ_EVENTS", &Lists.ObjEvents }, { "OBJ_VALS", &Lists.ObjVals }, { "IMAGES", &Lists.Images },
        { "FORMS", &Lists.Forms }, { "VIEWS", &Lists.Views }, { "REPORTS", &Lists.Reports },
        { "QSTATS", &Lists.QStats }, { "GLOBAL_VARS", &Lists.GlobalVars }, { "TABLES", &Lists.Tables },
        { "TABLES_FIELDS", &Lists.TablesFields } };
    for (const auto& [name, text] : lists)
        if (tag == QLatin1String(name))
            return *text;
    // An unknown tag is replaced by nothing.
    return {};
}

QString TActionPage::Produce(const QString& folder)
{
    const TTagHandler handler = [this](const QString& tag, const TTagParams& params) { return Tag(tag, params); };
    const QDir dir(folder);
    // The script is produced first because the page template's JSFILENAME tag reads JsFileName,
    // which is set only after the script is written.
    const QString script = MakeTempFileName(folder, ".js");
    WriteText(script, ProducePage(ReadText(dir.filePath("zidoruvi.js")), handler));
    JsFileName = QFileInfo(script).fileName();
    const QString page = MakeTempFileName(folder, ".html");
    // If this throws, the script file stays written and JsFileName already names it.
    WriteText(page, ProducePage(ReadText(dir.filePath("index.htmpl")), handler));
    return page;
}

void ExtractActionPackage(const QString& package, const QString& folder)
{
    // An existing folder is taken as complete and not checked.
    if (QFileInfo::exists(folder))
        return;
    // The work folder sits beside the target with a random suffix. QTemporaryDir removes it when
    // it goes out of scope, also on an exception, unless it has been renamed away.
    QTemporaryDir fresh(QDir::cleanPath(folder) + "-XXXXXX");
    if (!fresh.isValid())
        throw EZidoError(fresh.errorString());
    TUResource resource;
    resource.SetFileName(package);
    resource.OutputFolder = fresh.path() + '/';
    // HTML, libs and langs go to the folder's root; media goes into its media subfolder.
    for (const char* type : { "HTML", "libs", "langs" })
        resource.ExtractType(type, true);
    resource.OutputFolder = fresh.path() + "/media/";
    resource.ExtractType("media", true);
    // Another editor may have finished first: its folder is as good as ours.
    if (!QDir().rename(fresh.path(), QDir::cleanPath(folder)) && !QFileInfo::exists(folder))
        throw EZidoError(Language.SectionText("frmAction", "msgActionsFolder") + ' ' + folder);
}
