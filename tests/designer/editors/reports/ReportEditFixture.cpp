/*
 * Builds a fresh design file for each test, holding a Clients form with NAME and AMOUNT fields, a
 * view whose query reads the CLIENTS table, and a report on that view. AddItems writes item rows
 * through the report model's load and save. Open then builds an editor whose LoadReport reads
 * those rows, so tests add rows before opening. Open replaces any earlier editor, answers label
 * questions from Labels and collects command errors in Errors. Item and Frame find an item of the
 * open editor by name and frame it.
 */
#include "ReportEditFixture.h"

#include "Connection.h"
#include "TQueryModel.h"
#include "TdmFields.h"
#include "TestEditHost.h"
#include "ULang.h"
#include "ULangWidgets.h"

#include <QApplication>

ReportEditTest::ReportEditTest()
{
    InstallWidgetTranslation(Language);
    Language.SetFileName(SourcePath("data/Langs/English.lng"));
    WriteNewDesign(dir.Path("d.rivo"));
    OpenForTest(design, dir.Path("d.rivo"));
    const int form = AddTestForm(design, "Clients", "Sales", 1);
    int order = 0;
    // NORDER comes from ++order, so NAME gets 1 and AMOUNT 2. Captions are the lower-cased names,
    // which later appear as the field buttons' texts.
    for (const auto& [name, type] : { std::pair { "NAME", 1 }, { "AMOUNT", 3 } })
        design.Execute("INSERT INTO T_FORM_FIELDS (FK_FORM, FIELD_NAME, FIELD_TYPE, CAPTION, NORDER) VALUES "
                       "(:F, :N, :T, :C, :O)",
            { { "F", form }, { "N", QString(name) }, { "T", type }, { "C", QString(name).toLower() }, { "O", ++order } });
    // The query model reads the design's tables and adds CLIENTS. Its saved text becomes the
    // view's QUERY_SRC, from which the editor builds its field buttons.
    TdmFields fields(design);
    TQueryModel query;
    query.DBEngine = &fields.DBEngineGeneric;
    query.ReadTables();
    query.AddTable("CLIENTS", true);
    design.Execute("INSERT INTO T_VIEW (CAPTION, CATEGORY, NORDER, QUERY_SRC) VALUES ('All', 'Lists', 1, :S)",
        { { "S", query.SaveToText() } });
    // The design is fresh, so the highest key is the view just inserted. The same holds for the
    // report below.
    viewId = design.Scalar("SELECT MAX(PK_VIEW) FROM T_VIEW").toInt();
    design.Execute("INSERT INTO T_REPORT (FK_VIEW, CAPTION, CATEGORY, NORDER, REPORT_TYPE) VALUES "
                   "(:V, 'Clients', 'Lists', 1, 2)",
        { { "V", viewId } });
    reportId = design.Scalar("SELECT MAX(PK_REPORT) FROM T_REPORT").toInt();
}

void ReportEditTest::AddItems(const QList<TReportItem>& items)
{
    // The whole report is loaded and the new items are appended, so rows added earlier in the test
    // are kept.
    TReport report = LoadReport(design, reportId);
    report.Items += items;
    SaveReport(design, reportId, report, QDateTime::currentDateTime());
}

TReportItem ReportEditTest::Row(TReportSection section, int order, TDesignFieldType type, const QString& name)
{
    TReportItem item;
    item.Section = section;
    item.NOrder = order;
    item.FieldType = int(type);
    item.FieldName = name;
    item.Caption = name.toLower();
    // Items of one section sit side by side: order 0 at 20, order 1 at 130, leaving a 10-pixel gap
    // after the 100-pixel width.
    item.Left = 20 + 110 * order;
    item.Top = 10;
    item.Width = 100;
    // Labels are 20 high, every other type 39.
    item.Height = type == TDesignFieldType::Label ? 20 : 39;
    return item;
}

TfrmReportEdit& ReportEditTest::Open()
{
    // Assigning the new editor destroys the one from any earlier Open. Errors receives the
    // messages of failed commands through the test host.
    editor = std::make_unique<TfrmReportEdit>(TestEditHost(design, reportId, Errors));
    // Each label question takes the next text from Labels. An empty list returns false, which
    // cancels the new label.
    editor->AskLabel = [this](const QString&, const QString&, QString& text) {
        if (Labels.isEmpty())
            return false;
        text = Labels.takeFirst();
        return true;
    };
    // A fixed window size keeps the geometry checks of the tests repeatable.
    editor->resize(1100, 650);
    editor->LoadReport();
    editor->show();
    editor->activateWindow();
    editor->Activate();
    // Pending show, layout and focus events are handled before the test reads geometry or focus.
    QApplication::processEvents();
    return *editor;
}

QStringList ReportEditTest::StoredOrder()
{
    zdb::TStatement rows = design.Prepare("SELECT ASECTION, NORDER, FIELD_NAME FROM T_REPORT_FIELDS");
    QStringList order;
    while (rows.Next())
        order << QStringLiteral("%1:%2:%3").arg(rows.Value(0).toInt()).arg(rows.Value(1).toInt()).arg(rows.Value(2).toString());
    return order;
}

TControlField* ReportEditTest::Item(TReportSection section, const QString& name) const
{
    // Linear search by the item's name (names carry a leading "_"). It returns nullptr when no
    // item matches, so callers check it.
    for (TControlField* item : editor->Items(section))
        if (item->Name() == name)
            return item;
    return nullptr;
}

void ReportEditTest::Frame(TControlField* item)
{
    // Pending events are processed so the property pages reflect the framed item, as after a real
    // click.
    editor->SelectItem(item);
    QApplication::processEvents();
}
