#include "SampleReportData.h"

#include "Connection.h"
#include "DesignObjects.h"
#include "ReportModel.h"
#include "UDBUpdate.h"
#include "UFieldTypes.h"
#include "UJetConnection.h"
#include "UObjectCreate.h"
#include "UReportCreation.h"

#include <QFile>
#include <QStringList>
#include <stdexcept>

namespace {

struct TDataTexts {
    const char* Language;
    const char* View;
    const char* Report;
    const char* Category;
    const char* Contacts; // table
    const char* ContactColumns[4]; // the sample view's columns
    const char* Products; // table
    const char* ProductColumns[4]; // reference, label, price, quantity
    const char* Captions[4]; // of the grouped view: label, products, total price, quantity
    const char* Labels[3];
};

const TDataTexts kTexts[] = {
    { "English", "Stock by label", "Stock totals", "Reports", "CONTACTS",
        { "NAME", "FIRST_NAME", "PHONE", "E_MAIL" }, "PRODUCTS",
        { "REFERENCE", "LABEL", "PRICE", "QUANTITY" }, { "Label", "Products", "Total price", "Quantity" },
        { "Chair", "Lamp", "Table" } },
    { "Français", "Stock par libellé", "Totaux du stock", "États", "CONTACTS",
        { "NOM", "PRENOM", "TELEPHONE", "COURRIEL" }, "PRODUITS",
        { "REFERENCE", "LIBELLE", "PRIX", "QUANTITE" }, { "Libellé", "Produits", "Prix total", "Quantité" },
        { "Chaise", "Lampe", "Table" } },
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

// SUM, COUNT and GROUP BY only, so that any SQL shell gives the same totals.
QString GroupedSQL(const TDataTexts& t)
{
    const QString table = U(t.Products);
    const auto column = [&](int i) { return table + '.' + U(t.ProductColumns[i]); };
    return QStringLiteral("SELECT\r\n  %1 as [%5], COUNT (%2) as [%6], SUM (%3) as [%7], SUM (%4) as [%8]\r\n"
                          "FROM %9\r\nGROUP BY %1\r\nORDER BY %1\r\n")
        .arg(column(1), column(0), column(2), column(3), U(t.Captions[0]), U(t.Captions[1]), U(t.Captions[2]),
            U(t.Captions[3]), table);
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
    const int view = TObjectCreation(design, otView)
                         .Insert(U(t.View), U(t.Category),
                             { { "QUERY_SQL", GroupedSQL(t) }, { "FVISIBLE", true } }, QString());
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

void Insert(
    zdb::TConnection& data, const QString& table, const char* const (&columns)[4], const QVariantList& row)
{
    QStringList names, params;
    QVariantMap values;
    for (int i = 0; i < 4; ++i) {
        names << '[' + U(columns[i]) + ']';
        params << QStringLiteral(":P%1").arg(i);
        values.insert(QStringLiteral("P%1").arg(i), row.value(i));
    }
    data.Execute(
        QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(table, names.join(','), params.join(',')),
        values);
}

void InsertRows(zdb::TConnection& data, const TDataTexts& t)
{
    static const char* const names[] = { "Martin", "Lefèvre", "Müller", "Øster", "García", "Dupré", "Noël" };
    static const char* const firstNames[]
        = { "Zoé", "Émile", "Anaïs", "Jürgen", "Inès", "Bjørn", "Céline", "Hervé" };
    for (int i = 0; i < 30; ++i) {
        const QString first = U(firstNames[i % 8]);
        Insert(data, U(t.Contacts), t.ContactColumns,
            { U(names[i % 7]) + (i >= 7 ? QStringLiteral(" %1").arg(i / 7 + 1) : QString()), first,
                i == 4 ? QVariant(QMetaType(QMetaType::QString))
                       : QVariant(QStringLiteral("01 23 45 %1").arg(10 + i)),
                first.toLower() + QStringLiteral("@example.org") });
    }
    static const double prices[] = { 12.5, 7.25, 120, 12.345, 3, 49.9 };
    for (int i = 0; i < 12; ++i)
        Insert(data, U(t.Products), t.ProductColumns,
            { QStringLiteral("R%1").arg(100 + i), U(t.Labels[i % 3]), prices[i % 6], 2 * i + 1 });
}

} // namespace

void WriteSampleReportData(const QString& designFile, const QString& dataFile, const QString& language)
{
    const TDataTexts& texts = TextsOf(language);
    if (QFile::exists(dataFile) && !QFile::remove(dataFile))
        throw std::runtime_error("cannot replace " + dataFile.toStdString());
    zdb::TConnection design, data;
    InstallJetFileHandlers(design, {});
    InstallJetFileHandlers(data, {});
    design.SetDataSource(designFile);
    design.SetExclusive(true);
    design.Open();
    AddGroupedReport(design, texts);
    data.SetDataSource(dataFile);
    TdmDBUpdate(design, data).UpdateDatabase();
    if (!data.Connected())
        data.Open();
    zdb::TTransactionGuard transaction(data);
    InsertRows(data, texts);
    transaction.Commit();
    data.Close();
    design.Close();
}
