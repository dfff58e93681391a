// The report kind on the designer's main window: opened from the object list, saved by Ctrl+S.
#include "ReportEditorKind.h"
#include "DesignObjects.h"
#include "EditorTabs.h"
#include "MainOnDesign.h"
#include "ReportEditFixture.h"

#include <QAction>
#include <QApplication>
#include <QTest>

TEST_F(ReportEditTest, CtrlSOnTheKeyboardTargetSavesTheReport)
{
    AddItems({ Row(TReportSection::Body, 1, TDesignFieldType::Text, "NAME") });
    // The fixture's connection is closed before the main window opens the same file. Registering
    // the report editor lets actEdit open the listed report in a tab.
    design.Close();
    TMainOnDesign window(dir.Path("d.rivo"));
    TfrmMain& main = window.Main();
    RegisterReportEditor(main);
    ASSERT_TRUE(window.Start());
    main.LoadObjects(otReport, reportId);
    main.actEdit->trigger();
    auto* report = qobject_cast<TfrmReportEdit*>(main.EditorTabs->ActiveEditor());
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    report->AskLabel = [](const QString&, const QString&, QString& text) {
        text = "Total";
        return true;
    };
    // The added label marks the editor modified and puts the focus on ZAC.
    report->AddItem(TDesignFieldType::Label);
    QApplication::processEvents();
    ASSERT_TRUE(report->ZAC->hasFocus());

    // Ctrl+S goes to the focused widget. Afterwards the editor is unmodified and the table holds
    // two rows: NAME and the new label.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(report->Modified());
    EXPECT_EQ(main.ADOConnection.Scalar("SELECT COUNT(*) FROM T_REPORT_FIELDS").toInt(), 2);
}
