#pragma once

#include <QByteArray>
#include <QFlags>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;

// A workbook written as a single-file web page that spreadsheet programs open (".xls").
namespace zxls {

using TColor = std::optional<quint32>; // 0xRRGGBB; none: not given

enum class TFontStyle { Bold = 1, Italic = 2, Underline = 4 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
enum class TBorder { Left = 1, Right = 2, Top = 4, Bottom = 8 };
Q_DECLARE_FLAGS(TBorders, TBorder)

class TCell {
public:
    const QString& Value() const { return fValue; }
    bool HtmlValue() const { return fHtml; }
    void SetValue(const QString& value); // written escaped
    void SetHtmlValue(const char* html); // written as it is: only the program's own text

    QString PictureFile;
    QString FontName;
    int FontSize = 0; // pixels; 0: not given
    TFontStyles FontStyle;
    bool WordWrap = true;
    TColor FontColor;
    TColor BackgroundColor;
    int NumberFormat = 0; // 1: text; else general
    int BorderStyle = 3;  // 1 dotted, 2 dashed, 4 double, else solid
    int BorderWidth = 1;
    TBorders Borders;
    int HorizontalAlignment = 0; // 1 left, 2 centre, 3 right, 4 justify
    int VerticalAlignment = 0;   // 1 bottom, 2 middle, 3 top

private:
    QString fValue;
    bool fHtml = false;
};

struct TColumn {
    int Width = 0;
};

struct TRow {
    int Height = 0;
};

struct TSheetOptions {
    bool ShowGridLines = false;
    bool FreezeFirstRow = false;
    bool AutoFilter = false;
};

class TSheet {
public:
    explicit TSheet(const QString& name) : Name(name) {}

    QString Name;
    TSheetOptions Options;

    TCell& GetCell(int column, int row); // the counts grow to include it
    TColumn& GetColumn(int column);
    TRow& GetRow(int row);
    int ColCount() const { return fColCount; }
    int RowCount() const { return fRowCount; }
    const TCell* FindCell(int column, int row) const;
    const TColumn* FindColumn(int column) const;
    const TRow* FindRow(int row) const;

private:
    std::map<std::pair<int, int>, TCell> fCells; // by (row, column)
    std::map<int, TColumn> fColumns;
    std::map<int, TRow> fRows;
    int fColCount = 0;
    int fRowCount = 0;
};

class TXLS {
public:
    TSheet& GetSheet(int index); // a missing sheet is made, named "Feuille" + (index + 1)
    int SheetCount() const { return int(fSheets.size()); }
    // Writes the file (".xls" added to a name without extension); on an error the file is
    // left as it was.
    void SaveToFile(const QString& fileName) const;

private:
    std::vector<std::unique_ptr<TSheet>> fSheets;
};

// The page written onto a device piece by piece, so that a sheet of any length goes out without
// being held: the archive's header, then a sheet row by row, then the pictures' parts and the
// file list. A sheet's classes are given before its rows, as the page lists them before its
// table; a cell names its class by its index there. A device that refuses a write raises
// "msgCannotWrite" with `fileName`.
class TPageWriter {
public:
    TPageWriter(QIODevice& out, const QString& fileName);

    void BeginSheet(const QString& name, const TSheetOptions& options, int colCount, const QStringList& styles);
    void BeginRow();
    // A cell: its value escaped, or as it is when `html`, then the picture of that part name.
    void Cell(int style, QStringView value, bool html = false, const QString& picturePart = QString());
    void EndRow();
    void EndSheet();
    // The pictures' parts (files and their part names) and the file list; all is on the device.
    void Finish(const QStringList& pictures = {}, const QStringList& parts = {});

private:
    enum class Trim { Both, End, None };
    void Add(QStringView line, Trim trim = Trim::Both); // the page's lines are trimmed
    void Add(const char* line);
    void PartHeader(const QString& location, const char* encoding, const QString& type);
    void Flush(qsizetype above);

    QIODevice& fOut;
    QString fFileName, fBase;
    QByteArray fBytes;
    TSheetOptions fOptions;
    QString fLastColumn;
    int fRow = 0, fColumn = 0;
};

// The declarations of a cell's class; `width` and `height` of its column and row where they
// apply (a first row's cell, a first column's cell), 0 for none.
QString CellStyle(const TCell& cell, int width = 0, int height = 0);

// Helpers of the writer.
QString PageFileName(const QString& fileName); // ".xls" added to a name without extension
[[noreturn]] void RaiseCannotWrite(const QString& fileName, const QString& reason); // "msgCannotWrite"
QString XLSEscape(const QString& text);
// XLSEscape's text appended to `bytes` (it is ASCII).
void AppendXLSEscaped(QByteArray& bytes, QStringView text);
QString ColorToHTML(quint32 color);
QString ColumnLetter(int column); // from 1: A, ..., Z, AA...

} // namespace zxls

Q_DECLARE_OPERATORS_FOR_FLAGS(zxls::TFontStyles)
Q_DECLARE_OPERATORS_FOR_FLAGS(zxls::TBorders)
