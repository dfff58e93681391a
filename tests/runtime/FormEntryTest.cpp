#include "DBControls.h"
#include "ErrorDisplay.h"
#include "FormFixture.h"
#include "FormRuntime.h"
#include "UForm.h"
#include "ULang.h"
#include "SkinManager.h"
#include "UMain.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// What a user types into a form's fields, on a runtime in the fixture's language.
class FormEntry : public ::testing::Test {
protected:
    FormEntry()
        : fApp({ { "EVENTS", { { "TITLE", 1 }, { "HELD_ON", 6 }, { "SEATS", 2 } } } })
    {
        fApp.Dir.WriteFile("entry.lng",
            "[DbErrors]\nmsgInvalidValue=%1 is no value for %2\nmsgRefused=refused by %1\n"
            "msgDuplicate=twice in %1\n[frmForm]\nmsgRequired=%1 is required\n");
        Language.SetFileName(fApp.Dir.Path("entry.lng"));
        int top = 10;
        for (const char* name : { "TITLE", "HELD_ON", "SEATS" }) {
            fApp.SetField("EVENTS", name, { { "ATOP", top }, { "ALEFT", 20 }, { "AWIDTH", 200 }, { "AHEIGHT", 39 } });
            top += 50;
        }
        fWindow = StartFormRuntime(fApp, fSkins, fErrors);
        fForm = qobject_cast<TfrmForm*>(fWindow->ShowObject(FormId(), TDesignObjectType::Form, false));
        fWindow->actDataSetInsert->trigger();
    }

    int FormId() { return fWindow->ADOConnection.Scalar("SELECT PK_FORM FROM T_FORM").toInt(); }

    void Type(QWidget* widget, const QString& text)
    {
        widget->setFocus();
        QTest::keyClicks(widget, text);
    }

    TFormFixture fApp;
    TSkinManager fSkins;
    TErrorDisplay fErrors;
    std::unique_ptr<TfrmMain> fWindow;
    TfrmForm* fForm = nullptr;
};

} // namespace

// A value the data layer refuses reads in the program's language, not in the layer's words.
TEST_F(FormEntry, ARefusedValueReadsInTheLanguageOfTheProgram)
{
    ASSERT_NE(fForm, nullptr);
    Type(fForm->findChild<QLineEdit*>("_TITLE"), "Fair");
    Type(fForm->findChild<QLineEdit*>("_SEATS"), "many");
    TModalWatcher watcher;
    fWindow->actDataSetPost->trigger();
    ASSERT_TRUE(WaitUntil([&] { return !watcher.Texts.isEmpty(); }));
    QTest::qWait(100);
    EXPECT_EQ(watcher.Texts, QStringList { "many is no value for SEATS" }); // once
    EXPECT_EQ(fWindow->ADOConnectionData.Scalar("SELECT COUNT(*) FROM EVENTS").toInt(), 0);

    // an engine refusal met by a command names the data file
    fErrors.Guard([&] { fWindow->ADOConnectionData.Execute("INSERT INTO NOWHERE VALUES (1)"); });
    ASSERT_TRUE(WaitUntil([&] { return watcher.Texts.size() == 2; }));
    EXPECT_EQ(watcher.Texts.last(), "refused by " + QDir::toNativeSeparators(fApp.Dir.Path("app.db")));
}

// An empty date takes the keys typed into it, starting from today; its calendar opens on today.
TEST_F(FormEntry, AnEmptyDateTakesWhatIsTypedAndItsCalendarOpensOnToday)
{
    ASSERT_NE(fForm, nullptr);
    auto when = fForm->findChild<TsDBDateEditEx*>("_HELD_ON");
    ASSERT_NE(when, nullptr);
    when->setLocale(QLocale::c());
    when->setDisplayFormat("dd/MM/yyyy");
    const QDate today = QDate::currentDate();

    QTest::mouseClick(when, Qt::LeftButton, {}, QPoint(when->width() - 6, when->height() / 2));
    QCalendarWidget* calendar = when->calendarWidget();
    ASSERT_TRUE(WaitUntil([&] { return calendar->isVisible(); }));
    EXPECT_EQ(calendar->yearShown(), today.year());
    EXPECT_EQ(calendar->monthShown(), today.month());
    QTest::keyClick(calendar, Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([&] { return !calendar->isVisible(); }));

    Type(when, "09");
    Type(fForm->findChild<QLineEdit*>("_TITLE"), "Fair");
    fWindow->actDataSetPost->trigger();
    EXPECT_EQ(fWindow->ADOConnectionData.Scalar("SELECT HELD_ON FROM EVENTS").toDateTime().date(),
        QDate(today.year(), today.month(), 9));
}
