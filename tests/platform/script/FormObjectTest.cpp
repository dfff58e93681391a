/*
 * Tests the Form named item, which gives scripts the child controls of a window. The fixture
 * builds a window of named controls and registers the form scriptlet beside a recording Host. Each
 * test runs script text through Echoes, which clears the log and errors, optionally adds the
 * prelude, executes, and returns the echoed texts. Controls and properties are found in any case,
 * and the Host command "kill" lets a script delete the label while it runs.
 */
#include "ScriptFiles.h"
#include "ScriptTestSupport.h"
#include "WidgetProperties.h"

#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QJSEngine>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A window with named controls, seen by scripts as "Form" beside a recording Host whose
// command "kill" deletes the label.
class FormObject : public ::testing::Test {
protected:
    // Every control gets an object name, and scripts reach it as a member of Form in any case, so
    // "_PRICE" is read as Form._Price.
    FormObject()
    {
        window.setObjectName("frmForm");
        window.setWindowTitle("Clients");
        label = new QLabel("Hello", &window);
        label->setObjectName("_LABEL");
        label->setGeometry(10, 20, 100, 18);
        edit = new QLineEdit("Ann", &window);
        edit->setObjectName("_NAME");
        auto* price = new QDoubleSpinBox(&window);
        price->setObjectName("_PRICE");
        price->setValue(2.5);
        day = new QDateEdit(QDate(2024, 3, 15), &window);
        day->setObjectName("_DAY");
        (new QPlainTextEdit("line 1\nline 2", &window))->setObjectName("_MEMO");
        (new QPushButton("OK", &window))->setObjectName("_OK");
        // The label is held by a QPointer, so after "kill" deletes it the pointer reads null and
        // later checks see that the control is gone.
        host.Answer = [this](const QString& command, const THostScriptlet::TCallArgs&) {
            if (command == "kill")
                delete label.data();
            return QString();
        };
        script.AddNamedItem(CreateFormScriptlet(&window));
        script.AddNamedItem(host.Scriptlet());
        script.OnError = [this](const TScriptError& e) { errors << e.Description; };
    }
    // The texts the script echoes.
    QStringList Echoes(const QString& text, bool prelude = false)
    {
        host.Log.clear();
        errors.clear();
        // The prelude supplies $ and action, so only the tests that use them pass true.
        script.Prelude = prelude ? ScriptPrelude() : QString();
        script.Lines = QStringList { text };
        script.Execute();
        // Strips the "Echo(...)" wrapper; DotMatchesEverything lets the two-line memo text match.
        // Other entries, such as "Call(kill|||||)", stay as logged.
        return host.Log.replaceInStrings(
            QRegularExpression("^Echo\\((.*)\\)$", QRegularExpression::DotMatchesEverythingOption), "\\1");
    }
    QString Error(const QString& text)
    {
        Echoes(text);
        // value(0) gives an empty text when the script raised no error.
        return errors.value(0);
    }

    QWidget window;
    QPointer<QLabel> label;
    QLineEdit* edit;
    QDateEdit* day;
    TRecordingHost host;
    TJavaScript script;
    QStringList errors;
};

} // namespace

TEST_F(FormObject, PropertiesReadAsScriptsExpect)
{
    edit->setToolTip("Name");
    // Booleans read as "True", geometry reads as numbers and a date reads as yyyy-mm-dd.
    EXPECT_EQ(
        Echoes("Host.Echo(Form.caption); Host.Echo(Form._label.CAPTION); Host.Echo(Form._name.Text);"
               "Host.Echo(Form._Price.text); Host.Echo(Form._day.Text); Host.Echo(Form._memo.Text);"
               "Host.Echo(Form._label.Visible); Host.Echo(Form._label.Enabled); Host.Echo(Form._ok.caption);"
               "Host.Echo([Form._label.left, Form._label.Top, Form._label.width, Form._label.height].join());"
               "Host.Echo(typeof Form._label.left); Host.Echo(Form._name.hint); Host.Echo(typeof "
               "Form._name.font.size);"),
        QStringList({ "Clients", "Hello", "Ann", "2.5", "2024-03-15", "line 1\nline 2", "True", "True", "OK",
            "10,20,100,18", "number", "Name", "number" }));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(FormObject, PropertiesTakeScriptValues)
{
    // Each value is converted to its property's type: the number 5 becomes the text "5", 'False'
    // becomes false and '120' becomes a width of 120. Colors are integers with red in the low
    // byte, so 255 is red and 0x0080ff is QColor(255, 0x80, 0). Assigning to the control itself is
    // ignored without an error.
    Echoes("Form._name.Text = 5; Form._label.Visible = false; Form._ok.enabled = 'False'; Form._label.Width "
           "= '120';"
           "Form._day.text = '2025-01-02'; Form._label.Font.Color = 255; Form._label.color = 0x0080ff;"
           "Form._label.font.size = 14; Form._label.FONT.name = 'Serif'; Form.Caption = 'Orders';"
           "Form._label.Caption = true; Form._label = 'ignored';");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(edit->text(), "5");
    EXPECT_TRUE(label->isHidden());
    EXPECT_FALSE(window.findChild<QPushButton*>("_OK")->isEnabled());
    EXPECT_EQ(label->width(), 120);
    EXPECT_EQ(day->date(), QDate(2025, 1, 2));
    EXPECT_EQ(label->palette().color(label->foregroundRole()), QColor(255, 0, 0));
    EXPECT_EQ(label->palette().color(label->backgroundRole()), QColor(255, 0x80, 0));
    EXPECT_EQ(FontColorOf(label), 255);
    EXPECT_EQ(label->font().pointSize(), 14);
    EXPECT_EQ(label->font().family(), "Serif");
    EXPECT_EQ(window.windowTitle(), "Orders");
    EXPECT_EQ(label->text(), "True");
}

TEST_F(FormObject, UnknownNamesAndBadValuesAreScriptErrors)
{
    const struct {
        const char* Script;
        const char* Error;
    } cases[] = {
        { "Form._label.Text", "'Text'" },
        { "Form._nothing.Caption", "'_nothing'" },
        { "Form._ok.deleteLater()", "'deleteLater'" },
        { "Form._ok.click()", "'click'" },
        { "Form._label.Visible = 'maybe'", "'Visible': maybe" },
        { "Form._label.Color = -1", "'Color': -1" },
        { "Form._label.Left = 'left'", "'Left': left" },
        { "Form._day.Text = 'soon'", "'Text': soon" },
    };
    // Each error names the unknown member in quotes, or names the property and the value that
    // could not be converted; widget methods such as deleteLater and click cannot be reached.
    for (const auto& c : cases)
        EXPECT_TRUE(Error(c.Script).contains(c.Error))
            << c.Script << " gave " << Error(c.Script).toStdString();
}

TEST_F(FormObject, EachReadIsANewObjectOnTheSameControlAndReadsEmptyOnceItIsGone)
{
    // Each read makes a new wrapper, so a === b is false, yet a change made through a shows
    // through b. Once "kill" has run, reads give empty texts, so Caption and Left join to "|", and
    // writes are dropped without an error.
    EXPECT_EQ(Echoes("var a = Form._label, b = Form._LABEL; Host.Echo(a === b); a.Caption = 'Changed';"
                     "Host.Echo(b.caption); Host.Echo(String(a));"
                     "Host.Call('kill'); Host.Echo(a.Caption + '|' + a.Left); a.Caption = 'x';"),
        QStringList({ "False", "Changed", "[object Component]", "Call(kill|||||)", "|" }));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(FormObject, CssSetsLiteralsAndTextsWithoutRunningThem)
{
    // css stores literals: "'Hi there'" loses its quotes and 'alert(1)' stays text. 'x' sets left,
    // '0x20' parses as 32, and colors come back as HTML hex, so 255 reads as "#ff0000".
    const QStringList echoes = Echoes(
        "$('#LABEL').css('caption', \"'Hi there'\"); Host.Echo(Form._label.caption);"
        "$('#LABEL').css('caption', 'alert(1)'); Host.Echo($('#LABEL').css('caption'));"
        "$('#LABEL').css('x', 30); $('#LABEL').css('width', '0x20'); Host.Echo(Form._label.left + ',' + "
        "Form._label.width);"
        "$('#LABEL').css('background-color', '#ff8000'); Host.Echo($('#LABEL').css('background-color'));"
        "$('#LABEL').css('font.color', 255); Host.Echo($('#LABEL').css('font.color'));"
        "action.setDisplay('LABEL', false); Host.Echo(action.getDisplay('LABEL') + ',' + "
        "$('#LABEL').css('visible'));"
        "$('#LABEL').css('visible', 'true'); Host.Echo(action.getDisplay('LABEL'));",
        true);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(echoes,
        QStringList({ "Hi there", "alert(1)", "30,32", "#ff8000", "#ff0000", "false,False", "True" }));
}
