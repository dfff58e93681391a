/*
 * Converts RTF bytes into a small HTML page of paragraphs, formatted spans and PNG pictures.
 * TRtfReader reads the bytes once, keeping a stack of group states that each "{" copies and each
 * "}" drops. Control words change the current state or emit text. Text opens a paragraph and a
 * span for the current format only when they are needed, while Markup places line breaks and
 * pictures outside spans. Colour table entries and picture data are gathered in fields and used
 * when a span opens or a picture group closes.
 */
#include "URtfHtml.h"

#include "Cp1252.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

namespace {

// Where a group's characters go: shown text, nowhere, colour table entries, or the hex data of a
// picture.
enum class TDestination { Text, Skip, ColorTable, Picture };

struct TCharFormat {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int HalfPoints = 0; // 0: the reader's default size
    int Color = 0; // index in the colour table, 0: automatic
    bool operator==(const TCharFormat&) const = default;
};

// Each nested group starts as a copy of this state, so a "}" restores the outer group's format,
// alignment and destination.
struct TGroupState {
    TDestination Destination = TDestination::Text;
    TCharFormat Format;
    QString Align; // empty: left
    int FallbackLength = 1; // \ucN
};

// Groups nested deeper than this are read flat: they take the state of the deepest group kept.
constexpr qsizetype kMaxDepth = 1000;

// Destinations whose text is not part of the document.
const QSet<QByteArray> kSkippedDestinations = {
    "fonttbl", "stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer", "footerl",
    "footerr", "footerf", "footnote", "fldinst", "nonshppict", "object", "objdata", "listtable",
    "listoverridetable", "revtbl", "rsidtbl", "pntext", "pntxta", "pntxtb", "xe", "tc", "filetbl",
    "themedata", "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "generator",
    "mmathPr", "pgdsctbl", "userprops", "txe", "annotation", "atnid", "atnauthor", "bkmkstart",
    "bkmkend",
};

// Destinations of a "{\*\word" group that are read rather than skipped.
const QSet<QByteArray> kKnownStarDestinations = { "shppict" };

// Control words that stand for one character; it goes through Text like any other character.
struct TSymbol {
    const char* Word;
    char16_t Char;
};
const TSymbol kSymbols[] = {
    { "emdash", u'\u2014' }, { "endash", u'\u2013' }, { "lquote", u'\u2018' }, { "rquote", u'\u2019' },
    { "ldblquote", u'\u201C' }, { "rdblquote", u'\u201D' }, { "bullet", u'\u2022' },
    { "emspace", u'\u2003' }, { "enspace", u'\u2002' }, { "tab", u'\t' },
};

// Escapes text for HTML content or a double-quoted attribute. No-break spaces and tabs become
// entities, and control characters other than the line feed are dropped.
QString Escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case 0xA0: out += QLatin1String("&nbsp;"); break;
        case '\t': out += QLatin1String("&emsp;"); break;
        default:
            if (c.unicode() >= 0x20 || c == u'\n')
                out += c;
        }
    }
    return out;
}

// Returns -1 for a byte that is not a hex digit; callers treat that as no digit.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class TRtfReader {
public:
    TRtfReader(const QByteArray& rtf, const TRtfImageSource& source)
        : fData(rtf)
        , fSource(source)
    {
    }

    QString Html()
    {
        // Read stops at the end of the data or at the brace closing the document group.
        // EndParagraph(false) then closes a paragraph still open without adding an empty one.
        Read();
        EndParagraph(false);
        return QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
                              "</head><body>")
            + fBody + QStringLiteral("</body></html>");
    }

private:
    // Held by reference, so the reader must not outlive the bytes and image source given to its
    // constructor; RtfToHtml keeps them alive for the whole call.
    const QByteArray& fData;
    const TRtfImageSource& fSource;
    qsizetype fPos = 0;
    // Starts with one state for input outside any group, and the stack is never popped below it.
    QList<TGroupState> fStack { TGroupState {} };
    qsizetype fFlatDepth = 0; // groups open beyond kMaxDepth
    QString fBody;
    bool fParagraphOpen = false;
    // The format of the open <span>, empty when none is open. Comparing it with the current format
    // decides when a new span starts.
    std::optional<TCharFormat> fOpenRun;
    int fFallbackToSkip = 0;
    // An entry that had no red, green or blue word before its ";" is automatic and stored as
    // nullopt.
    QList<std::optional<QString>> fColors; // "#rrggbb" or automatic
    int fRed = 0, fGreen = 0, fBlue = 0;
    // Whether any colour word has been seen since the last ";".
    bool fColorSet = false;
    // Set by \*. The next control word of the group decides whether the group is skipped, and any
    // brace clears the flag.
    bool fStarPending = false;
    // The picture being read.
    TRtfPicture fPicture;
    bool fPicturePng = false;
    int fPicW = 0, fPicH = 0, fGoalW = 0, fGoalH = 0, fScaleX = 100, fScaleY = 100;
    // The high hex digit of a picture byte, waiting for its low digit; -1 when none is waiting.
    int fNibble = -1;
    int fPictureCount = 0;

    TGroupState& State() { return fStack.last(); }

    void Read()
    {
        while (fPos < fData.size()) {
            const char c = fData[fPos++];
            if (c == '{') {
                // Beyond kMaxDepth no state is pushed. fFlatDepth counts those braces so that
                // their "}" does not pop a kept state.
                if (fStack.size() < kMaxDepth)
                    fStack.append(fStack.last());
                else
                    ++fFlatDepth;
                fStarPending = false;
            } else if (c == '}' && fFlatDepth > 0) {
                --fFlatDepth;
                fStarPending = false;
            } else if (c == '}') {
                // A "}" that arrives with only the base state left also ends reading.
                if (fStack.size() <= 1)
                    return;
                CloseGroup();
                if (fStack.size() <= 1)
                    return; // the document's group has ended
            } else if (c == '\\') {
                ReadControl();
            } else if (c != '\r' && c != '\n') {
                Character(c);
            }
        }
    }

    void CloseGroup()
    {
        // A picture ends only when its own group closes, not when a group nested inside it closes,
        // since nested groups copy the Picture destination.
        const TGroupState closed = fStack.takeLast();
        if (closed.Destination == TDestination::Picture
            && fStack.last().Destination != TDestination::Picture)
            EndPicture();
        fStarPending = false;
    }

    void ReadControl()
    {
        if (fPos >= fData.size())
            return;
        const char c = fData[fPos];
        // A non-letter after a backslash is a one-character control symbol.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++fPos;
            ControlSymbol(c);
            return;
        }
        const qsizetype start = fPos;
        // Words are cut at 32 letters, and any further letters are then read as plain characters.
        while (fPos < fData.size() && fPos - start < 32 && std::isalpha(static_cast<unsigned char>(fData[fPos])))
            ++fPos;
        const QByteArray word = fData.mid(start, fPos - start);
        bool hasParam = false;
        bool negative = false;
        long long param = 0;
        if (fPos < fData.size() && fData[fPos] == '-') {
            negative = true;
            ++fPos;
        }
        int digits = 0;
        while (fPos < fData.size() && std::isdigit(static_cast<unsigned char>(fData[fPos]))) {
            // Only the first 10 digits count, then the value is clamped into int range. Example:
            // \fs99999999999 reads 9999999999 and becomes 2147483647.
            if (digits++ < 10)
                param = param * 10 + (fData[fPos] - '0');
            hasParam = true;
            ++fPos;
        }
        if (negative)
            param = -param;
        // One space after a control word is its delimiter, so it is consumed and not shown.
        if (fPos < fData.size() && fData[fPos] == ' ')
            ++fPos;
        ControlWord(word, hasParam, static_cast<int>(std::clamp<long long>(param, -2147483647LL, 2147483647LL)));
    }

    void ControlSymbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}': Character(c); break;
        case '~': Text(QChar(0xA0)); break;
        case '_': Text(QChar(0x2011)); break;
        case '*': fStarPending = true; break;
        case '\'': {
            // \'hh is one Windows-1252 byte in hex. With an invalid digit the symbol is ignored
            // and the following bytes are read as ordinary input; with too few bytes left, reading
            // jumps to the end.
            const int high = fPos < fData.size() ? HexValue(fData[fPos]) : -1;
            const int low = fPos + 1 < fData.size() ? HexValue(fData[fPos + 1]) : -1;
            if (fPos + 1 >= fData.size())
                fPos = fData.size(); // truncated
            if (high < 0 || low < 0)
                return;
            fPos += 2;
            // Bytes in other destinations, such as the colour table, are dropped.
            if (State().Destination == TDestination::Text)
                Text(Cp1252ToString(QByteArray(1, static_cast<char>(high * 16 + low))));
            break;
        }
        default: break; // \- optional hyphen, \| and others: nothing to show
        }
    }

    void ControlWord(const QByteArray& word, bool hasParam, int param)
    {
        // \* applies only to the very next control word, whatever that word is.
        const bool star = std::exchange(fStarPending, false);
        TGroupState& state = State();
        if (state.Destination == TDestination::Skip)
            return;
        if (word == "bin") {
            // \bin N marks the next N raw bytes as data, clamped to what remains. They are added
            // to the picture only inside a picture group and are always stepped over.
            const qsizetype length = std::clamp<qsizetype>(param, 0, fData.size() - fPos);
            if (state.Destination == TDestination::Picture)
                fPicture.Png += fData.mid(fPos, length);
            fPos += length;
            return;
        }
        if (state.Destination == TDestination::Picture) {
            // A \* word inside a picture skips the rest of that group.
            if (star)
                state.Destination = TDestination::Skip;
            else
                PictureWord(word, param);
            return;
        }
        // Unknown \* destinations are skipped. shppict is read, so the picture inside it is kept.
        if (star && !kKnownStarDestinations.contains(word)) {
            state.Destination = TDestination::Skip;
            return;
        }
        if (kSkippedDestinations.contains(word)) {
            state.Destination = TDestination::Skip;
        } else if (word == "colortbl") {
            state.Destination = TDestination::ColorTable;
            // A new colour table replaces the old list.
            fColors.clear();
        } else if (state.Destination == TDestination::ColorTable) {
            ColorWord(word, param);
        } else if (word == "pict") {
            state.Destination = TDestination::Picture;
            StartPicture();
        } else if (word == "par") {
            EndParagraph(true);
        } else if (word == "pard") {
            state.Align.clear();
        } else if (word == "ql") {
            state.Align.clear();
        } else if (word == "qc") {
            state.Align = QStringLiteral("center");
        } else if (word == "qr") {
            state.Align = QStringLiteral("right");
        } else if (word == "qj") {
            state.Align = QStringLiteral("justify");
        } else if (word == "line") {
            Markup(QStringLiteral("<br>"));
        } else if (word == "plain") {
            state.Format = {};
        } else if (word == "b") {
            state.Format.Bold = !hasParam || param != 0;
        } else if (word == "i") {
            state.Format.Italic = !hasParam || param != 0;
        } else if (word == "ul") {
            state.Format.Underline = !hasParam || param != 0;
        } else if (word == "ulnone") {
            state.Format.Underline = false;
        } else if (word == "fs") {
            // \fs is in half-points; values outside 1 to 3999 fall back to the reader's default
            // size.
            state.Format.HalfPoints = hasParam && param > 0 && param < 4000 ? param : 0;
        } else if (word == "cf") {
            state.Format.Color = hasParam ? param : 0;
        } else if (word == "uc") {
            state.FallbackLength = std::clamp(param, 0, 8);
        } else if (word == "u") {
            Text(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param)));
            fFallbackToSkip = state.FallbackLength;
        } else {
            // Any other word is looked up in kSymbols; an unknown word does nothing.
            for (const TSymbol& symbol : kSymbols)
                if (word == symbol.Word)
                    Text(QChar(symbol.Char));
        }
    }

    void ColorWord(const QByteArray& word, int param)
    {
        // Components are clamped to 0 to 255. Words other than red, green and blue leave fColorSet
        // unchanged.
        const int value = std::clamp(param, 0, 255);
        if (word == "red")
            fRed = value;
        else if (word == "green")
            fGreen = value;
        else if (word == "blue")
            fBlue = value;
        else
            return;
        fColorSet = true;
    }

    void Character(char c)
    {
        switch (State().Destination) {
        case TDestination::Text:
            Text(Cp1252ToString(QByteArray(1, c)));
            break;
        case TDestination::ColorTable:
            // Each ";" ends one entry: \red255\green0\blue0; gives "#ff0000", and the components
            // reset for the next entry.
            if (c == ';') {
                fColors.append(fColorSet ? std::optional(QStringLiteral("#%1%2%3")
                                                             .arg(fRed, 2, 16, QLatin1Char('0'))
                                                             .arg(fGreen, 2, 16, QLatin1Char('0'))
                                                             .arg(fBlue, 2, 16, QLatin1Char('0')))
                                          : std::nullopt);
                fRed = fGreen = fBlue = 0;
                fColorSet = false;
            }
            break;
        case TDestination::Picture: {
            const int nibble = HexValue(c);
            // Non-hex bytes, such as blanks inside the hex data, are skipped, so digits pair
            // across them.
            if (nibble < 0)
                break;
            if (fNibble < 0) {
                fNibble = nibble;
            } else {
                fPicture.Png.append(static_cast<char>(fNibble * 16 + nibble));
                fNibble = -1;
            }
            break;
        }
        case TDestination::Skip: break;
        }
    }

    void Text(const QString& text)
    {
        if (State().Destination != TDestination::Text)
            return;
        if (fFallbackToSkip > 0) {
            --fFallbackToSkip;
            return;
        }
        OpenParagraph();
        // An empty optional compares unequal to any format, so the first text always opens a span,
        // and a format change closes the old span first.
        if (fOpenRun != State().Format) {
            CloseRun();
            OpenRun(State().Format);
        }
        fBody += Escaped(text);
    }

    // Markup outside any character run (line breaks, pictures).
    void Markup(const QString& html)
    {
        fFallbackToSkip = 0;
        OpenParagraph();
        CloseRun();
        fBody += html;
    }

    void OpenParagraph()
    {
        if (fParagraphOpen)
            return;
        fParagraphOpen = true;
        // The alignment is taken when the paragraph opens; a \qc later in the same paragraph takes
        // effect only from the next one.
        fBody += State().Align.isEmpty() ? QStringLiteral("\n<p>")
                                         : QStringLiteral("\n<p align=\"%1\">").arg(State().Align);
    }

    void EndParagraph(bool always)
    {
        fFallbackToSkip = 0;
        if (!fParagraphOpen && !always)
            return;
        // A \par with nothing written gives a paragraph holding a no-break space, so the paragraph
        // is not empty.
        if (!fParagraphOpen)
            fBody += QStringLiteral("\n<p>&nbsp;");
        CloseRun();
        fBody += QStringLiteral("</p>");
        fParagraphOpen = false;
    }

    void OpenRun(const TCharFormat& format)
    {
        QStringList style;
        if (format.HalfPoints > 0)
            style << QStringLiteral("font-size:%1pt").arg(format.HalfPoints / 2.0);
        // Colour index 0, an index outside the table, and an automatic entry add no colour.
        if (format.Color > 0 && format.Color < fColors.size() && fColors[format.Color])
            style << QStringLiteral("color:") + *fColors[format.Color];
        fBody += style.isEmpty() ? QStringLiteral("<span>") : QStringLiteral("<span style=\"%1\">").arg(style.join(';'));
        if (format.Bold)
            fBody += QStringLiteral("<b>");
        if (format.Italic)
            fBody += QStringLiteral("<i>");
        if (format.Underline)
            fBody += QStringLiteral("<u>");
        fOpenRun = format;
    }

    void CloseRun()
    {
        if (!fOpenRun)
            return;
        // Closing tags come in the reverse of OpenRun's order, so the nesting stays matched.
        if (fOpenRun->Underline)
            fBody += QStringLiteral("</u>");
        if (fOpenRun->Italic)
            fBody += QStringLiteral("</i>");
        if (fOpenRun->Bold)
            fBody += QStringLiteral("</b>");
        fBody += QStringLiteral("</span>");
        fOpenRun.reset();
    }

    void StartPicture()
    {
        // Each picture starts from defaults: scale 100%, sizes 0, no pending hex digit.
        fPicture = {};
        fPicturePng = false;
        fPicW = fPicH = fGoalW = fGoalH = 0;
        fScaleX = fScaleY = 100;
        fNibble = -1;
    }

    void PictureWord(const QByteArray& word, int param)
    {
        // Only PNG data is shown. Other picture types are still read, but EndPicture drops them.
        if (word == "pngblip")
            fPicturePng = true;
        else if (word == "picw")
            fPicW = param;
        else if (word == "pich")
            fPicH = param;
        else if (word == "picwgoal")
            fGoalW = param;
        else if (word == "pichgoal")
            fGoalH = param;
        else if (word == "picscalex")
            fScaleX = param;
        else if (word == "picscaley")
            fScaleY = param;
        else if (kSkippedDestinations.contains(word) || word == "blipuid")
            State().Destination = TDestination::Skip;
    }

    // Twips (1/1440 inch) at 96 pixels per inch, scaled by a percentage.
    static int Pixels(int goalTwips, int pixels, int scale)
    {
        // Goal twips are rounded to pixels at 15 twips per pixel; without a goal, the pixel size
        // is used. Example: 1440 twips give (1440+7)/15 = 96, and at 50% that is 48.
        const long long base
            = goalTwips > 0 ? (static_cast<long long>(goalTwips) + 7) / 15 : std::max(pixels, 0);
        return static_cast<int>(std::clamp<long long>(base * std::clamp(scale, 1, 1000) / 100, 0, 100000));
    }

    void EndPicture()
    {
        // A picture that is not PNG, or has no data, leaves no trace and takes no index.
        if (!fPicturePng || fPicture.Png.isEmpty())
            return;
        fPicture.Width = Pixels(fGoalW, fPicW, fScaleX);
        fPicture.Height = Pixels(fGoalH, fPicH, fScaleY);
        // The callback gets the picture and its index among the pictures shown (0, 1, ...).
        // Without a callback the src is "#".
        const QString source = fSource ? fSource(fPicture, fPictureCount) : QStringLiteral("#");
        ++fPictureCount;
        Markup(QStringLiteral("<img width=%1 height=%2 alt=\"\" hspace=1 vspace=1 src=\"%3\">")
                   .arg(fPicture.Width)
                   .arg(fPicture.Height)
                   .arg(Escaped(source)));
    }
};

} // namespace

QString RtfToHtml(const QByteArray& rtf, const TRtfImageSource& imageSource)
{
    return TRtfReader(rtf, imageSource).Html();
}
