#include "SampleReportData.h"

#include "Connection.h"
#include "DesignFile.h"
#include "DesignObjects.h"
#include "ReportModel.h"
#include "TQueryModel.h"
#include "TdmFields.h"
#include "UFieldTypes.h"
#include "UJetConnection.h"
#include "UObjectCreate.h"
#include "UReportCreation.h"

#include <QStringList>
#include <iterator>
#include <stdexcept>

namespace {

struct TDataTexts {
    const char* Language;
    const char* View;
    const char* Report;
    const char* Category;
    const char* Products; // table
    const char* ProductColumns[4]; // reference, label, price, quantity
    const char* Captions[4]; // of the grouped view: label, products, total price, quantity
    const char* Contacts; // table
    const char* ContactColumns[3]; // first name, phone, e-mail
};

const TDataTexts kTexts[] = {
    { "English", "Stock by label", "Stock totals", "Reports", "PRODUCTS",
        { "REFERENCE", "LABEL", "PRICE", "QUANTITY" }, { "Label", "Products", "Total price", "Quantity" },
        "CONTACTS", { "FIRST_NAME", "PHONE", "E_MAIL" } },
    { "Français", "Stock par libellé", "Totaux du stock", "États", "PRODUITS",
        { "REFERENCE", "LIBELLE", "PRIX", "QUANTITE" }, { "Libellé", "Produits", "Prix total", "Quantité" },
        "CONTACTS", { "PRENOM", "TELEPHONE", "COURRIEL" } },
};

const TDataTexts& TextsOf(const QString& language)
{
    for (const TDataTexts& texts : kTexts)
        if (language == QString::fromUtf8(texts.Language))
            return texts;
    return kTexts[0];
}

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// The grouped view as the view editor makes it, so that the editor shows it: each label with
// the count of its references and the sums of its prices and quantities (SUM, COUNT and GROUP BY
// only, so that any SQL shell gives the same totals). Gives its query document and its SQL.
std::pair<QString, QString> GroupedQuery(zdb::TConnection& design, const TDataTexts& t)
{
    TdmFields fields(design);
    TQueryModel query;
    query.DBEngine = &fields.DBEngineGeneric;
    query.ReadTables();
    const int table = query.AddTable(U(t.Products), false);
    if (table < 0)
        throw std::runtime_error("no table " + std::string(t.Products));
    constexpr int columns[] = { 1, 0, 2, 3 }; // of ProductColumns, in the order of Captions
    constexpr int functions[]
        = { 0, 3, 6, 6 }; // into AggregateNames: the label is grouped, then COUNT, SUM, SUM
    for (int i = 0; i < 4; ++i) {
        const TQueryTable& products = query.Tables[table];
        const int item = int(products.FieldNames.indexOf(U(t.ProductColumns[columns[i]])));
        query.ItemCheck(table, item, true);
        const int col = query.ColumnsGrid.FindColumn(products.Alias, products.ItemText(item));
        query.SetCaption(col, U(t.Captions[i]));
        if (i == 0)
            query.SetGrouped(col, true);
        else
            query.SetFunction(col, functions[i]);
    }
    const TQueryTable& products = query.Tables[table];
    query.SortAdd({ int(query.SortSrc.indexOf(
        products.SortEntry(int(products.FieldNames.indexOf(U(t.ProductColumns[columns[0]])))))) });
    return { query.SaveToText(), query.GenerateSQL() };
}

TReportItem Column(int type, const QString& field, const QString& caption, int left, int width)
{
    TReportItem item;
    item.FieldType = type;
    item.FieldName = caption.left(1) + QString::number(left);
    item.Field = field;
    item.Caption = caption;
    item.AHeader = true;
    item.FontSize = 11;
    item.Left = left;
    item.Top = 4;
    item.Width = width;
    item.Height = 39;
    return item;
}

void AddGroupedReport(zdb::TConnection& design, const TDataTexts& t)
{
    const auto [source, sql] = GroupedQuery(design, t);
    const int view
        = TObjectCreation(design, otView)
              .Insert(U(t.View), U(t.Category),
                  { { "QUERY_SRC", source }, { "QUERY_SQL", sql }, { "FVISIBLE", true } }, QString());
    const int id = CreateReport(design, U(t.Report), U(t.Category), view, int(TReportType::TablePortrait));
    TReport report = LoadReport(design, id);
    const QString table = U(t.Products) + '.';
    // totals name the plain field, as the field buttons store it
    report.Items = { Column(int(TDesignFieldType::Text), table + U(t.ProductColumns[1]), U(t.Captions[0]), 0,
                         180),
        Column(int(TDesignFieldType::Numeric), table + U(t.ProductColumns[0]), U(t.Captions[1]), 190, 90),
        Column(int(TDesignFieldType::Currency), table + U(t.ProductColumns[2]), U(t.Captions[2]), 290, 110),
        Column(int(TDesignFieldType::Numeric), table + U(t.ProductColumns[3]), U(t.Captions[3]), 410, 90) };
    TReportItem rule;
    rule.FieldType = int(TDesignFieldType::Shape);
    rule.FieldName = "Shape1";
    rule.Top = 45;
    rule.Width = BodyWidth(report.Type);
    rule.Height = 1;
    report.Items << rule;
    for (int i = 0; i < report.Items.size(); ++i)
        report.Items[i].NOrder = i;
    report.BodyHeight = 50;
    report.HeaderHeight = 10;
    report.FooterHeight = 10;
    report.FillTable = true;
    SaveReport(design, id, report, QDateTime::currentDateTime());
}

// Prices for the products in key order, a null among them.
void SetPrices(zdb::TConnection& data, const TDataTexts& t)
{
    static const double prices[] = { 12.5, 7.25, 120, 12.345, 3, 49.9 };
    QList<qint64> keys;
    for (zdb::TStatement rows
         = data.Prepare(QStringLiteral("SELECT ID FROM [%1] ORDER BY ID").arg(U(t.Products)));
         rows.Next();)
        keys << rows.Value(0).toLongLong();
    for (int i = 0; i < keys.size(); ++i)
        data.Execute(
            QStringLiteral("UPDATE [%1] SET [%2]=:P WHERE ID=:ID").arg(U(t.Products), U(t.ProductColumns[2])),
            { { "P", i == 6 ? QVariant(QMetaType(QMetaType::Double)) : QVariant(prices[i % 6]) },
                { "ID", keys[i] } });
}

// A short address from a first name, without its accents: it fits a table report's column.
QString MailOf(const QString& firstName)
{
    QString local;
    for (const QChar c : firstName.normalized(QString::NormalizationForm_D))
        if (c.isLetter() && c.unicode() < 128)
            local += c.toLower();
    return local + QStringLiteral("@mail.fr");
}

// First names, phones and e-mails for the contacts in key order; every fifth has no phone.
void SetContactDetails(zdb::TConnection& data, const TDataTexts& t)
{
    static const char* const firstNames[] = { "Jean", "Marie", "Luc", "Sophie", "Hélène", "Paul", "Anne",
        "Pierre", "Céline", "Louis", "Julie", "Marc", "Élodie", "Hugo", "Inès", "Nicolas", "Léa", "Olivier" };
    QList<qint64> keys;
    for (zdb::TStatement rows
         = data.Prepare(QStringLiteral("SELECT ID FROM [%1] ORDER BY ID").arg(U(t.Contacts)));
         rows.Next();)
        keys << rows.Value(0).toLongLong();
    const QString update
        = QStringLiteral("UPDATE [%1] SET [%2]=:F, [%3]=:P, [%4]=:E WHERE ID=:ID")
              .arg(U(t.Contacts), U(t.ContactColumns[0]), U(t.ContactColumns[1]), U(t.ContactColumns[2]));
    for (int i = 0; i < keys.size(); ++i)
        data.Execute(update,
            { { "F", U(firstNames[i % std::size(firstNames)]) },
                { "P",
                    i % 5 == 4
                        ? QVariant(QMetaType(QMetaType::QString))
                        : QVariant(
                            QStringLiteral("01 42 %1 %2 %3").arg(10 + i).arg(20 + 3 * i).arg(30 + 2 * i)) },
                { "E", MailOf(U(firstNames[i % std::size(firstNames)])) }, { "ID", keys[i] } });
}

} // namespace

void AddSampleReportData(const QString& designFile, const QString& dataFile, const QString& language)
{
    const TDataTexts& texts = TextsOf(language);
    zdb::TConnection design, data;
    InstallJetFileHandlers(design, {});
    InstallJetFileHandlers(data, {});
    OpenDesign(design, designFile);
    AddGroupedReport(design, texts); // its saves have their own transactions
    design.Close();
    data.SetDataSource(dataFile);
    data.Open();
    zdb::TTransactionGuard transaction(data);
    SetPrices(data, texts);
    SetContactDetails(data, texts);
    transaction.Commit();
    data.Close();
}
