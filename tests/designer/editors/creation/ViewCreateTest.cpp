// The view creation dialog on a real design file: lengths, duplicates and the first query.
#include "Connection.h"
#include "DesignFiles.h"
#include "TQueryModel.h"
#include "TdmFields.h"
#include "TestSupport.h"
#include "ULang.h"
#include "ULangWidgets.h"
#include "UViewCreate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ViewCreate : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallWidgetTranslation(Language);
        Language.SetFileName(SourcePath("data/Langs/English.lng"));
        WriteNewDesign(dir.Path("Shop.rivo"));
        OpenForTest(design, dir.Path("Shop.rivo"));
        // The form whose table the first query is built on.
        const int form = AddTestForm(design, "Clients", "Sales", 1);
        design.Execute("INSERT INTO T_FORM_FIELDS (FK_FORM, FIELD_NAME, FIELD_TYPE, CAPTION, NORDER) VALUES "
                       "(:F, 'NAME', 1, 'Name', 1)",
            { { "F", form } });
    }

    // Fills the dialog and clicks OK; the texts of the boxes it showed.
    QStringList Create(const QString& caption, const QString& category, int formItem)
    {
        TfrmViewCreate dlg(design);
        dlg.show();
        dlg.cbxForm->setCurrentIndex(formItem);
        // Emitted by hand, since setCurrentIndex alone does not send activated.
        emit dlg.cbxForm->activated(formItem);
        // A null caption keeps the one the dialog proposed; an empty non-null string would leave
        // the field cleared.
        if (!caption.isNull()) {
            dlg.edtCaption->clear();
            // Typed key by key, as a user would.
            QTest::keyClicks(dlg.edtCaption, caption);
        }
        dlg.cbxCategory->setCurrentText(category);
        TModalWatcher boxes;
        QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
        // Newest view key when the dialog accepted, otherwise -1.
        lastId = dlg.result() == QDialog::Accepted ? design.Scalar("SELECT MAX(PK_VIEW) FROM T_VIEW").toInt() : -1;
        // The dialog stays open exactly when a box was shown.
        EXPECT_EQ(dlg.isVisible(), !boxes.Texts.isEmpty());
        return boxes.Texts;
    }
    int Views() { return design.Scalar("SELECT COUNT(*) FROM T_VIEW").toInt(); }
    QString Text(const char* key) { return Language.SectionText("frmViewCreate", key); }

    TTestDir dir;
    TDesignConnection design;
    int lastId = -1;
};

} // namespace

TEST_F(ViewCreate, CaptionAndCategoryLengths)
{
    const struct {
        const char* caption;
        const char* category;
        const char* refusal;
    } cases[] = { { "A", "Lists", "msgCaptionLengthError" }, { "AB", "L", "msgCategoryLengthError" },
        { "AB", "Li", nullptr } };
    for (const auto& c : cases)
        EXPECT_EQ(Create(c.caption, c.category, 0), c.refusal ? QStringList { Text(c.refusal) } : QStringList())
            << c.caption;
    // Only the last case was created.
    EXPECT_EQ(Views(), 1);
}

TEST_F(ViewCreate, DuplicateCaptionIsRefusedWithTheCaption)
{
    EXPECT_TRUE(Create("Sales", "Lists", 0).isEmpty());
    // A different category does not excuse a duplicate caption.
    EXPECT_EQ(Create("Sales", "Other", 0), QStringList({ Text("msgViewAlreadyExist").arg("Sales") }));
    EXPECT_EQ(Views(), 1);
}

TEST_F(ViewCreate, FirstQueryIsTheFormsTableWithAllItsFields)
{
    // Item 1 is the Clients form.
    EXPECT_TRUE(Create(QString(), "Lists", 1).isEmpty()); // the caption comes from the form
    EXPECT_EQ(design.Scalar("SELECT CAPTION FROM T_VIEW WHERE PK_VIEW=:ID", { { "ID", lastId } }).toString(), "Clients");
    EXPECT_TRUE(design.Scalar("SELECT FVISIBLE FROM T_VIEW WHERE PK_VIEW=:ID", { { "ID", lastId } }).toBool());
    const QString source
        = design.Scalar("SELECT QUERY_SRC FROM T_VIEW WHERE PK_VIEW=:ID", { { "ID", lastId } }).toString();
    TdmFields fields(design);
    TQueryModel query;
    // The query model needs an engine before it can read the design's tables.
    query.DBEngine = &fields.DBEngineGeneric;
    query.ReadTables();
    query.LoadFromText(source);
    ASSERT_EQ(query.Tables.size(), 1);
    EXPECT_EQ(query.Tables[0].TableName, "CLIENTS");
    // Each column of the form's table is checked in the stored query.
    EXPECT_EQ(query.Tables[0].Checked, QList<bool>({ true, true }));
    // Saving the parsed query reproduces the stored text exactly.
    EXPECT_EQ(query.SaveToText(), source);

    EXPECT_TRUE(Create("No form", "Lists", 0).isEmpty());
    // Item 0 chooses no form, and the new view's query stays empty.
    EXPECT_EQ(design.Scalar("SELECT QUERY_SRC FROM T_VIEW WHERE PK_VIEW=:ID", { { "ID", lastId } }).toString(), "");
}
