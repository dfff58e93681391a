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
#include <QScreen>
#include <QTest>
#include <QToolButton>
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

// A date typed in the interface's short format is stored as typed, with a two- or a four-digit
// year (read back from the data file); a text that is no date is refused with the field's
// message, stays in the field and nothing is stored. Scripts see the date itself.
TEST_F(FormEntry, TypedDatesAreStoredAsTypedAndANonDateIsRefused)
{
    ASSERT_NE(fForm, nullptr);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto when = fForm->findChild<TsDBDateEditEx*>("_HELD_ON");
    auto title = fForm->findChild<QLineEdit*>("_TITLE");
    ASSERT_NE(when, nullptr);
    const auto stored = [this](const char* title) {
        return fWindow->ADOConnectionData.Scalar("SELECT HELD_ON FROM EVENTS WHERE TITLE = :T", { { "T", title } })
            .toDateTime();
    };
    const struct {
        const char* Typed;
        const char* Title;
        QDate Expected;
    } cases[] = { { "12/20/26", "Fair", QDate(2026, 12, 20) }, { "12/18/2026", "Show", QDate(2026, 12, 18) } };
    for (const auto& c : cases) {
        Type(when, c.Typed);
        Type(title, c.Title);
        fWindow->actDataSetPost->trigger();
        EXPECT_EQ(stored(c.Title), QDateTime(c.Expected, QTime(0, 0))) << c.Typed;
        EXPECT_EQ(when->text(), QLocale().toString(c.Expected, "M/d/yyyy"));
        EXPECT_EQ(when->metaObject()->userProperty().read(when), QVariant(c.Expected)); // what scripts read
        fWindow->actDataSetInsert->trigger();
    }

    TModalWatcher watcher;
    Type(when, "12/32/2026");
    Type(title, "Bad"); // leaving the date refuses it
    fWindow->actDataSetPost->trigger();
    ASSERT_TRUE(WaitUntil([&] { return !watcher.Texts.isEmpty(); }));
    EXPECT_EQ(watcher.Texts.first(), "12/32/2026 is no value for HELD_ON");
    EXPECT_EQ(fWindow->ADOConnectionData.Scalar("SELECT COUNT(*) FROM EVENTS").toInt(), 2);
    EXPECT_EQ(when->text(), "12/32/2026");

    // a script's date goes in through the binder
    ASSERT_TRUE(when->metaObject()->userProperty().write(when, QDate(2025, 1, 2)));
    fWindow->actDataSetPost->trigger();
    EXPECT_EQ(stored("Bad"), QDateTime(QDate(2025, 1, 2), QTime(0, 0)));
    QLocale::setDefault(QLocale::c());
}

// An empty date's calendar opens on today's month, from the button or the keyboard, within the
// screen; the day chosen there is stored.
TEST_F(FormEntry, TheCalendarOfAnEmptyDateOpensOnTodayAndItsChoiceIsStored)
{
    ASSERT_NE(fForm, nullptr);
    auto when = fForm->findChild<TsDBDateEditEx*>("_HELD_ON");
    ASSERT_NE(when, nullptr);
    const QDate today = QDate::currentDate();
    auto button = when->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QCalendarWidget* calendar = when->calendarWidget();
    ASSERT_TRUE(WaitUntil([&] { return calendar->isVisible(); }));
    EXPECT_EQ(calendar->yearShown(), today.year());
    EXPECT_EQ(calendar->monthShown(), today.month());
    EXPECT_TRUE(when->screen()->availableGeometry().contains(calendar->window()->geometry()));
    QTest::keyClick(calendar->window(), Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([&] { return !calendar->isVisible(); }));
    EXPECT_TRUE(when->text().isEmpty());

    when->setFocus();
    QTest::keyClick(when, Qt::Key_F4);
    ASSERT_TRUE(WaitUntil([&] { return calendar->isVisible(); }));
    calendar->setSelectedDate(today.addDays(3));
    QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return !calendar->isVisible(); }));
    Type(fForm->findChild<QLineEdit*>("_TITLE"), "Fair");
    fWindow->actDataSetPost->trigger();
    EXPECT_EQ(fWindow->ADOConnectionData.Scalar("SELECT HELD_ON FROM EVENTS").toDateTime().date(), today.addDays(3));

    ASSERT_EQ(fForm->Data().Table.State(), zdb::TDataSetState::Browse);
    when->setFocus();
    QTest::keyClick(when, Qt::Key_F4);
    ASSERT_TRUE(WaitUntil([&] { return calendar->isVisible(); }));
    QTest::keyClick(calendar->window(), Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([&] { return !calendar->isVisible(); }));
    EXPECT_EQ(fForm->Data().Table.State(), zdb::TDataSetState::Browse) << "a calendar closed without a choice";
}
