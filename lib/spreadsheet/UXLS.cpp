#include "UXLS.h"

#include "Cp1252.h"
#include "Errors.h"
#include "ULang.h"
#include "UBase64.h"

#include <QFileInfo>
#include <QSaveFile>

namespace zxls {

namespace {

const QString Boundary = QStringLiteral("----=_NextPart_01C7EE5B.3A5D0DC0");

QString Declaration(const TSheet& sheet, int c, int r)
{
    const TCell* cell = sheet.FindCell(c, r);
    const TCell plain;
    const TCell& x = cell ? *cell : plain;
    QString s;
    if (const TColumn* column = sheet.FindColumn(c); r == 0 && column && column->Width > 0)
        s += QStringLiteral("width:%1;").arg(column->Width);
    if (const TRow* row = sheet.FindRow(r); c == 0 && row && row->Height > 0)
        s += QStringLiteral("height:%1;").arg(row->Height);
    const QString width = x.BorderWidth == 1 ? QStringLiteral(".5pt") : QStringLiteral("%1pt").arg(x.BorderWidth / 2);
    const char* style = x.BorderStyle == 1 ? "dotted" : x.BorderStyle == 2 ? "dashed" : x.BorderStyle == 4 ? "double" : "solid";
    const std::pair<TBorder, const char*> borders[] = {
        {TBorder::Left, "left"}, {TBorder::Right, "right"}, {TBorder::Top, "top"}, {TBorder::Bottom, "bottom"}};
    for (const auto& [border, name] : borders)
        if (x.Borders.testFlag(border))
            s += QStringLiteral("border-%1:%2 %3 windowtext;").arg(QLatin1String(name), width, QLatin1String(style));
    s += QStringLiteral("border-color: #A0A0A0;");
    const char* horizontal[] = {nullptr, "left", "center", "right", "justify"};
    if (x.HorizontalAlignment >= 1 && x.HorizontalAlignment <= 4)
        s += QStringLiteral("text-align:%1;").arg(QLatin1String(horizontal[x.HorizontalAlignment]));
    const char* vertical[] = {nullptr, "bottom", "middle", "top"};
    if (x.VerticalAlignment >= 1 && x.VerticalAlignment <= 3)
        s += QStringLiteral("vertical-align:%1;").arg(QLatin1String(vertical[x.VerticalAlignment]));
    if (!x.FontName.isEmpty())
        s += QStringLiteral("font-family:") + x.FontName + ';';
    if (x.FontSize != 0)
        s += QStringLiteral("font-size:%1px;").arg(x.FontSize);
    if (x.FontStyle.testFlag(TFontStyle::Bold))
        s += QStringLiteral("font-weight: bold;");
    if (x.FontStyle.testFlag(TFontStyle::Italic))
        s += QStringLiteral("font-style: italic;");
    if (x.FontStyle.testFlag(TFontStyle::Underline))
        s += QStringLiteral("text-decoration: underline;");
    if (!x.WordWrap)
        s += QStringLiteral("white-space:nowrap;");
    if (x.FontColor)
        s += QStringLiteral("color: ") + ColorToHTML(*x.FontColor) + ';';
    if (x.BackgroundColor)
        s += QStringLiteral("background-color: ") + ColorToHTML(*x.BackgroundColor) + ';';
    if (x.NumberFormat == 1)
        s += QStringLiteral("mso-number-format:\\@;");
    return s;
}

void AddPartHeader(QStringList& lines, const QString& location, const QString& encoding, const QString& type)
{
    lines << QStringLiteral("--") + Boundary << QStringLiteral("Content-Location: file:///C:/2D646271/") + location
          << QStringLiteral("Content-Transfer-Encoding: ") + encoding << QStringLiteral("Content-Type: ") + type
          << QString();
}

// Part names of the pictures: the file's own name, numbered when an earlier picture has it.
QStringList PartNames(const QStringList& pictures)
{
    QStringList names;
    for (const QString& picture : pictures) {
        const QFileInfo info(picture);
        QString name = info.fileName();
        for (int n = 2; names.contains(name, Qt::CaseInsensitive); ++n)
            name = info.completeBaseName() + QStringLiteral("_%1").arg(n)
                + (info.suffix().isEmpty() ? QString() : '.' + info.suffix());
        names << name;
    }
    return names;
}

} // namespace

void TCell::SetValue(const QString& value)
{
    fValue = value;
    fHtml = false;
}

void TCell::SetHtmlValue(const char* html)
{
    fValue = QString::fromLatin1(html);
    fHtml = true;
}

TCell& TSheet::GetCell(int column, int row)
{
    fColCount = std::max(fColCount, column + 1);
    fRowCount = std::max(fRowCount, row + 1);
    return fCells[{row, column}];
}

TColumn& TSheet::GetColumn(int column)
{
    GetCell(column, 0);
    return fColumns[column];
}

TRow& TSheet::GetRow(int row)
{
    GetCell(0, row);
    return fRows[row];
}

const TCell* TSheet::FindCell(int column, int row) const
{
    const auto it = fCells.find({row, column});
    return it == fCells.end() ? nullptr : &it->second;
}

const TColumn* TSheet::FindColumn(int column) const
{
    const auto it = fColumns.find(column);
    return it == fColumns.end() ? nullptr : &it->second;
}

const TRow* TSheet::FindRow(int row) const
{
    const auto it = fRows.find(row);
    return it == fRows.end() ? nullptr : &it->second;
}

TSheet& TXLS::GetSheet(int index)
{
    if (index >= SheetCount())
        fSheets.resize(index + 1);
    if (!fSheets[index])
        fSheets[index] = std::make_unique<TSheet>(QStringLiteral("Feuille%1").arg(index + 1));
    return *fSheets[index];
}

// Letters and digits as they are, other characters by their code-page byte, and those the
// code page lacks by their Unicode number.
QString XLSEscape(const QString& text)
{
    QString out;
    for (const char32_t c : text.toUcs4()) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            out += QChar(c);
            continue;
        }
        const int code = Cp1252Code(c);
        out += QStringLiteral("&#%1;").arg(code >= 0 ? qint64(code) : qint64(c));
    }
    return out;
}

QString ColorToHTML(quint32 color)
{
    return QStringLiteral("#%1").arg(color & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

QString ColumnLetter(int column)
{
    QString letters;
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar('A' + (n - 1) % 26));
    return letters;
}

void TXLS::SaveToFile(const QString& fileName) const
{
    if (SheetCount() > 1)
        throw EZidoError(Language.SectionText("XLS", "msgMultiSheet"));
    QString target = fileName;
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".xls");
    QStringList pictures;
    for (const auto& sheet : fSheets)
        for (int r = 0; sheet && r < sheet->RowCount(); ++r)
            for (int c = 0; c < sheet->ColCount(); ++c)
                if (const TCell* cell = sheet->FindCell(c, r); cell && !cell->PictureFile.isEmpty()
                    && !pictures.contains(cell->PictureFile)) {
                    if (!QFileInfo(cell->PictureFile).isFile())
                        throw EZidoError(Language.SectionText("XLS", "msgFileMissing").arg(cell->PictureFile));
                    pictures << cell->PictureFile;
                }
    const QStringList lines = Lines(QFileInfo(target).completeBaseName(), pictures, PartNames(pictures));
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        throw EZidoError(Language.SectionText("XLS", "msgCannotWrite").arg(target, file.errorString()));
    file.write(StringToCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    if (!file.commit())
        throw EZidoError(Language.SectionText("XLS", "msgCannotWrite").arg(target, file.errorString()));
}

QStringList TXLS::Lines(const QString& base, const QStringList& pictures, const QStringList& parts) const
{
    QStringList out;
    const auto add = [&out](const QString& line) { out << line.trimmed(); };
    add(QStringLiteral("MIME-Version: 1.0"));
    add(QStringLiteral("X-Document-Type: Sheet"));
    add(QStringLiteral("Content-Type: multipart/related; boundary=\"") + Boundary + '"');
    add(QString());
    add(QStringLiteral("Ce document est une page Web \u00e0 fichier unique, ou fichier archive Web.Si ce message est "
                       "affich\u00e9, votre navigateur ou votre \u00e9diteur ne prend pas en charge les fichiers "
                       "archives Web.  T\u00e9l\u00e9chargez un navigateur qui prend en charge les archives Web, par "
                       "exemple Microsoft Internet Explorer."));
    add(QString());
    for (const auto& sheetPtr : fSheets) {
        if (!sheetPtr)
            continue;
        const TSheet& sheet = *sheetPtr;
        AddPartHeader(out, base + QStringLiteral(".htm"), QStringLiteral("quoted-printable"),
            QStringLiteral("text/html; charset=\"windows-1252\""));
        add(QStringLiteral("<html xmlns:v=3D\"urn:schemas-microsoft-com:vml\""));
        add(QStringLiteral("xmlns:o=3D\"urn:schemas-microsoft-com:office:office\""));
        add(QStringLiteral("xmlns:x=3D\"urn:schemas-microsoft-com:office:excel\""));
        add(QStringLiteral("xmlns=3D\"http://www.w3.org/TR/REC-html40\">"));
        add(QStringLiteral("<head>"));
        const int styleAt = int(out.size());
        for (const char* line : {"<!--[if gte mso 9]><xml>", "<x:ExcelWorkbook>", "<x:ExcelWorksheets>", "<x:ExcelWorksheet>"})
            add(QLatin1String(line));
        add(QStringLiteral("<x:Name>") + XLSEscape(sheet.Name) + QStringLiteral("</x:Name>"));
        for (const char* line : {"<x:WorksheetOptions>", "<x:DefaultColWidth>10</x:DefaultColWidth>", "<x:Selected/>"})
            add(QLatin1String(line));
        if (!sheet.Options.ShowGridLines)
            add(QStringLiteral("<x:DoNotDisplayGridlines/>"));
        if (sheet.Options.FreezeFirstRow)
            for (const char* line : {"<x:FreezePanes/>", "<x:SplitHorizontal>1</x:SplitHorizontal>",
                     "<x:TopRowBottomPane>3</x:TopRowBottomPane>", "<x:ActivePane>2</x:ActivePane>", "<x:Panes>",
                     "<x:Pane>", "<x:Number>3</x:Number>", "</x:Pane>", "<x:Pane>", "<x:Number>2</x:Number>",
                     "</x:Pane>", "</x:Panes>"})
                add(QLatin1String(line));
        for (const char* line : {"<x:ProtectContents>False</x:ProtectContents>", "<x:ProtectObjects>False</x:ProtectObjects>",
                 "<x:ProtectScenarios>False</x:ProtectScenarios>", "</x:WorksheetOptions>", "</x:ExcelWorksheet>",
                 "</x:ExcelWorksheets>", "<x:ProtectStructure>False</x:ProtectStructure>",
                 "<x:ProtectWindows>False</x:ProtectWindows>", "</x:ExcelWorkbook>"})
            add(QLatin1String(line));
        const QString lastColumn = ColumnLetter(sheet.ColCount());
        if (sheet.Options.AutoFilter) {
            for (const char* line : {"<x:ExcelName>", "<x:Name>_FilterDatabase</x:Name>", "<x:Hidden/>", "<x:SheetIndex>1</x:SheetIndex>"})
                add(QLatin1String(line));
            add(QStringLiteral("<x:Formula>=3D!$A$1:$") + lastColumn + QStringLiteral("$1</x:Formula>"));
            add(QStringLiteral("</x:ExcelName>"));
        }
        add(QStringLiteral("</xml><![endif]-->"));
        add(QStringLiteral("</head>"));
        add(QStringLiteral("<body>"));
        add(QStringLiteral("<table>"));
        QStringList styles;
        for (int r = 0; r < sheet.RowCount(); ++r) {
            add(QStringLiteral("<tr>"));
            for (int c = 0; c < sheet.ColCount(); ++c) {
                const QString style = Declaration(sheet, c, r);
                int index = int(styles.indexOf(style));
                if (index < 0) {
                    index = int(styles.size());
                    styles << style;
                }
                QString line = QStringLiteral("<td class=3Dx%1").arg(index);
                if (r == 0 && sheet.Options.AutoFilter) {
                    if (c == 0)
                        line += QStringLiteral(" x:autofilterrange=3D\"$A$1:$") + lastColumn + QStringLiteral("$1\" ");
                    line += QStringLiteral(" x:autofilter=3D\"all\" ");
                }
                const TCell* cell = sheet.FindCell(c, r);
                line += '>';
                if (cell) {
                    line += cell->HtmlValue() ? cell->Value() : XLSEscape(cell->Value());
                    if (!cell->PictureFile.isEmpty())
                        line += QStringLiteral("<img src=3D\"") + base + QStringLiteral("_files/")
                            + parts[pictures.indexOf(cell->PictureFile)] + QStringLiteral("\">");
                }
                add(line);
            }
            add(QStringLiteral("</tr>"));
        }
        add(QStringLiteral("</table>"));
        add(QStringLiteral("</body>"));
        add(QStringLiteral("</html>"));
        add(QString());
        QStringList block {QStringLiteral("<style>")};
        for (int i = 0; i < styles.size(); ++i)
            block << QStringLiteral(".x%1 {%2}").arg(i).arg(styles[i]);
        block << QStringLiteral("</style>");
        out.insert(styleAt, block.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }
    for (int i = 0; i < pictures.size(); ++i) {
        AddPartHeader(out, base + QStringLiteral("_files/") + parts[i], QStringLiteral("base64"),
            QStringLiteral("image/") + QFileInfo(pictures[i]).suffix());
        const QString coded = QString::fromLatin1(Base64EncodeFile(pictures[i]));
        for (int at = 0; at < coded.size(); at += 80)
            add(coded.mid(at, 80));
        add(QString());
    }
    AddPartHeader(out, base + QStringLiteral("_files/filelist.xml"), QStringLiteral("quoted-printable"),
        QStringLiteral("text/xml; charset=\"utf-8\""));
    add(QStringLiteral("<xml xmlns:o=3D\"urn:schemas-microsoft-com:office:office\">"));
    add(QStringLiteral("<o:MainFile HRef=3D\"../") + base + QStringLiteral(".htm\"/>"));
    for (const QString& part : parts)
        add(QStringLiteral("<o:File HRef=3D\"") + part + QStringLiteral("\"/>"));
    add(QStringLiteral("<o:File HRef=3D\"filelist.xml\"/>"));
    add(QStringLiteral("</xml>"));
    add(QStringLiteral("--") + Boundary + QStringLiteral("--"));
    return out;
}

} // namespace zxls
