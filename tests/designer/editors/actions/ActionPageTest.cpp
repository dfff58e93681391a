/*
 * Tests the helpers behind the action page. BuildLists turns design rows and a list of controls
 * into option lists written as script literals. Tag fills the page template's tags, and
 * DecodeEscapes and ReadProject read a saved page back into a workspace and a script.
 * ExtractActionPackage unpacks a package file into a folder. The fixture writes a fresh design
 * file into a temporary directory and opens a connection on it, so every TEST_F starts from that
 * design.
 */
#include "ActionPage.h"
#include "DesignFiles.h"
#include "Errors.h"
#include "PackageWriter.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class ActionListsTest : public ::testing::Test {
protected:
    ActionListsTest()
    {
        WriteNewDesign(dir.Path("d.rivo"));
        OpenForTest(connection, dir.Path("d.rivo"));
    }
    // Inserts a bare field row on page 0 at order 0; only the form key, the name and the type vary
    // between calls.
    void AddField(int form, const QString& name, TDesignFieldType type)
    {
        connection.Execute("INSERT INTO T_FORM_FIELDS (FK_FORM, FIELD_NAME, FIELD_TYPE, PARENT_TAB, NORDER) "
                           "VALUES (:F, :N, :T, 0, 0)",
            { { "F", form }, { "N", name }, { "T", int(type) } });
    }
    TTestDir dir;
    // Members are destroyed in reverse order of declaration, so this connection goes before dir.
    TDesignConnection connection;
};

} // namespace

// With no controls and a fresh design, each option list holds the single pair ["",""], while
// TablesFields is an empty string rather than a pair.
TEST_F(ActionListsTest, NoControlsGiveTheEmptyOption)
{
    const TActionLists lists = TActionPage::BuildLists(connection, {});
    for (const QString* list : { &lists.Objects, &lists.ObjEvents, &lists.ObjVals, &lists.Images, &lists.Forms,
             &lists.GlobalVars, &lists.Tables })
        EXPECT_EQ(*list, R"(["",""])");
    EXPECT_EQ(lists.TablesFields, "");
}

// Objects takes every control, drops the leading underscore and sorts without regard to case, so
// "name" falls between "Logo" and "Photo". ObjEvents leaves out the Shape, ObjVals keeps only the
// Button, Text and Label, and Images keeps the Image and FixedImage.
TEST_F(ActionListsTest, ControlsAreSortedAndChosenByType)
{
    using T = TDesignFieldType;
    const TActionLists lists = TActionPage::BuildLists(connection,
        { { "_name", T::Text }, { "_Box", T::Shape }, { "_Photo", T::Image }, { "_Logo", T::FixedImage },
            { "_Title", T::Label }, { "_Go", T::Button }, { "_Grid", T::View } });
    EXPECT_EQ(lists.Objects,
        R"(["Box","Box"],["Go","Go"],["Grid","Grid"],["Logo","Logo"],["name","name"],["Photo","Photo"],)"
        R"(["Title","Title"])");
    EXPECT_EQ(lists.ObjEvents,
        R"(["Go","Go"],["Grid","Grid"],["Logo","Logo"],["name","name"],["Photo","Photo"],["Title","Title"])");
    EXPECT_EQ(lists.ObjVals, R"(["Go","Go"],["name","name"],["Title","Title"])");
    EXPECT_EQ(lists.Images, R"(["Logo","Logo"],["Photo","Photo"])");
}

TEST_F(ActionListsTest, DesignRowsAreEscapedForAScriptString)
{
    const int clients = AddTestForm(connection, "Clients", "", 1);
    const int orders = AddTestForm(connection, "Orders", "", 2);
    const int products = AddTestForm(connection, "Products", "", 3);
    // The caption holds a double quote, a backslash, a newline and a closing script tag, so that
    // one row exercises each escape.
    connection.Execute("UPDATE T_FORM SET CAPTION=:C WHERE PK_FORM=:K",
        { { "C", QString("Say \"hi\"\\\n</script>") }, { "K", orders } });
    AddField(clients, "TOWN", TDesignFieldType::Text);
    AddField(clients, "NAME", TDesignFieldType::Text);
    AddField(clients, "HEADING", TDesignFieldType::Label); // no field of the table
    AddField(products, "PRICE", TDesignFieldType::Currency);
    connection.Execute("INSERT INTO T_GLOBAL_VAR (VARNAME) VALUES ('TOTAL')");
    const TActionLists lists = TActionPage::BuildLists(connection, {});
    // Forms are sorted by caption and carry the form key as their value. In a caption, a double
    // quote becomes a single quote, a backslash is doubled, a newline becomes \n and "<" becomes
    // \x3C.
    EXPECT_EQ(lists.Forms,
        QString(R"(["Clients","%1"],["Products","%3"],["Say 'hi'\\\n\x3C/script>","%2"])")
            .arg(clients)
            .arg(orders)
            .arg(products));
    // Tables carry their position as the value. TablesFields holds one array per table in the same
    // order, with fields sorted and qualified as TABLE.FIELD. ORDERS has no fields, so it gets [],
    // and the Label HEADING is left out.
    EXPECT_EQ(lists.Tables, R"(["CLIENTS","0"],["ORDERS","1"],["PRODUCTS","2"])");
    EXPECT_EQ(lists.TablesFields,
        R"([["NAME","CLIENTS.NAME"],["TOWN","CLIENTS.TOWN"]],[],[["PRICE","PRODUCTS.PRICE"]])");
    EXPECT_EQ(lists.GlobalVars, R"(["TOTAL","TOTAL"])");
}

TEST(ActionPage, TagsGiveTheLanguageAndEscapedTexts)
{
    TActionPage page;
    page.Xml = "<xml><field name=\"TEXT\">a\"b\\c\r\n\u2028</field></xml>";
    page.JsFileName = "~1.js";
    const TTagParams lang { { "FR", "fr.js" }, { "EN", "en.js" } };
    const struct {
        const char* file;
        const char* value;
    } languages[] = { { "/x/Français.lng", "fr.js" }, { "/x/English.lng", "en.js" }, { "", "en.js" },
        { "/x/Francais.lng", "en.js" } };
    for (const auto& c : languages) {
        page.LanguageFileName = QString::fromUtf8(c.file);
        EXPECT_EQ(page.Tag("LANG", lang), c.value) << c.file;
    }
    EXPECT_EQ(page.Tag("XML", {}), R"(\x3Cxml>\x3Cfield name=\"TEXT\">a\"b\\c\r\n\u2028\x3C/field>\x3C/xml>)");
    EXPECT_EQ(page.Tag("JSFILENAME", {}), "~1.js");
    EXPECT_EQ(page.Tag("UNKNOWN", {}), "");
}

TEST(ActionPage, DecodeEscapes)
{
    const struct {
        const char* text;
        const char* decoded;
    } cases[] = { { "%41", "A" }, { "a%00b", "ab" }, { "a%G1b", "ab" }, { "ab%4", "ab" }, { "%C3%A9", "é" },
        { "é%20α", "é α" }, { "%F0%9F%98%80", "\xF0\x9F\x98\x80" }, { "", "" } };
    for (const auto& c : cases)
        EXPECT_EQ(TActionPage::DecodeEscapes(QString::fromUtf8(c.text)), QString::fromUtf8(c.decoded)) << c.text;
}

TEST(ActionPage, ReadProjectNeedsBothElements)
{
    const QString xml = R"(<div id="zXML" style="display:none"><xml><block type="text">a&nbsp;b</block></xml></div>)";
    const QString js = R"(<div id="zJS" style="display:none">action.x()%3B%0A</div>)";
    // Both outputs hold "old" values, so the test can show that a failed read leaves them
    // untouched.
    QString workspace = "old", script = "old js";
    EXPECT_FALSE(TActionPage::ReadProject(xml, workspace, script));
    EXPECT_FALSE(TActionPage::ReadProject(js, workspace, script));
    EXPECT_EQ(workspace, "old");
    EXPECT_EQ(script, "old js");
    // Both the zXML and the zJS divs must be present. The workspace turns &nbsp; into &#160;, and
    // the script is percent-decoded, so %3B becomes ";" and %0A a newline.
    ASSERT_TRUE(TActionPage::ReadProject(xml + js, workspace, script));
    EXPECT_EQ(workspace, R"(<xml><block type="text">a&#160;b</block></xml>)");
    EXPECT_EQ(script, "action.x();\n");
    // Upper-case tags are accepted, and an empty XML element yields an empty workspace.
    ASSERT_TRUE(TActionPage::ReadProject(
        QString(R"(<DIV id="zXML" style="display:none"><XML></XML></DIV>)") + js, workspace, script));
    EXPECT_EQ(workspace, "");
}

TEST(ActionPackage, ExtractionIsCompleteOrAbsent)
{
    TTestDir dir;
    const QString folder = dir.Path("ActionsZidoruvi");
    const QList<TPackageEntry> good = { { "HTML", "index.htmpl", "<#JSFILENAME>" }, { "libs", "lib.js", "1" },
        { "langs", "en.js", "2" }, { "media", "sprites.svg", "3" }, { "other", "x.txt", "4" } };
    QList<TPackageEntry> bad = good;
    // The "../" path tries to leave the folder, so extraction throws and nothing but p.frp is
    // left, not even the target folder.
    bad.append({ "media", "../escape.svg", "5" });
    dir.WriteFile("p.frp", PackageBytes(bad));
    EXPECT_THROW(ExtractActionPackage(dir.Path("p.frp"), folder), EZidoError);
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList { "p.frp" });

    dir.WriteFile("p.frp", PackageBytes(good)); // the failed one is done again
    ExtractActionPackage(dir.Path("p.frp"), folder);
    // HTML, libs and langs entries land at the folder root and media keeps its own subfolder; the
    // "other" entry is not written.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        (QStringList { "en.js", "index.htmpl", "lib.js", "media" }));
    EXPECT_TRUE(QFile::exists(folder + "/media/sprites.svg"));
    QFile::remove(folder + "/lib.js");
    ExtractActionPackage(dir.Path("p.frp"), folder); // there already: kept as it is
    EXPECT_FALSE(QFile::exists(folder + "/lib.js"));
}
