/*
 * Builds design files from specifications held in code: for each language, a gallery of templates,
 * each a design with a drawn picture and a description, a catalogue of model forms, and a sample
 * design joining all template forms. Specifications nest as TTemplateSpec, TFormSpec and
 * TFieldSpec; AddForm lays out a form's fields in one column per page and inserts one T_FORM row
 * followed by its T_FORM_FIELDS rows, and WriteDesign runs AddForm for each form inside
 * WriteTemplateFile's callback. kLanguages ties a language folder name to its two specification
 * functions, and both public functions walk it. WriteSampleDesigns writes Sample.rivo first, then
 * hands it and Sample.db to the sample helpers in a fixed order.
 */
#include "GalleryTemplates.h"

#include "Connection.h"
#include "SampleReportData.h"
#include "SampleReports.h"
#include "SampleSecurity.h"
#include "SampleStatistics.h"
#include "TemplateFile.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <algorithm>
#include <stdexcept>

namespace {

// FIELD_TYPE values used here.
enum : int {
    ftText = 1,
    ftNumeric = 2,
    ftCurrency = 3,
    ftList = 5,
    ftDate = 6,
    ftImage = 7,
    ftCheckbox = 9,
    ftRadioButton = 10,
    ftRate = 11,
    ftMemo = 15
};

// Built by aggregate initialisation in the lists below: Caption, Name, Type, Values, then the
// optional Width and Page, so `{..., {}, 120, 1}` gives width 120 on the second page.
struct TFieldSpec {
    QString Caption;
    QString Name;
    // One of the ft constants above; FieldSize takes the field's height and default width from it.
    int Type;
    QString Values; // lines of a fixed list or of radio-button items
    int Width = 0;  // 0: the type's width
    // Must be below the number of pages the form ends up with, since AddForm indexes its running
    // tops with it.
    int Page = 0;   // line of the form's pages
};

// Table goes to TABLE_NAME; each entry of Pages becomes one line of the TABS column.
struct TFormSpec {
    QString Caption;
    QString Table;
    QString Category;
    QList<TFieldSpec> Fields;
    QStringList Pages = {}; // empty: one page named by the caption
};

enum class TPicture { Contacts, Stock };

// Category names the folder the template goes in, and Name the common stem of its .rivo, .png and
// .txt files.
struct TTemplateSpec {
    QString Category;
    QString Name;
    QString Description;
    TPicture Picture;
    QList<TFormSpec> Forms;
};

// The same constant is written to both CREATED and UPDATED of every form.
const char* const Stamp = "2024-01-15T09:00:00";
// Margin separates fields from the form's edges and Gap separates one field from the next below
// it, in the units of ATOP, ALEFT, AWIDTH and AHEIGHT.
constexpr int Margin = 16;
constexpr int Gap = 10;

// Each line ended by a carriage return and a line feed, as the form editor stores lines.
QString StoredLines(const QStringList& lines)
{
    // Example: {"A", "B"} gives "A\r\nB\r\n", the last line terminated too; an empty list gives an
    // empty string.
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QSize FieldSize(const TFieldSpec& f)
{
    // A nonzero Width replaces the type's default width; the height always comes from the type,
    // and a rate field ignores Width entirely.
    switch (f.Type) {
    case ftMemo: return {f.Width ? f.Width : 380, 80};
    case ftImage: return {f.Width ? f.Width : 160, 120};
    case ftCheckbox: return {f.Width ? f.Width : 150, 21};
    case ftRate: return {100, 19};
    // 24 units per item plus 15: the three items "Ordered\nShipped\nPaid" give 15 + 72 = 87.
    // Splitting an empty Values still yields one element, so a radio field with no items is 39
    // tall.
    case ftRadioButton: return {f.Width ? f.Width : 200, 15 + 24 * int(f.Values.split('\n').size())};
    default: return {f.Width ? f.Width : 380, 39};
    }
}

// One T_FORM row and its T_FORM_FIELDS rows, laid out in one column on each page.
void AddForm(zdb::TConnection& c, const TFormSpec& form, int order)
{
    // With no Pages the form gets one page, so every field must use page 0.
    const QStringList pages = form.Pages.isEmpty() ? QStringList{form.Caption} : form.Pages;
    // The next free top of each page, starting at Margin: each page is its own column, so page 1
    // starts again at the top.
    QList<int> tops(pages.size(), Margin);
    QList<QRect> places;
    int width = 0, height = 0;
    for (const TFieldSpec& f : form.Fields) {
        const QRect place(QPoint(Margin, tops[f.Page]), FieldSize(f));
        tops[f.Page] += place.height() + Gap;
        // QRect::right() is left + width - 1, hence the + 1. A 380-wide field at x 16 ends at 395,
        // giving 412, which the insert below raises to the minimum of 420.
        width = std::max(width, place.right() + 1 + Margin);
        // The running top already includes the Gap after the last field, so the form ends Gap +
        // Margin below it: one text field gives top 16, next top 65 and height 81. The tallest
        // page sets the height.
        height = std::max(height, tops[f.Page] + Margin);
        places.append(place);
    }
    // :CREATED is bound once and used for both dates; the form is visible, AWIDTH is at least 420,
    // and TABS holds the page names in stored lines.
    c.Execute("INSERT INTO T_FORM (TABLE_NAME, CAPTION, CATEGORY, NORDER, CREATED, UPDATED, FVISIBLE, AWIDTH, "
              "AHEIGHT, TABS, TABS_POS, XML_ACTION, JS_ACTION) VALUES (:TABLE_NAME, :CAPTION, :CATEGORY, :NORDER, "
              ":CREATED, :CREATED, true, :AWIDTH, :AHEIGHT, :TABS, 0, '', '')",
              {{"TABLE_NAME", form.Table}, {"CAPTION", form.Caption}, {"CATEGORY", form.Category}, {"NORDER", order},
               {"CREATED", QString::fromLatin1(Stamp)}, {"AWIDTH", std::max(width, 420)}, {"AHEIGHT", height},
               {"TABS", StoredLines(pages)}});
    // The new form's key is taken as the largest PK_FORM, which holds only while the row just
    // inserted has the highest key.
    const int formId = c.Scalar("SELECT MAX(PK_FORM) FROM T_FORM").toInt();
    for (int n = 0; n < form.Fields.size(); ++n) {
        const TFieldSpec& f = form.Fields[n];
        const QRect& place = places[n];
        // NORDER and TAB_ORDER both take the field's position; only the first field is required,
        // stored as -1, and VALUES is bracketed because it is an SQL keyword. An empty Values
        // binds a null QString instead of stored lines.
        c.Execute("INSERT INTO T_FORM_FIELDS (FK_FORM, NORDER, TAB_ORDER, PARENT_TAB, CAPTION, FIELD_NAME, FIELD_TYPE, "
                  "REQUIRED, AUNIQUE, UPPERCASE, LIST_TYPE, USE_INTEGRITY, [VALUES], DEFAULT_VALUE, VISIBLE, ENABLED, "
                  "READ_ONLY, LOCKED, ATOP, ALEFT, AWIDTH, AHEIGHT, PICTURE_ATTRS, FK_FORM_FIELD, FOR_DELETE, "
                  "CURRENCY_STRING, USE_SYS_CURRENCY_STRING) VALUES "
                  "(:FK_FORM, :NORDER, :NORDER, :PARENT_TAB, :CAPTION, :FIELD_NAME, :FIELD_TYPE, :REQUIRED, false, "
                  "false, 0, false, :VALUES, '', true, true, false, false, :ATOP, :ALEFT, :AWIDTH, :AHEIGHT, 0, 0, 0, "
                  "'', true)",
                  {{"FK_FORM", formId}, {"NORDER", n}, {"PARENT_TAB", f.Page}, {"CAPTION", f.Caption},
                   {"FIELD_NAME", f.Name}, {"FIELD_TYPE", f.Type}, {"REQUIRED", n == 0 ? -1 : 0},
                   {"VALUES", f.Values.isEmpty() ? QString() : StoredLines(f.Values.split('\n'))},
                   {"ATOP", place.top()}, {"ALEFT", place.left()}, {"AWIDTH", place.width()},
                   {"AHEIGHT", place.height()}});
    }
}

// Forms get NORDER 1, 2, 3 and so on in list order; the TdmApplication the callback receives is
// not used.
void WriteDesign(const QString& fileName, const QList<TFormSpec>& forms)
{
    WriteTemplateFile(fileName, [&](zdb::TConnection& c, TdmApplication&) {
        int order = 1;
        for (const TFormSpec& f : forms)
            AddForm(c, f, order++);
    });
}

// Contacts picture in 128×128 units: a white card, a head circle, shoulders drawn as a chord and
// three rounded lines beside them as text.
void DrawContacts(QPainter& p, const QColor& ink)
{
    p.setPen(QPen(ink.darker(140), 3));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(18, 30, 92, 64), 8, 8);
    p.setBrush(ink.lighter(150));
    p.drawEllipse(QRectF(28, 42, 26, 26));
    // Angles are in sixteenths of a degree, so 0 to 180 * 16 draws the upper half of the ellipse.
    p.drawChord(QRectF(24, 66, 34, 30), 0, 180 * 16);
    p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap));
    for (int y : {50, 62, 74})
        p.drawLine(64, y, 98, y);
}

void DrawStock(QPainter& p, const QColor& ink)
{
    p.setPen(QPen(ink.darker(150), 3));
    const QRectF boxes[] = {{22, 62, 40, 34}, {66, 62, 40, 34}, {44, 26, 40, 34}};
    for (const QRectF& b : boxes) {
        p.setBrush(ink.lighter(140));
        p.drawRect(b);
        p.drawLine(QPointF(b.center().x(), b.top()), QPointF(b.center().x(), b.top() + 10));
    }
}

void WritePicture(const QString& fileName, TPicture kind)
{
    // Starts fully transparent, so only the rounded background, inset by 4 on each side, and the
    // drawing are opaque.
    QImage image(128, 128, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = kind == TPicture::Contacts ? QColor(0x2f, 0x6f, 0xb5) : QColor(0xb5, 0x6a, 0x1f);
    QLinearGradient back(0, 0, 0, 128);
    back.setColorAt(0, ink.lighter(190));
    back.setColorAt(1, ink.lighter(150));
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(QRectF(4, 4, 120, 120), 14, 14);
    if (kind == TPicture::Contacts)
        DrawContacts(p, ink);
    else
        DrawStock(p, ink);
    // Painting is finished before the image is saved.
    p.end();
    // A failed save throws with the file name rather than leaving the template without its
    // picture.
    if (!image.save(fileName, "PNG"))
        throw std::runtime_error("cannot write " + fileName.toStdString());
}

void WriteText(const QString& fileName, const QString& text)
{
    QFile f(fileName);
    // Replaces any existing file; the text is written as UTF-8, and a failed open or write throws.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.toUtf8()) < 0)
        throw std::runtime_error("cannot write " + fileName.toStdString());
}

QList<TTemplateSpec> EnglishTemplates()
{
    // No Width or Page is given here, so every field takes its type's default size on a single
    // page named by the caption.
    const TFormSpec contacts{"Contacts", "CONTACTS", "Address book",
                             {{"Name", "NAME", ftText, {}},
                              {"First name", "FIRST_NAME", ftText, {}},
                              {"Phone", "PHONE", ftText, {}},
                              {"E-mail", "E_MAIL", ftText, {}},
                              {"Birthday", "BIRTHDAY", ftDate, {}},
                              {"Town", "TOWN", ftText, {}},
                              {"Group", "GROUP_NAME", ftList, "Family\nFriends\nWork"},
                              {"Notes", "NOTES", ftMemo, {}}}};
    const TFormSpec products{"Products", "PRODUCTS", "Stock",
                             {{"Reference", "REFERENCE", ftText, {}},
                              {"Label", "LABEL", ftText, {}},
                              {"Price", "PRICE", ftCurrency, {}},
                              {"Quantity", "QUANTITY", ftNumeric, {}},
                              {"Sold out", "SOLD_OUT", ftCheckbox, {}},
                              {"Photo", "PHOTO", ftImage, {}}}};
    const TFormSpec suppliers{"Suppliers", "SUPPLIERS", "Stock",
                              {{"Company", "COMPANY", ftText, {}},
                               {"Phone", "PHONE", ftText, {}},
                               {"Address", "ADDRESS", ftMemo, {}}}};
    // "Personal" and "Business" become folder names; the description carries its own line break,
    // and WriteLanguage adds the final one.
    return {{"Personal", "Contacts", "An address book: names, phones, e-mails and birthdays.\nSorted into groups.",
             TPicture::Contacts, {contacts}},
            {"Business", "Stock", "Products with their prices and quantities,\nand the suppliers who deliver them.",
             TPicture::Stock, {products, suppliers}}};
}

QList<TTemplateSpec> FrenchTemplates()
{
    // The same forms as EnglishTemplates with French captions and names; accented text goes
    // through QString::fromUtf8, so the source must stay UTF-8.
    const TFormSpec contacts{QString::fromUtf8("Contacts"), "CONTACTS", QString::fromUtf8("Carnet d'adresses"),
                             {{"Nom", "NOM", ftText, {}},
                              {QString::fromUtf8("Prénom"), "PRENOM", ftText, {}},
                              {QString::fromUtf8("Téléphone"), "TELEPHONE", ftText, {}},
                              {"Courriel", "COURRIEL", ftText, {}},
                              {"Anniversaire", "ANNIVERSAIRE", ftDate, {}},
                              {"Ville", "VILLE", ftText, {}},
                              {"Groupe", "GROUPE", ftList, "Famille\nAmis\nTravail"},
                              {"Notes", "NOTES", ftMemo, {}}}};
    const TFormSpec products{"Produits", "PRODUITS", "Stock",
                             {{QString::fromUtf8("Référence"), "REFERENCE", ftText, {}},
                              {QString::fromUtf8("Libellé"), "LIBELLE", ftText, {}},
                              {"Prix", "PRIX", ftCurrency, {}},
                              {QString::fromUtf8("Quantité"), "QUANTITE", ftNumeric, {}},
                              {QString::fromUtf8("Épuisé"), "EPUISE", ftCheckbox, {}},
                              {"Photo", "PHOTO", ftImage, {}}}};
    const TFormSpec suppliers{"Fournisseurs", "FOURNISSEURS", "Stock",
                              {{QString::fromUtf8("Société"), "SOCIETE", ftText, {}},
                               {QString::fromUtf8("Téléphone"), "TELEPHONE", ftText, {}},
                               {"Adresse", "ADRESSE", ftMemo, {}}}};
    return {{"Personnel", "Contacts",
             QString::fromUtf8("Un carnet d'adresses : noms, téléphones, courriels et anniversaires.\nRangés par groupes."),
             TPicture::Contacts, {contacts}},
            {"Commerce", "Stock",
             QString::fromUtf8("Les produits avec leurs prix et quantités,\net les fournisseurs qui les livrent."),
             TPicture::Stock, {products, suppliers}}};
}

// The model catalogue: the forms people most often start from.
QList<TFormSpec> EnglishModels()
{
    // Unlike the templates, most fields get explicit widths, and Members spreads over two pages:
    // the fields with Page 1 start a new column on the "Membership" page.
    return {{"Contacts", "CONTACTS", "People",
             {{"Name", "NAME", ftText, {}, 250},
              {"First name", "FIRST_NAME", ftText, {}, 250},
              {"Company", "COMPANY", ftText, {}},
              {"Phone", "PHONE", ftText, {}, 180},
              {"Mobile", "MOBILE", ftText, {}, 180},
              {"E-mail", "E_MAIL", ftText, {}},
              {"Birthday", "BIRTHDAY", ftDate, {}, 150},
              {"Group", "GROUP_NAME", ftList, "Family\nFriends\nWork", 200},
              {"Notes", "NOTES", ftMemo, {}}}},
            {"Addresses", "ADDRESSES", "People",
             {{"Name", "NAME", ftText, {}},
              {"Street", "STREET", ftText, {}},
              {"Address line 2", "ADDRESS_LINE_2", ftText, {}},
              {"Postcode", "POSTCODE", ftText, {}, 120},
              {"Town", "TOWN", ftText, {}, 250},
              {"Country", "COUNTRY", ftText, {}, 250},
              {"Phone", "PHONE", ftText, {}, 180}}},
            {"Products", "PRODUCTS", "Business",
             {{"Reference", "REFERENCE", ftText, {}, 150},
              {"Label", "LABEL", ftText, {}},
              {"Description", "DESCRIPTION", ftMemo, {}},
              {"Price", "PRICE", ftCurrency, {}, 120},
              {"VAT rate", "VAT_RATE", ftNumeric, {}, 100},
              {"In stock", "IN_STOCK", ftNumeric, {}, 100},
              {"Available", "AVAILABLE", ftCheckbox, {}},
              {"Photo", "PHOTO", ftImage, {}}}},
            {"Orders", "ORDERS", "Business",
             {{"Number", "ORDER_NUMBER", ftNumeric, {}, 120},
              {"Date", "ORDER_DATE", ftDate, {}, 150},
              {"Customer", "CUSTOMER", ftText, {}},
              {"Status", "STATUS", ftRadioButton, "Ordered\nShipped\nPaid"},
              {"Payment", "PAYMENT", ftList, "Cash\nCard\nCheque\nTransfer", 200},
              {"Amount", "AMOUNT", ftCurrency, {}, 120},
              {"Paid", "PAID", ftCheckbox, {}},
              {"Notes", "NOTES", ftMemo, {}}}},
            {"Members", "MEMBERS", "Clubs",
             {{"Name", "NAME", ftText, {}, 250},
              {"First name", "FIRST_NAME", ftText, {}, 250},
              {"Birth date", "BIRTH_DATE", ftDate, {}, 150},
              {"Phone", "PHONE", ftText, {}, 180},
              {"E-mail", "E_MAIL", ftText, {}},
              {"Photo", "PHOTO", ftImage, {}},
              {"Member number", "MEMBER_NUMBER", ftNumeric, {}, 120, 1},
              {"Joined", "JOINED", ftDate, {}, 150, 1},
              {"Role", "ROLE", ftList, "Member\nVolunteer\nBoard", 200, 1},
              {"Fee", "FEE", ftCurrency, {}, 120, 1},
              {"Fee paid", "FEE_PAID", ftCheckbox, {}, 0, 1},
              {"Attendance", "ATTENDANCE", ftRate, {}, 0, 1}},
             {"Identity", "Membership"}}};
}

QList<TFormSpec> FrenchModels()
{
    // Shorthand for decoding the UTF-8 literals with accents.
    const auto u = [](const char* text) { return QString::fromUtf8(text); };
    return {{"Contacts", "CONTACTS", "Personnes",
             {{"Nom", "NOM", ftText, {}, 250},
              {u("Prénom"), "PRENOM", ftText, {}, 250},
              {u("Société"), "SOCIETE", ftText, {}},
              {u("Téléphone"), "TELEPHONE", ftText, {}, 180},
              {"Portable", "PORTABLE", ftText, {}, 180},
              {"Courriel", "COURRIEL", ftText, {}},
              {"Anniversaire", "ANNIVERSAIRE", ftDate, {}, 150},
              {"Groupe", "GROUPE", ftList, "Famille\nAmis\nTravail", 200},
              {"Notes", "NOTES", ftMemo, {}}}},
            {"Adresses", "ADRESSES", "Personnes",
             {{"Nom", "NOM", ftText, {}},
              {"Rue", "RUE", ftText, {}},
              {u("Complément d'adresse"), "COMPLEMENT_DADRESSE", ftText, {}},
              {"Code postal", "CODE_POSTAL", ftText, {}, 120},
              {"Ville", "VILLE", ftText, {}, 250},
              {"Pays", "PAYS", ftText, {}, 250},
              {u("Téléphone"), "TELEPHONE", ftText, {}, 180}}},
            {"Produits", "PRODUITS", "Commerce",
             {{u("Référence"), "REFERENCE", ftText, {}, 150},
              {u("Libellé"), "LIBELLE", ftText, {}},
              {"Description", "DESCRIPTION", ftMemo, {}},
              {"Prix", "PRIX", ftCurrency, {}, 120},
              {"Taux de TVA", "TAUX_DE_TVA", ftNumeric, {}, 100},
              {"En stock", "EN_STOCK", ftNumeric, {}, 100},
              {"Disponible", "DISPONIBLE", ftCheckbox, {}},
              {"Photo", "PHOTO", ftImage, {}}}},
            {"Commandes", "COMMANDES", "Commerce",
             {{u("Numéro"), "NUMERO", ftNumeric, {}, 120},
              {"Date", "DATE_COMMANDE", ftDate, {}, 150},
              {"Client", "CLIENT", ftText, {}},
              {u("État"), "ETAT", ftRadioButton, u("Commandée\nExpédiée\nPayée")},
              {u("Règlement"), "REGLEMENT", ftList, u("Espèces\nCarte\nChèque\nVirement"), 200},
              {"Montant", "MONTANT", ftCurrency, {}, 120},
              {u("Payée"), "PAYEE", ftCheckbox, {}},
              {"Notes", "NOTES", ftMemo, {}}}},
            {u("Adhérents"), "ADHERENTS", "Associations",
             {{"Nom", "NOM", ftText, {}, 250},
              {u("Prénom"), "PRENOM", ftText, {}, 250},
              {"Date de naissance", "DATE_DE_NAISSANCE", ftDate, {}, 150},
              {u("Téléphone"), "TELEPHONE", ftText, {}, 180},
              {"Courriel", "COURRIEL", ftText, {}},
              {"Photo", "PHOTO", ftImage, {}},
              {u("Numéro d'adhérent"), "NUMERO_DADHERENT", ftNumeric, {}, 120, 1},
              {u("Adhésion"), "ADHESION", ftDate, {}, 150, 1},
              {u("Rôle"), "ROLE", ftList, u("Adhérent\nBénévole\nBureau"), 200, 1},
              {"Cotisation", "COTISATION", ftCurrency, {}, 120, 1},
              {u("Cotisation payée"), "COTISATION_PAYEE", ftCheckbox, {}, 0, 1},
              {u("Assiduité"), "ASSIDUITE", ftRate, {}, 0, 1}},
             {u("Identité"), u("Adhésion")}}};
}

void WriteLanguage(const QDir& folder, const QList<TTemplateSpec>& templates, const QList<TFormSpec>& models)
{
    for (const TTemplateSpec& t : templates) {
        const QDir category(folder.filePath(t.Category));
        // mkpath also creates the language folder when missing.
        if (!category.mkpath("."))
            throw std::runtime_error("cannot create " + category.path().toStdString());
        const QString stem = category.filePath(t.Name);
        WriteDesign(stem + ".rivo", t.Forms);
        WritePicture(stem + ".png", t.Picture);
        // Each template gets three files sharing one stem: its design, its picture and its
        // description followed by a final line feed.
        WriteText(stem + ".txt", t.Description + "\n");
    }
    // All models go into one design, numbered in list order.
    WriteDesign(folder.filePath("Templates.rivo"), models);
}

struct TLanguageTemplates {
    // Kept as UTF-8 text and decoded with fromUtf8 wherever it becomes a folder name;
    // WriteSampleStatistics receives it undecoded.
    const char* Language; // the language file's name
    QList<TTemplateSpec> (*Templates)();
    QList<TFormSpec> (*Models)();
};

// Each entry feeds both the gallery and the samples, so a language added here appears in both.
const TLanguageTemplates kLanguages[] = {{"English", EnglishTemplates, EnglishModels},
                                         {"Français", FrenchTemplates, FrenchModels}};

} // namespace

void WriteGallery(const QString& templatesFolder)
{
    const QDir root(templatesFolder);
    for (const TLanguageTemplates& language : kLanguages)
        WriteLanguage(QDir(root.filePath(QString::fromUtf8(language.Language))), language.Templates(),
                      language.Models());
}

void WriteSampleDesigns(const QString& samplesFolder)
{
    for (const TLanguageTemplates& language : kLanguages) {
        const QDir folder(QDir(samplesFolder).filePath(QString::fromUtf8(language.Language)));
        // The sample folder is created before anything is written into it.
        if (!folder.mkpath("."))
            throw std::runtime_error("cannot create " + folder.path().toStdString());
        QList<TFormSpec> forms;
        // Forms are joined in template order: the English sample gets Contacts, Products and
        // Suppliers as forms 1 to 3.
        for (const TTemplateSpec& t : language.Templates())
            forms += t.Forms;
        // The design must exist before the helpers below, which extend Sample.rivo and use
        // Sample.db in this order, with WriteSampleStatistics given Sample.db before
        // AddSampleUsers and AddSampleReportData.
        WriteDesign(folder.filePath("Sample.rivo"), forms);
        AddSampleReports(folder.filePath("Sample.rivo"), QString::fromUtf8(language.Language));
        AddSampleSecurity(folder.filePath("Sample.rivo"), QString::fromUtf8(language.Language));
        WriteSampleStatistics(folder.filePath("Sample.rivo"), folder.filePath("Sample.db"), language.Language);
        AddSampleUsers(folder.filePath("Sample.db"), QString::fromUtf8(language.Language));
        AddSampleReportData(folder.filePath("Sample.rivo"), folder.filePath("Sample.db"), QString::fromUtf8(language.Language));
    }
}
