#include "GalleryTemplates.h"

#include "Connection.h"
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
#include <stdexcept>

namespace {

// FIELD_TYPE values used here.
enum : int { ftText = 1, ftNumeric = 2, ftCurrency = 3, ftList = 5, ftDate = 6, ftImage = 7, ftCheckbox = 9, ftMemo = 15 };

struct TFieldSpec {
    QString Caption;
    QString Name;
    int Type;
    QString Values; // lines of a fixed list
};

struct TFormSpec {
    QString Caption;
    QString Table;
    QString Category;
    QList<TFieldSpec> Fields;
};

enum class TPicture { Contacts, Stock };

struct TTemplateSpec {
    QString Category;
    QString Name;
    QString Description;
    TPicture Picture;
    QList<TFormSpec> Forms;
};

const char* const Stamp = "2024-01-15T09:00:00";

int FieldHeight(int type)
{
    switch (type) {
    case ftMemo: return 80;
    case ftImage: return 75;
    case ftCheckbox: return 21;
    default: return 39;
    }
}

// One T_FORM row and its T_FORM_FIELDS rows, laid out in one column.
void AddForm(zdb::TConnection& c, const TFormSpec& form, int order)
{
    int height = 16;
    for (const TFieldSpec& f : form.Fields)
        height += FieldHeight(f.Type) + 10;
    c.Execute("INSERT INTO T_FORM (TABLE_NAME, CAPTION, CATEGORY, NORDER, CREATED, UPDATED, FVISIBLE, AWIDTH, "
              "AHEIGHT, TABS, TABS_POS, XML_ACTION, JS_ACTION) VALUES (:TABLE_NAME, :CAPTION, :CATEGORY, :NORDER, "
              ":CREATED, :CREATED, true, :AWIDTH, :AHEIGHT, :TABS, 0, '', '')",
              {{"TABLE_NAME", form.Table}, {"CAPTION", form.Caption}, {"CATEGORY", form.Category}, {"NORDER", order},
               {"CREATED", QString::fromLatin1(Stamp)}, {"AWIDTH", 420}, {"AHEIGHT", height + 6}, {"TABS", form.Caption}});
    const int formId = c.Scalar("SELECT MAX(PK_FORM) FROM T_FORM").toInt();
    int top = 16;
    int n = 0;
    for (const TFieldSpec& f : form.Fields) {
        const int fieldHeight = FieldHeight(f.Type);
        c.Execute("INSERT INTO T_FORM_FIELDS (FK_FORM, NORDER, TAB_ORDER, PARENT_TAB, CAPTION, FIELD_NAME, FIELD_TYPE, "
                  "REQUIRED, AUNIQUE, UPPERCASE, LIST_TYPE, USE_INTEGRITY, [VALUES], DEFAULT_VALUE, VISIBLE, ENABLED, "
                  "READ_ONLY, LOCKED, ATOP, ALEFT, AWIDTH, AHEIGHT, PICTURE_ATTRS, FK_FORM_FIELD, FOR_DELETE) VALUES "
                  "(:FK_FORM, :NORDER, :NORDER, 0, :CAPTION, :FIELD_NAME, :FIELD_TYPE, :REQUIRED, false, false, 0, "
                  "false, :VALUES, '', true, true, false, false, :ATOP, 16, :AWIDTH, :AHEIGHT, 0, 0, 0)",
                  {{"FK_FORM", formId}, {"NORDER", n}, {"CAPTION", f.Caption}, {"FIELD_NAME", f.Name},
                   {"FIELD_TYPE", f.Type}, {"REQUIRED", n == 0 ? -1 : 0}, {"VALUES", f.Values}, {"ATOP", top},
                   {"AWIDTH", f.Type == ftCheckbox ? 150 : 380}, {"AHEIGHT", fieldHeight}});
        top += fieldHeight + 10;
        ++n;
    }
}

void WriteDesign(const QString& fileName, const QList<TFormSpec>& forms)
{
    WriteTemplateFile(fileName, [&](zdb::TConnection& c, TdmApplication&) {
        int order = 1;
        for (const TFormSpec& f : forms)
            AddForm(c, f, order++);
    });
}

void DrawContacts(QPainter& p, const QColor& ink)
{
    p.setPen(QPen(ink.darker(140), 3));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(18, 30, 92, 64), 8, 8);
    p.setBrush(ink.lighter(150));
    p.drawEllipse(QRectF(28, 42, 26, 26));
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
    p.end();
    if (!image.save(fileName, "PNG"))
        throw std::runtime_error("cannot write " + fileName.toStdString());
}

void WriteText(const QString& fileName, const QString& text)
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.toUtf8()) < 0)
        throw std::runtime_error("cannot write " + fileName.toStdString());
}

QList<TTemplateSpec> EnglishTemplates()
{
    const TFormSpec contacts{"Contacts", "CONTACTS", "Address book",
                             {{"Name", "NAME", ftText, {}},
                              {"First name", "FIRST_NAME", ftText, {}},
                              {"Phone", "PHONE", ftText, {}},
                              {"E-mail", "E_MAIL", ftText, {}},
                              {"Birthday", "BIRTHDAY", ftDate, {}},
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
    return {{"Personal", "Contacts", "An address book: names, phones, e-mails and birthdays.\nSorted into groups.",
             TPicture::Contacts, {contacts}},
            {"Business", "Stock", "Products with their prices and quantities,\nand the suppliers who deliver them.",
             TPicture::Stock, {products, suppliers}}};
}

QList<TTemplateSpec> FrenchTemplates()
{
    const TFormSpec contacts{QString::fromUtf8("Contacts"), "CONTACTS", QString::fromUtf8("Carnet d'adresses"),
                             {{"Nom", "NOM", ftText, {}},
                              {QString::fromUtf8("Prénom"), "PRENOM", ftText, {}},
                              {QString::fromUtf8("Téléphone"), "TELEPHONE", ftText, {}},
                              {"Courriel", "COURRIEL", ftText, {}},
                              {"Anniversaire", "ANNIVERSAIRE", ftDate, {}},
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

void WriteLanguage(const QDir& folder, const QList<TTemplateSpec>& templates)
{
    QList<TFormSpec> catalogue;
    for (const TTemplateSpec& t : templates) {
        const QDir category(folder.filePath(t.Category));
        if (!category.mkpath("."))
            throw std::runtime_error("cannot create " + category.path().toStdString());
        const QString stem = category.filePath(t.Name);
        WriteDesign(stem + ".rivo", t.Forms);
        WritePicture(stem + ".png", t.Picture);
        WriteText(stem + ".txt", t.Description + "\n");
        catalogue += t.Forms;
    }
    WriteDesign(folder.filePath("Templates.rivo"), catalogue);
}

} // namespace

namespace {

struct TLanguageTemplates {
    const char* Language; // the language file's name
    QList<TTemplateSpec> (*Templates)();
};

const TLanguageTemplates kLanguages[] = {{"English", EnglishTemplates}, {"Français", FrenchTemplates}};

} // namespace

void WriteGallery(const QString& templatesFolder)
{
    const QDir root(templatesFolder);
    for (const TLanguageTemplates& language : kLanguages)
        WriteLanguage(QDir(root.filePath(QString::fromUtf8(language.Language))), language.Templates());
}

void WriteSampleDesigns(const QString& samplesFolder)
{
    for (const TLanguageTemplates& language : kLanguages) {
        const QDir folder(QDir(samplesFolder).filePath(QString::fromUtf8(language.Language)));
        if (!folder.mkpath("."))
            throw std::runtime_error("cannot create " + folder.path().toStdString());
        QList<TFormSpec> forms;
        for (const TTemplateSpec& t : language.Templates())
            forms += t.Forms;
        WriteDesign(folder.filePath("Sample.rivo"), forms);
    }
}
