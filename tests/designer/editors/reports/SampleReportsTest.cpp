// The staged sample designs: their view and one report of each type, opened in the editor.
#include "Connection.h"
#include "DesignFile.h"
#include "ReportEditFixture.h"
#include "ReportFieldButtons.h"
#include "TQueryModel.h"
#include "TdmFields.h"

#include <QImage>

TEST(SampleReports, EachTypeHasTheViewsColumnsAndFixedItems)
{
    // Each language's staged sample must hold a query source that loads without errors and whose
    // generated SQL matches the stored QUERY_SQL. It must also hold reports of types 0 to 3, one
    // of each, which the type counter reaching 4 checks.
    for (const char* language : { "English", "Français" }) {
        SCOPED_TRACE(language);
        TTestDir dir;
        CopyDesignFile(StagePath("Samples/" + QString::fromUtf8(language) + "/Sample.rivo"), dir.Path("s.rivo"));
        TDesignConnection c;
        OpenDesign(c, dir.Path("s.rivo"));
        const QString source = c.Scalar("SELECT QUERY_SRC FROM T_VIEW").toString();
        TdmFields fields(c);
        TQueryModel query;
        query.DBEngine = &fields.DBEngineGeneric;
        query.ReadTables();
        EXPECT_TRUE(query.LoadFromText(source).isEmpty());
        EXPECT_EQ(c.Scalar("SELECT QUERY_SQL FROM T_VIEW").toString(), query.GenerateSQL());
        const QList<TReportFieldButton> columns = ReportFieldButtons(source, fields.DBEngineGeneric);
        // Five columns come from the view's query, and every report must print exactly their hints
        // in the same order.
        ASSERT_EQ(columns.size(), 5);

        zdb::TStatement reports = c.Prepare("SELECT PK_REPORT, REPORT_TYPE FROM T_REPORT ORDER BY REPORT_TYPE");
        int type = 0;
        while (reports.Next()) {
            EXPECT_EQ(reports.Value(1).toInt(), type++);
            const TReport report = LoadReport(c, reports.Value(0).toInt());
            QStringList printed, pictures;
            int labels = 0, shapes = 0, headers = 0, bands = 0;
            for (const TReportItem& item : report.Items) {
                if (!item.Field.isEmpty()) {
                    printed << item.Field;
                    // AHeader counts as 0 or 1, so this sums the printed items flagged as headers.
                    // Table reports need one per column; the other types need none.
                    headers += item.AHeader;
                }
                if (item.HasPicture()) {
                    pictures << item.PictureType;
                    EXPECT_FALSE(QImage::fromData(item.Picture).isNull());
                }
                labels += item.FieldType == int(TDesignFieldType::Label);
                shapes += item.FieldType == int(TDesignFieldType::Shape);
                bands += item.Section != TReportSection::Body;
            }
            QStringList hints;
            for (const TReportFieldButton& column : columns)
                hints << column.Hint();
            EXPECT_EQ(printed, hints);
            pictures.sort();
            // Every report carries exactly one PNG and one GIF picture, each of which must decode.
            EXPECT_EQ(pictures, QStringList({ ".gif", ".png" }));
            EXPECT_GE(labels, 1);
            EXPECT_GE(shapes, 1);
            const bool table = IsTableReport(report.Type);
            EXPECT_EQ(headers, table ? int(columns.size()) : 0);
            // Only table reports place items outside the body section.
            EXPECT_EQ(bands > 0, table);
        }
        EXPECT_EQ(type, 4);
    }
}
