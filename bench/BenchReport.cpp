// Prints a table report of 10,000 rows (two texts, a currency, a shape, a fixed picture and a
// rating per row) through the renderer, and draws the same with a plain QPdfWriter loop fed by
// a raw SQLite step loop on the same file. Prints the times, the sizes and their ratios.
#include "BenchTiming.h"
#include "Connection.h"
#include "LocalTime.h"
#include "RatingImages.h"
#include "ReportPdf.h"
#include "ReportPictures.h"
#include "TDataSet.h"
#include "UFieldTypes.h"
#include "ViewParams.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int Rows = 10000;
constexpr int RowHeight = 50; // 14 rows a page

QByteArray Logo()
{
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(QColor(0x1F, 0x4E, 0x9A));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TReportItem Item(TDesignFieldType type, const QString& field, int left, int width, bool label = true)
{
    TReportItem item;
    item.FieldType = int(type);
    item.Field = field;
    item.Caption = field;
    item.ShowLabel = label;
    item.FontSize = 10;
    item.Left = left;
    item.Top = 4;
    item.Width = width;
    item.Height = 40;
    return item;
}

TReportDefinition Definition()
{
    TReportDefinition definition;
    TReport& report = definition.Report;
    report.Type = TReportType::TablePortrait;
    report.HeaderHeight = 20;
    report.FooterHeight = 20;
    report.BodyHeight = RowHeight;
    TReportItem shape = Item(TDesignFieldType::Shape, QString(), 0, 518);
    shape.Height = 1;
    shape.Top = 46;
    TReportItem picture = Item(TDesignFieldType::FixedImage, QString(), 470, 40);
    picture.PictureType = ".png";
    picture.Picture = Logo();
    picture.PictureAttrs = PictureAttrsToInt(TPictureAttr::Stretch);
    report.Items
        = { Item(TDesignFieldType::Text, "T.NAME", 0, 150), Item(TDesignFieldType::Text, "T.CITY", 160, 100),
              Item(TDesignFieldType::Currency, "T.PRICE", 270, 80),
              Item(TDesignFieldType::Rate, "T.STARS", 360, 100), shape, picture };
    definition.ViewSQL
        = "SELECT\r\n  T.NAME as [Name], T.CITY as [City], T.PRICE as [Price], T.STARS as [Stars]\r\n"
          "FROM T\r\nORDER BY T.ID\r\n";
    return definition;
}

void Fill(zdb::TConnection& db)
{
    db.Execute("CREATE TABLE T (ID COUNTER PRIMARY KEY, NAME VARCHAR(50), CITY VARCHAR(50), PRICE Currency, "
               "STARS INTEGER)");
    db.BeginTrans();
    zdb::TStatement insert = db.Prepare("INSERT INTO T (NAME, CITY, PRICE, STARS) VALUES (:a, :b, :c, :d)");
    for (int i = 0; i < Rows; ++i) {
        insert.Bind("a", QStringLiteral("Client n°%1").arg(i));
        insert.Bind("b", i % 3 ? QStringLiteral("Lyon") : QStringLiteral("Orléans"));
        insert.Bind("c", i * 1.25);
        insert.Bind("d", i % 6);
        insert.Execute();
    }
    db.CommitTrans();
}

QString Text(sqlite3_stmt* row, int column)
{
    return QString::fromUtf8(
        reinterpret_cast<const char*>(sqlite3_column_text(row, column)), sqlite3_column_bytes(row, column));
}

// The same pages drawn by hand: one font, one image per picture, the rows of a step loop.
void PlainLoop(sqlite3* db, const QString& fileName)
{
    QFile file(fileName);
    file.open(QIODevice::WriteOnly);
    QPdfWriter writer(&file);
    writer.setResolution(72);
    writer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(596, 842), QPageSize::Point, QString(), QPageSize::ExactMatch),
            QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    QFont font("Liberation Sans");
    font.setPixelSize(10);
    font.setStyleStrategy(QFont::PreferNoShaping);
    painter.setFont(font);
    const QImage logo = ReportPicture(Logo());
    QList<QImage> stars;
    for (const QImage& image : RatingImages())
        stars << FlattenedOnWhite(image);
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db, "SELECT NAME, CITY, PRICE, STARS FROM T ORDER BY ID", -1, &row, nullptr);
    const int perPage = (842 - 78 - 40) / RowHeight;
    const double pitch = (842.0 - 78 - 40) / perPage;
    int n = 0;
    while (sqlite3_step(row) == SQLITE_ROW) {
        const int r = n++ % perPage;
        if (r == 0 && n > 1)
            writer.newPage();
        painter.save();
        painter.translate(39, 39 + 20 + r * pitch);
        const double price = sqlite3_column_double(row, 2);
        const QString cells[] = { Text(row, 0), Text(row, 1),
            QString::number(std::llround(price * 100) / 100.0, 'f', 2) + QChar(0x20AC) };
        const int lefts[] = { 0, 160, 270 };
        const int widths[] = { 150, 100, 80 };
        for (int c = 0; c < 3; ++c) {
            painter.drawText(
                QRectF(lefts[c], 4, widths[c], 15), Qt::AlignLeft | Qt::TextSingleLine, "caption");
            painter.drawText(
                QRectF(lefts[c], 19, widths[c], 25), c == 2 ? Qt::AlignRight : Qt::AlignLeft, cells[c]);
        }
        painter.drawImage(QRectF(360, 4, 100, 19), stars[sqlite3_column_int(row, 3) % 6]);
        painter.drawRect(QRectF(0, 46, 518, 1));
        painter.drawImage(QRectF(470, 4, 40, 40), logo);
        painter.restore();
    }
    sqlite3_finalize(row);
    painter.end();
}

} // namespace

int main(int argc, char** argv)
{
    PinLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    zdb::TConnection::CreateDatabase(dir.filePath("data.db"));
    zdb::TConnection db;
    db.SetDataSource(dir.filePath("data.db"));
    db.Open();
    Fill(db);
    const TReportDefinition definition = Definition();
    const QString report = dir.filePath("report.pdf"), plain = dir.filePath("plain.pdf");
    const double reportTime = Best([&] {
        zdb::TQueryDataSet query(db);
        QList<TFieldInfo> infos;
        TParamValues none;
        PrepareViewQuery(query, definition.ViewSQL, &infos, none, {});
        WriteReportPdf(definition, query, infos, report);
    });
    const double plainTime = Best([&] { PlainLoop(db.Handle(), plain); });
    const double reportSize = QFileInfo(report).size(), plainSize = QFileInfo(plain).size();
    std::printf("report: %.3f s, %.0f bytes\n", reportTime, reportSize);
    std::printf("plain QPdfWriter loop: %.3f s, %.0f bytes\n", plainTime, plainSize);
    std::printf("ratio report_time: %.2f (target < 2)\n", reportTime / plainTime);
    std::printf("ratio report_size: %.2f (target < 1.3)\n", reportSize / plainSize);
    return 0;
}
