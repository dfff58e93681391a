/*
 * Tests that a language file, written in the single-byte Windows code page, retranslates a
 * dialog's widgets and action by object name from the section named after the dialog's class, and
 * that a Qt translator fed by the global Language object replaces standard message-box button
 * texts. The fixture writes the file, installs widget translation into its own TLanguage and then
 * points it at the file, so each fixture test calls Load before TranslateForm. TfrmAbout supplies
 * one widget of each translated kind with known starting values, so a test can tell what was
 * changed from what was left alone.
 */
#include "Cp1252.h"
#include "TestSupport.h"
#include "ULang.h"
#include "ULangTranslator.h"
#include "ULangWidgets.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Every object name matches a key prefix used in the language files; the starting values (title
// "untranslated", text "OK", max length 5) are what the skip tests expect to survive.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    TfrmAbout()
    {
        setWindowTitle("untranslated");
        auto layout = new QVBoxLayout(this);
        // Sets the name that language keys are matched against and adds the widget to the layout;
        // it returns the base pointer, hence the casts at each call.
        auto add = [&](QWidget* w, const char* name) {
            w->setObjectName(name);
            layout->addWidget(w);
            return w;
        };
        btnOK = static_cast<QPushButton*>(add(new QPushButton("OK"), "btnOK"));
        Label1 = static_cast<QLabel*>(add(new QLabel("label"), "Label1"));
        Edit1 = static_cast<QLineEdit*>(add(new QLineEdit, "Edit1"));
        ListBox1 = static_cast<QListWidget*>(add(new QListWidget, "ListBox1"));
        ComboBox1 = static_cast<QComboBox*>(add(new QComboBox, "ComboBox1"));
        Memo1 = static_cast<QPlainTextEdit*>(add(new QPlainTextEdit, "Memo1"));
        PageControl = static_cast<QTabWidget*>(add(new QTabWidget, "PageControl"));
        // The page lives in the tab widget, not the layout, so its Caption key shows up as the
        // text of tab 0.
        tsGene = new QWidget;
        tsGene->setObjectName("tsGene");
        PageControl->addTab(tsGene, "page");
        // Parented to the dialog with no widget; the test expects its Caption and Hint keys to
        // reach text and tool tip.
        actQuit = new QAction("quit", this);
        actQuit->setObjectName("actQuit");
        // A starting limit of 5 makes both the change to 12 and a refused non-numeric value
        // visible.
        Edit1->setMaxLength(5);
    }

    QPushButton* btnOK;
    QLabel* Label1;
    QLineEdit* Edit1;
    QListWidget* ListBox1;
    QComboBox* ComboBox1;
    QPlainTextEdit* Memo1;
    QTabWidget* PageControl;
    QWidget* tsGene;
    QAction* actQuit;
};

class TranslateForm : public ::testing::Test {
protected:
    // Writes the text re-encoded to the single-byte code page, then installs widget translation
    // and points lang at the file, the same sequence MissingFileChangesNothing uses with an absent
    // path.
    void Load(const QString& text)
    {
        dir.WriteFile("Test.lng", StringToCp1252(text));
        InstallWidgetTranslation(lang);
        lang.SetFileName(dir.Path("Test.lng"));
    }

    TTestDir dir;
    TLanguage lang;
    TfrmAbout form;
};

} // namespace

TEST_F(TranslateForm, AppliesTheWindowSection)
{
    // The [TfrmAbout] section must be ignored; keys match without regard to case (BTNOK, caption),
    // \n in a value becomes a line break while \N stays literal, and list values split on \n with
    // items trimmed and a trailing separator adding no item, so " a \n\nb\n" gives a, empty, b.
    Load("[TfrmAbout]\nCaption=wrong section\n"
         "[frmAbout]\n"
         "Caption=À propos\n"
         "BTNOK.caption=Fermer\n"
         "Label1.Caption=Line one\\nLine two\\Nstays\n"
         "ListBox1.Items= a \\n\\nb\\n\n"
         "ComboBox1.Items=un\\ndeux\n"
         "Memo1.Lines=l1\\nl2\n"
         "tsGene.Caption=Général\n"
         "actQuit.Caption=Quitter\n"
         "actQuit.Hint=Ferme le programme\n"
         "btnOK.Font.Name=Courier\n"
         "btnOK.Font.Size=14\n"
         "Edit1.MaxLength=12\n");
    lang.TranslateForm(&form);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("À propos"));
    EXPECT_EQ(form.btnOK->text(), "Fermer");
    EXPECT_EQ(form.Label1->text(), "Line one\nLine two\\Nstays");
    ASSERT_EQ(form.ListBox1->count(), 3);
    EXPECT_EQ(form.ListBox1->item(0)->text(), "a");
    EXPECT_EQ(form.ListBox1->item(1)->text(), "");
    EXPECT_EQ(form.ListBox1->item(2)->text(), "b");
    EXPECT_EQ(form.ComboBox1->count(), 2);
    EXPECT_EQ(form.Memo1->toPlainText(), "l1\nl2");
    EXPECT_EQ(form.PageControl->tabText(0), QString::fromUtf8("Général"));
    EXPECT_EQ(form.actQuit->text(), "Quitter");
    EXPECT_EQ(form.actQuit->toolTip(), "Ferme le programme");
    EXPECT_EQ(form.btnOK->font().family(), "Courier");
    EXPECT_EQ(form.btnOK->font().pointSize(), 14);
    EXPECT_EQ(form.Edit1->maxLength(), 12);
}

TEST_F(TranslateForm, SkipsWhatItMayNotOrCannotSet)
{
    // Each bad line is skipped alone: an empty Caption keeps the title, unknown components and
    // properties and a non-numeric MaxLength are ignored, objectName and enabled cannot be set
    // from the file, a Caption on a list is dropped, and the last line shows processing went on.
    Load("[frmAbout]\n"
         "Caption=\n"
         "NoSuchComponent.Caption=x\n"
         "btnOK.NoSuchProperty=x\n"
         "Edit1.MaxLength=abc\n"
         "btnOK.objectName=hacked\n"
         "Edit1.enabled=false\n"
         "ListBox1.Caption=not a caption holder\n"
         "Label1.Caption=still applied\n");
    lang.TranslateForm(&form);
    EXPECT_EQ(form.windowTitle(), "untranslated");
    EXPECT_EQ(form.Edit1->maxLength(), 5);
    EXPECT_EQ(form.btnOK->objectName(), "btnOK");
    EXPECT_TRUE(form.Edit1->isEnabled());
    EXPECT_EQ(form.Label1->text(), "still applied");
}

TEST_F(TranslateForm, MissingFileChangesNothing)
{
    InstallWidgetTranslation(lang);
    lang.SetFileName(dir.Path("Absent.lng"));
    lang.TranslateForm(&form);
    EXPECT_EQ(form.windowTitle(), "untranslated");
    EXPECT_EQ(form.btnOK->text(), "OK");
}

// The section is the class name without its first letter: TfrmAbout gives frmAbout, the section
// the other tests fill.
TEST(LanguageSection, ClassNameWithoutItsFirstLetterOrNamespace)
{
    TfrmAbout form;
    EXPECT_EQ(TLanguage::SectionOf(&form), "frmAbout");
}

// Uses the global Language instead of a fixture object; the translator takes texts from the
// [Buttons] section, and a button with no entry is compared with its mnemonic ampersand removed.
TEST(LanguageTranslator, StandardButtonsTakeTheLanguageTexts)
{
    TTestDir dir;
    dir.WriteFile("Test.lng", "[Buttons]\nYes=Oui\nCancel=Annuler\n");
    Language.SetFileName(dir.Path("Test.lng"));
    TLanguageTranslator translator;
    QApplication::installTranslator(&translator);
    QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), "Oui");
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "Annuler");
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&'), "No"); // not in the file: Qt's own
    QApplication::removeTranslator(&translator);
    // Clears the global file so later tests start with no language loaded.
    Language.SetFileName(QString());
}

#include "TranslateFormTest.moc"
