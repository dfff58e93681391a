/*
 * Writes a TXLS workbook as a MIME multipart/related web archive: an HTML part holding the sheet
 * as a table with one CSS class per distinct cell style, one base64 part per picture file, and a
 * filelist.xml part. TXLS and TSheet hold the cells in maps and only grow their counts, SaveToFile
 * checks and collects the pictures and gives each cell its class, and TPageWriter emits the parts
 * in a fixed order of calls: constructor, BeginSheet, BeginRow, Cell, EndRow for each row,
 * EndSheet, then Finish. Output builds up in a byte buffer that is written out whenever it passes
 * kFlushSize. The HTML and XML lines contain "=3D" because their parts are declared
 * quoted-printable, where "=3D" stands for "=".
 */
#include "UXLS.h"

#include "Cp1252.h"
#include "Errors.h"
#include "ULang.h"
#include "UBase64.h"

#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <charconv>

namespace zxls {

namespace {

// The multipart boundary; it opens every part header and, followed by "--", ends the archive.
const QString Boundary = QStringLiteral("----=_NextPart_01C7EE5B.3A5D0DC0");
// Buffered bytes are written once they exceed 1 MiB (1 << 20 bytes); Finish writes the rest.
constexpr qsizetype kFlushSize = 1 << 20;

// The class of a cell of the sheet, with its column's width in the first row and its row's
// height in the first column.
QString Declaration(const TSheet& sheet, int c, int r)
{
    // Only cells in row 0 carry their column's width and only cells in column 0 their row's
    // height; a width set for column 2 shows up only in the style of cell (2, 0).
    const TCell* cell = sheet.FindCell(c, r);
    const TColumn* column = r == 0 ? sheet.FindColumn(c) : nullptr;
    const TRow* row = c == 0 ? sheet.FindRow(r) : nullptr;
    // A missing cell is styled as a default TCell, so empty places also get a class.
    return CellStyle(cell ? *cell : TCell(), column ? column->Width : 0, row ? row->Height : 0);
}

// Part names of the pictures: the file's own name, numbered when an earlier picture has it.
QStringList PartNames(const QStringList& pictures)
{
    // "a.png", "d/a.png" and "A.PNG" give "a.png", "a_2.png" and "A_3.PNG": the check ignores
    // case, so "A_2.PNG" would clash with "a_2.png".
    QStringList names;
    for (const QString& picture : pictures) {
        const QFileInfo info(picture);
        QString name = info.fileName();
        // The number goes between the complete base name and the last suffix: "x.tar.gz" becomes
        // "x.tar_2.gz".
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
    // A plain value is escaped when it is written.
    fHtml = false;
}

void TCell::SetHtmlValue(const char* html)
{
    // An HTML value is written into the cell unescaped.
    fValue = QString::fromLatin1(html);
    fHtml = true;
}

TCell& TSheet::GetCell(int column, int row)
{
    // Reading a cell through this method extends the sheet's bounds even when nothing is set on
    // it: GetCell(3, 5) makes the sheet at least 4 columns by 6 rows.
    fColCount = std::max(fColCount, column + 1);
    fRowCount = std::max(fRowCount, row + 1);
    // The key puts the row first, so the map orders cells row by row.
    return fCells[{row, column}];
}

TColumn& TSheet::GetColumn(int column)
{
    // Touching cell (column, 0) makes the column count cover a column that has only a width.
    GetCell(column, 0);
    return fColumns[column];
}

TRow& TSheet::GetRow(int row)
{
    // Touching cell (0, row) makes the row count cover a row that has only a height.
    GetCell(0, row);
    return fRows[row];
}

// Unlike GetCell, never creates a cell or changes the counts.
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
    // Requesting index 2 of an empty workbook makes three slots and fills only slot 2; the others
    // stay null and SaveToFile skips them.
    if (index >= SheetCount())
        fSheets.resize(index + 1);
    // A new sheet's default name numbers from 1, so index 0 is named "Feuille1".
    if (!fSheets[index])
        fSheets[index] = std::make_unique<TSheet>(QStringLiteral("Feuille%1").arg(index + 1));
    return *fSheets[index];
}

// Letters and digits as they are, other characters by their code-page byte, and those the
// code page lacks by their Unicode number.
void AppendXLSEscaped(QByteArray& bytes, QStringView text)
{
    // Output is only ASCII letters, digits and "&#N;" references, so it holds no blanks and needs
    // no code-page conversion.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) {
            bytes += char(u);
            continue;
        }
        char32_t c = u;
        // A high surrogate followed by a low one is read as one code point and both units are
        // consumed; a lone surrogate becomes U+FFFD.
        if (QChar::isSurrogate(u)) {
            if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                c = QChar::surrogateToUcs4(u, text[++i].unicode());
            else
                c = QChar::ReplacementCharacter;
        }
        // A negative code means the character has no code-page byte, and its Unicode number is
        // written instead.
        const int code = Cp1252Code(c);
        char number[16];
        // 16 bytes hold any decimal quint32, which has at most 10 digits.
        const auto end = std::to_chars(number, number + sizeof number, code >= 0 ? quint32(code) : quint32(c)).ptr;
        bytes += "&#";
        bytes.append(number, end - number);
        bytes += ';';
    }
}

QString XLSEscape(const QString& text)
{
    QByteArray bytes;
    AppendXLSEscaped(bytes, text);
    return QString::fromLatin1(bytes);
}

QString ColorToHTML(quint32 color)
{
    // Keeps the low 24 bits as six upper-case hex digits: 0xff8000 becomes "#FF8000".
    return QStringLiteral("#%1").arg(color & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

QString ColumnLetter(int column)
{
    QString letters;
    // Bijective base 26 starting at 1: 1 is "A", 26 is "Z", 27 is "AA", 28 is "AB"; 0 gives an
    // empty string.
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar('A' + (n - 1) % 26));
    return letters;
}

QString PageFileName(const QString& fileName)
{
    // Only a name without a suffix gets ".xls": "out" becomes "out.xls", while "out.htm" is kept.
    return QFileInfo(fileName).suffix().isEmpty() ? fileName + QStringLiteral(".xls") : fileName;
}

void RaiseCannotWrite(const QString& fileName, const QString& reason)
{
    // The localised message template receives the file name and the reason as its two arguments.
    throw EZidoError(Language.SectionText("XLS", "msgCannotWrite").arg(fileName, reason));
}

// Builds the CSS declarations of one class; width and height appear only when positive, so cells
// with equal content styles share a class.
QString CellStyle(const TCell& x, int width, int height)
{
    QString s;
    if (width > 0)
        s += QStringLiteral("width:%1;").arg(width);
    if (height > 0)
        s += QStringLiteral("height:%1;").arg(height);
    // A width of 1 is written as ".5pt"; other widths are halved with integer division, so 3 gives
    // "1pt" and 4 gives "2pt".
    const QString borderWidth = x.BorderWidth == 1 ? QStringLiteral(".5pt") : QStringLiteral("%1pt").arg(x.BorderWidth / 2);
    // 1 dotted, 2 dashed, 4 double; any other value, 3 and 0 included, is solid.
    const char* style = x.BorderStyle == 1 ? "dotted" : x.BorderStyle == 2 ? "dashed" : x.BorderStyle == 4 ? "double" : "solid";
    const std::pair<TBorder, const char*> borders[] = {
        {TBorder::Left, "left"}, {TBorder::Right, "right"}, {TBorder::Top, "top"}, {TBorder::Bottom, "bottom"}};
    // The same width and style apply to every side whose flag is set.
    for (const auto& [border, name] : borders)
        if (x.Borders.testFlag(border))
            s += QStringLiteral("border-%1:%2 %3 windowtext;").arg(QLatin1String(name), borderWidth, QLatin1String(style));
    // Added to every class, with or without borders.
    s += QStringLiteral("border-color: #A0A0A0;");
    // Index 0 is left empty so that 0 and out-of-range values add no alignment.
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
    // Cells that don't wrap words are marked nowrap.
    if (!x.WordWrap)
        s += QStringLiteral("white-space:nowrap;");
    if (x.FontColor)
        s += QStringLiteral("color: ") + ColorToHTML(*x.FontColor) + ';';
    if (x.BackgroundColor)
        s += QStringLiteral("background-color: ") + ColorToHTML(*x.BackgroundColor) + ';';
    // Number format 1 sets the "@" text format, so the value is kept as text.
    if (x.NumberFormat == 1)
        s += QStringLiteral("mso-number-format:\\@;");
    return s;
}

// Refuses more than one sheet, checks every picture before the target is opened, then writes all
// the bytes through a QSaveFile, so a failure leaves any existing file untouched.
void TXLS::SaveToFile(const QString& fileName) const
{
    if (SheetCount() > 1)
        throw EZidoError(Language.SectionText("XLS", "msgMultiSheet"));
    const QString target = PageFileName(fileName);
    // Pictures are gathered in row-major order of first use, each path once, so their part names
    // and parts follow that order.
    QStringList pictures;
    for (const auto& sheet : fSheets)
        for (int r = 0; sheet && r < sheet->RowCount(); ++r)
            for (int c = 0; c < sheet->ColCount(); ++c)
                if (const TCell* cell = sheet->FindCell(c, r); cell && !cell->PictureFile.isEmpty()
                    && !pictures.contains(cell->PictureFile)) {
                    // A missing picture stops the save before anything is written.
                    if (!QFileInfo(cell->PictureFile).isFile())
                        throw EZidoError(Language.SectionText("XLS", "msgFileMissing").arg(cell->PictureFile));
                    pictures << cell->PictureFile;
                }
    const QStringList parts = PartNames(pictures);
    // Without a commit the QSaveFile discards what was written, so an exception thrown below
    // leaves the target as it was.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        RaiseCannotWrite(target, file.errorString());
    TPageWriter page(file, target);
    for (const auto& sheetPtr : fSheets) {
        if (!sheetPtr)
            continue;
        const TSheet& sheet = *sheetPtr;
        // the classes in the order of their first cells
        QStringList styles;
        // Maps each declaration to its class index, so equal declarations share one class.
        QHash<QString, int> indexes;
        std::vector<int> classes;
        // This pass and the writing loop below must visit cells in the same row-major order,
        // because classes is consumed by position.
        for (int r = 0; r < sheet.RowCount(); ++r)
            for (int c = 0; c < sheet.ColCount(); ++c) {
                const QString style = Declaration(sheet, c, r);
                auto at = indexes.constFind(style);
                if (at == indexes.cend()) {
                    at = indexes.insert(style, int(styles.size()));
                    styles << style;
                }
                classes.push_back(*at);
            }
        // Every class is declared in the head before any cell refers to it.
        page.BeginSheet(sheet.Name, sheet.Options, sheet.ColCount(), styles);
        auto cellClass = classes.cbegin();
        for (int r = 0; r < sheet.RowCount(); ++r) {
            page.BeginRow();
            for (int c = 0; c < sheet.ColCount(); ++c) {
                const TCell* cell = sheet.FindCell(c, r);
                if (!cell) {
                    // An empty place still gets a table cell, keeping the columns aligned.
                    page.Cell(*cellClass++, {});
                    continue;
                }
                // A picture cell's part name is found through the path's position in pictures,
                // which matches its entry in parts.
                page.Cell(*cellClass++, cell->Value(), cell->HtmlValue(),
                    cell->PictureFile.isEmpty() ? QString() : parts[pictures.indexOf(cell->PictureFile)]);
            }
            page.EndRow();
        }
        page.EndSheet();
    }
    // Finish writes the picture parts after the sheet.
    page.Finish(pictures, parts);
    if (!file.commit())
        RaiseCannotWrite(target, file.errorString());
}

// The base name of the target names the HTML part and the picture folder, so "out.xls" gives
// "out.htm" and "out_files/".
TPageWriter::TPageWriter(QIODevice& out, const QString& fileName)
    : fOut(out), fFileName(fileName), fBase(QFileInfo(fileName).completeBaseName())
{
    // Room for a full buffer plus the lines added past the threshold before a flush.
    fBytes.reserve(2 * kFlushSize);
    Add("MIME-Version: 1.0");
    Add("X-Document-Type: Sheet");
    Add(QStringLiteral("Content-Type: multipart/related; boundary=\"") + Boundary + '"');
    Add("");
    // The MIME preamble, shown only by readers that don't handle multipart messages.
    Add(QStringLiteral("Ce document est une page Web \u00e0 fichier unique, ou fichier archive Web.Si ce message est "
                       "affich\u00e9, votre navigateur ou votre \u00e9diteur ne prend pas en charge les fichiers "
                       "archives Web.  T\u00e9l\u00e9chargez un navigateur qui prend en charge les archives Web, par "
                       "exemple Microsoft Internet Explorer."));
    Add("");
}

// Every part begins with the boundary, its location, encoding and type, then an empty line before
// its body.
void TPageWriter::PartHeader(const QString& location, const char* encoding, const QString& type)
{
    Add(QStringLiteral("--") + Boundary);
    Add(QStringLiteral("Content-Location: file:///C:/2D646271/") + location);
    Add(QStringLiteral("Content-Transfer-Encoding: ") + QLatin1String(encoding));
    Add(QStringLiteral("Content-Type: ") + type);
    Add("");
}

void TPageWriter::BeginSheet(const QString& name, const TSheetOptions& options, int colCount, const QStringList& styles)
{
    fOptions = options;
    // The last column's letter bounds the autofilter range: 3 columns give "C".
    fLastColumn = ColumnLetter(colCount);
    fRow = 0;
    // The HTML part is declared in windows-1252, the code page AppendCp1252 writes.
    PartHeader(fBase + QStringLiteral(".htm"), "quoted-printable", QStringLiteral("text/html; charset=\"windows-1252\""));
    for (const char* line : {"<html xmlns:v=3D\"urn:schemas-microsoft-com:vml\"",
             "xmlns:o=3D\"urn:schemas-microsoft-com:office:office\"", "xmlns:x=3D\"urn:schemas-microsoft-com:office:excel\"",
             "xmlns=3D\"http://www.w3.org/TR/REC-html40\">", "<head>", "<style>"})
        Add(line);
    // Each class is named ".x" and its index, the number Cell writes into class=x.
    for (int i = 0; i < styles.size(); ++i)
        Add(QStringLiteral(".x%1 {%2}").arg(i).arg(styles[i]), Trim::None);
    Add("</style>");
    // The style block is closed by this empty line before the XML workbook settings follow.
    Add(""); // the style block is one item ending in a line break
    for (const char* line : {"<!--[if gte mso 9]><xml>", "<x:ExcelWorkbook>", "<x:ExcelWorksheets>", "<x:ExcelWorksheet>"})
        Add(line);
    Add(QStringLiteral("<x:Name>") + XLSEscape(name) + QStringLiteral("</x:Name>"));
    for (const char* line : {"<x:WorksheetOptions>", "<x:DefaultColWidth>10</x:DefaultColWidth>", "<x:Selected/>"})
        Add(line);
    // Grid lines are turned off only when the options ask for it.
    if (!options.ShowGridLines)
        Add("<x:DoNotDisplayGridlines/>");
    // These pane settings split the sheet below the first row.
    if (options.FreezeFirstRow)
        for (const char* line : {"<x:FreezePanes/>", "<x:SplitHorizontal>1</x:SplitHorizontal>",
                 "<x:TopRowBottomPane>3</x:TopRowBottomPane>", "<x:ActivePane>2</x:ActivePane>", "<x:Panes>",
                 "<x:Pane>", "<x:Number>3</x:Number>", "</x:Pane>", "<x:Pane>", "<x:Number>2</x:Number>",
                 "</x:Pane>", "</x:Panes>"})
            Add(line);
    for (const char* line : {"<x:ProtectContents>False</x:ProtectContents>", "<x:ProtectObjects>False</x:ProtectObjects>",
             "<x:ProtectScenarios>False</x:ProtectScenarios>", "</x:WorksheetOptions>", "</x:ExcelWorksheet>",
             "</x:ExcelWorksheets>", "<x:ProtectStructure>False</x:ProtectStructure>",
             "<x:ProtectWindows>False</x:ProtectWindows>", "</x:ExcelWorkbook>"})
        Add(line);
    // The hidden _FilterDatabase name gives the filter range as row 1 from column A to the last
    // column.
    if (options.AutoFilter) {
        for (const char* line : {"<x:ExcelName>", "<x:Name>_FilterDatabase</x:Name>", "<x:Hidden/>", "<x:SheetIndex>1</x:SheetIndex>"})
            Add(line);
        Add(QStringLiteral("<x:Formula>=3D!$A$1:$") + fLastColumn + QStringLiteral("$1</x:Formula>"));
        Add("</x:ExcelName>");
    }
    for (const char* line : {"</xml><![endif]-->", "</head>", "<body>", "<table>"})
        Add(line);
}

void TPageWriter::BeginRow()
{
    Add("<tr>");
    // Cell counts columns from 0 in each row to place the autofilter range on the first cell.
    fColumn = 0;
}

// Writes one table cell; plain text is escaped straight into the buffer, while HTML or picture
// cells go through Add for code-page conversion.
void TPageWriter::Cell(int style, QStringView value, bool html, const QString& picturePart)
{
    QByteArray& line = fBytes;
    // The class reference matches the ".x" index declared in BeginSheet.
    line += "<td class=3Dx";
    char number[16];
    line.append(number, std::to_chars(number, number + sizeof number, style).ptr - number);
    // Only cells of the first row carry filter attributes; the first of them also carries the
    // range.
    if (fRow == 0 && fOptions.AutoFilter) {
        if (fColumn == 0)
            line += " x:autofilterrange=3D\"$A$1:$" + fLastColumn.toLatin1() + "$1\" ";
        line += " x:autofilter=3D\"all\" ";
    }
    line += '>';
    ++fColumn;
    // HTML is written as given; plain text is escaped and followed by the picture's img tag.
    if (html || !picturePart.isEmpty()) {
        QString rest = html ? value.toString() : XLSEscape(value.toString());
        if (!picturePart.isEmpty())
            rest += QStringLiteral("<img src=3D\"") + fBase + QStringLiteral("_files/") + picturePart + QStringLiteral("\">");
        Add(rest, Trim::End); // the line's start is its tag
        return;
    }
    AppendXLSEscaped(line, value); // ASCII, without blanks
    line += "\r\n";
    // A plain cell adds its bytes directly, so it checks the flush threshold itself.
    Flush(kFlushSize);
}

void TPageWriter::EndRow()
{
    Add("</tr>");
    // Rows are counted so that only row 0 gets the autofilter attributes.
    ++fRow;
}

void TPageWriter::EndSheet()
{
    // The trailing empty line ends the HTML part before the next boundary.
    for (const char* line : {"</table>", "</body>", "</html>", ""})
        Add(line);
}

// Writes a base64 part for each picture, in the order of pictures and parts, then the file list
// and the closing boundary; it must be called once, last.
void TPageWriter::Finish(const QStringList& pictures, const QStringList& parts)
{
    for (int i = 0; i < pictures.size(); ++i) {
        // The image type is taken from the file's suffix, so "a.png" gives "image/png".
        PartHeader(fBase + QStringLiteral("_files/") + parts[i], "base64",
            QStringLiteral("image/") + QFileInfo(pictures[i]).suffix());
        const QByteArray coded = Base64EncodeFile(pictures[i]);
        // The base64 text is split into lines of at most 80 characters.
        for (qsizetype at = 0; at < coded.size(); at += 80)
            Add(QString::fromLatin1(coded.mid(at, 80)));
        Add("");
    }
    PartHeader(fBase + QStringLiteral("_files/filelist.xml"), "quoted-printable", QStringLiteral("text/xml; charset=\"utf-8\""));
    Add("<xml xmlns:o=3D\"urn:schemas-microsoft-com:office:office\">");
    // The list refers to the HTML part one level up and to each picture part beside it.
    Add(QStringLiteral("<o:MainFile HRef=3D\"../") + fBase + QStringLiteral(".htm\"/>"));
    for (const QString& part : parts)
        Add(QStringLiteral("<o:File HRef=3D\"") + part + QStringLiteral("\"/>"));
    Add("<o:File HRef=3D\"filelist.xml\"/>");
    Add("</xml>");
    // A boundary followed by "--" ends the multipart document.
    Add(QStringLiteral("--") + Boundary + QStringLiteral("--"));
    // A threshold of 0 writes whatever is left in the buffer.
    Flush(0);
}

void TPageWriter::Add(QStringView line, Trim trim)
{
    // Both ends are trimmed, only the end, or neither, as the caller asks.
    if (trim == Trim::Both)
        line = line.trimmed();
    else if (trim == Trim::End)
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
    // Text is converted to windows-1252 bytes, matching the charset declared for the parts.
    AppendCp1252(fBytes, line);
    fBytes += "\r\n";
    Flush(kFlushSize);
}

void TPageWriter::Add(const char* line)
{
    // Copied without conversion or trimming.
    fBytes += line; // ASCII, without blanks at its ends
    fBytes += "\r\n";
    Flush(kFlushSize);
}

void TPageWriter::Flush(qsizetype above)
{
    // Below or at the threshold nothing is written.
    if (fBytes.size() <= above)
        return;
    // A short write raises the localised cannot-write error for the target name.
    if (fOut.write(fBytes) != fBytes.size())
        RaiseCannotWrite(fFileName, fOut.errorString());
    fBytes.truncate(0); // keeps its room
}

} // namespace zxls
