// The statistics window on the runtime's main window: its field buttons and the pie chart.
#include "ErrorDisplay.h"
#include "QStatFixture.h"
#include "UMain.h"
#include "UQStat.h"
#include "SkinManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QLabel>
#include <QMdiArea>
#include <QPieSeries>
#include <QPieSlice>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class QStatWindow : public ::testing::Test {
protected:
    // Closes the fixture's connections, then the main window opens app.res itself. Fixture writes
    // must therefore come before Start, or the connections must be reopened first.
    void Start()
    {
        fApp.Design.Close();
        fApp.Data.Close();
        fWindow = std::make_unique<TfrmMain>(
            nullptr, QStringList { fApp.Dir.Path("app.res") }, fSkins, fApp.Dir.Path("default.asz"), fErrors);
        // Open casts what ShowObject gives with qobject_cast, so it yields null unless ShowObject
        // built a TfrmQStat for the QStat kind.
        RegisterQStatWindows(*fWindow);
        fWindow->show();
        // An ASSERT failing in this void helper only returns from Start. The calling test goes on.
        ASSERT_TRUE(WaitUntil([&] { return fWindow->LoggedIn(); }));
    }
    TfrmQStat* Open()
    {
        return qobject_cast<TfrmQStat*>(fWindow->ShowObject(fApp.QStatId, TDesignObjectType::QStat, false));
    }
    // Lists each pie slice's label and value in the series' order, so comparisons check the order
    // as well as the counts.
    static QList<QPair<QString, double>> Slices(const TfrmQStat* window)
    {
        QList<QPair<QString, double>> slices;
        for (const QPieSlice* slice : window->Series1->slices())
            slices.append({ slice->label(), slice->value() });
        return slices;
    }

    TQStatFixture fApp;
    TSkinManager fSkins;
    TErrorDisplay fErrors;
    std::unique_ptr<TfrmMain> fWindow;
};

} // namespace

TEST_F(QStatWindow, TheFirstFieldIsShownAndEachButtonShowsItsField)
{
    fApp.AddGroupingField("TOWN", 1, 0);
    fApp.AddGroupingField("STARS", 4, 1);
    // Paris and PARIS should fall in one group. The null shows with the language's text for no
    // value.
    fApp.AddTowns({ "Lyon", "Paris", "PARIS", QVariant() });
    // Two rows get 3 stars and the other two stay null, so STARS splits 2 and 2.
    fApp.Data.Execute("UPDATE CLIENTS SET STARS=3 WHERE ID<3");
    Start();
    // The main window's button for this statistics object is found by its object name, which
    // carries the query id.
    QToolButton* button = fWindow->findChild<QToolButton*>(
        QStringLiteral("btnObject3_%1").arg(fApp.QStatId));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    TfrmQStat* window = Open();
    ASSERT_NE(window, nullptr);
    const QList<QToolButton*> buttons = window->FieldButtons();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->text(), "Town");
    EXPECT_TRUE(buttons[0]->isChecked());
    EXPECT_TRUE(window->Group->exclusive());
    EXPECT_EQ(window->lbTitle->text(), "Town");
    const auto slices = Slices(window);
    // Mode 1 puts the Paris group of 2 first; Lyon and the null slice follow with 1 each.
    ASSERT_EQ(slices.size(), 3);
    EXPECT_EQ(slices[0].first.toLower(), "paris");
    EXPECT_EQ(slices[0].second, 2);
    // the empty value's slice is labelled with the language's text for it
    EXPECT_EQ(slices.mid(1), (QList<QPair<QString, double>> { { "Lyon", 1 }, { "(none)", 1 } }));
    EXPECT_TRUE(window->Series1->slices()[0]->isLabelVisible());

    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_TRUE(buttons[1]->isChecked());
    EXPECT_FALSE(buttons[0]->isChecked());
    EXPECT_EQ(window->lbTitle->text(), "STARS");
    // Mode 4 sorts the null group as an empty label, so it comes before "3" even though its shown
    // label is "(none)".
    EXPECT_EQ(Slices(window), (QList<QPair<QString, double>> { { "(none)", 2 }, { "3", 2 } }));

    // shown again (a restore): no button more
    window->hide();
    window->show();
    EXPECT_EQ(window->FieldButtons().size(), 2);
}

TEST_F(QStatWindow, WithoutGroupingFieldsTheWindowSaysSo)
{
    // none chosen, or the only one gone with its field
    for (const bool gone : { false, true }) {
        SCOPED_TRACE(gone);
        if (gone) {
            fApp.AddGroupingField("STARS", 1, 0);
            fApp.Design.Execute("DELETE FROM T_FORM_FIELDS WHERE FIELD_NAME='STARS'");
        }
        Start();
        TfrmQStat* window = Open();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->FieldButtons().isEmpty());
        EXPECT_EQ(window->Series1->count(), 0);
        EXPECT_FALSE(window->Chart->isVisible());
        EXPECT_TRUE(window->lbNoField->isVisible());
        EXPECT_EQ(window->lbNoField->text(), "no grouping field");
        // The window is destroyed and the fixture's connections reopened, because Start closed
        // them and the next round writes through them.
        fWindow.reset();
        fApp.Design.Open();
        fApp.OpenData();
    }
}

// 5 records of 1,000: the thin slices' labels would lie on one spot; one at most is drawn,
// and the legend names every slice, after a resize too.
TEST_F(QStatWindow, ThinSlicesLeaveTheirLabelsToTheLegend)
{
    fApp.AddGroupingField("TOWN", 1, 0);
    // 995 Paris rows and five single towns make 1,000 rows, so each thin slice is 0.1% of the pie.
    QVariantList towns(995, "Paris");
    towns << "Arles" << "Brest" << "Caen" << "Dole" << "Evian";
    fApp.AddTowns(towns);
    Start();
    TfrmQStat* window = Open();
    ASSERT_NE(window, nullptr);
    QChart* chart = window->Chart->chart();
    // Waits for the chart's first layout before any size is tried.
    ASSERT_TRUE(WaitUntil([&] { return chart->plotArea().width() > 0; }));
    for (const QSize size : { QSize(912, 442), QSize(600, 300) }) {
        const QRectF before = chart->plotArea();
        window->resize(size);
        // For 912x442 the wait ends at once. For 600x300 it waits until the plot area has moved
        // from its earlier rectangle, and the pending events then run before labels are read.
        ASSERT_TRUE(WaitUntil([&] { return size == QSize(912, 442) || chart->plotArea() != before; }));
        QApplication::processEvents();
        const QList<QPieSlice*> slices = window->Series1->slices();
        ASSERT_EQ(slices.size(), 6);
        EXPECT_EQ(slices[0]->label(), "Paris");
        EXPECT_TRUE(slices[0]->isLabelVisible());
        EXPECT_LE(std::count_if(slices.begin() + 1, slices.end(), [](QPieSlice* s) { return s->isLabelVisible(); }), 1)
            << size.width();
        QStringList named;
        // Legend names are sorted because only which slices they cover is checked, not their
        // order.
        for (QLegendMarker* marker : chart->legend()->markers(window->Series1))
            named << marker->label();
        named.sort();
        EXPECT_EQ(named, (QStringList { "Arles", "Brest", "Caen", "Dole", "Evian", "Paris" }));
    }
}

TEST_F(QStatWindow, AMissingTableShowsItsErrorAndNoStaleChart)
{
    fApp.AddGroupingField("TOWN", 1, 0);
    fApp.AddGroupingField("STARS", 1, 1);
    fApp.AddTowns({ "Lyon" });
    Start();
    TfrmQStat* window = Open();
    // The single Lyon row gives one TOWN slice before the table goes.
    ASSERT_EQ(Slices(window).size(), 1);
    // Drops the table through the main window's own data connection, so the next field's query
    // fails.
    fWindow->ADOConnectionData.Execute("DROP TABLE CLIENTS");
    // Records the message boxes shown from here on.
    TModalWatcher boxes;
    QTest::mouseClick(window->FieldButtons()[1], Qt::LeftButton);
    ASSERT_EQ(boxes.Texts.size(), 1);
    // The error leaves no slices from the earlier field, though the title already names STARS.
    EXPECT_EQ(window->Series1->count(), 0);
    EXPECT_EQ(window->lbTitle->text(), "STARS");
}

TEST(QStatSlices, TheStagedProgramCountsTheSample)
{
    QProcess run;
    // The staged program prints each grouping field of the named query as a "# caption" line
    // followed by label, tab, count lines. An empty label appears as a line starting with the tab.
    run.start(StagePath("qstat_slices"), { StagePath("Samples/English/Sample.rivo"),
                                              StagePath("Samples/English/Sample.db"), "Contacts by town" });
    // Gives the process up to 30 seconds to finish.
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(run.readAllStandardOutput()),
        QString::fromUtf8("# Town\nParis\t5\nLyon\t4\nGenève\t3\nMontréal\t2\n\t2\nZürich\t1\nGeneve\t1\n"
                          "# Group\n\t1\nFamily\t4\nFriends\t4\nWork\t9\n"));

    // A caption that no query has makes the program end with code 1 and text on standard error.
    run.start(StagePath("qstat_slices"), { StagePath("Samples/English/Sample.rivo"),
                                              StagePath("Samples/English/Sample.db"), "None such" });
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 1);
    EXPECT_FALSE(run.readAllStandardError().isEmpty());
}
