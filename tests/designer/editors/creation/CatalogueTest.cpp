/*
 * Loads the English language file once. For each staged catalogue language, the test copies
 * Templates.rivo into a temporary directory beside a new design and opens both. It reads every
 * model in NORDER order and creates a form from each in the design with CreateForm, under the
 * category "Models". It then checks each created form's fields against its page count.
 */
#include "Connection.h"
#include "DesignFile.h"
#include "DesignFiles.h"
#include "TestSupport.h"
#include "UFieldTypes.h"
#include "UFormCreation.h"
#include "ULang.h"

#include <gtest/gtest.h>

// Every model of the staged catalogue, in both languages, becomes a form of a new design; its
// fields have distinct names the name rule keeps, lie on the model's pages and have the
// heights their types hold.
TEST(StagedCatalogue, EveryModelCopiesIntoANewDesign)
{
    Language.SetFileName(SourcePath("data/Langs/English.lng"));
    for (const QString& language : { QString("English"), QString::fromUtf8("Français") }) {
        TTestDir dir;
        ASSERT_TRUE(
            CopyDesignFile(StagePath("Templates/" + language + "/Templates.rivo"), dir.Path("t.rivo")));
        WriteNewDesign(dir.Path("d.rivo"));
        TDesignConnection catalogue, design;
        OpenForTest(catalogue, dir.Path("t.rivo"));
        OpenForTest(design, dir.Path("d.rivo"));

        QList<std::pair<int, QString>> models;
        zdb::TStatement q = catalogue.Prepare("SELECT PK_FORM, CAPTION FROM T_FORM ORDER BY NORDER");
        while (q.Next())
            models.append({ q.Value(0).toInt(), q.Value(1).toString() });
        // The statement is reset once its rows are read, before the catalogue is passed to
        // CreateForm.
        q.Reset();
        // A catalogue must hold at least five models.
        EXPECT_GE(models.size(), 5) << language.toStdString();
        for (const auto& [model, caption] : models) {
            const int id = CreateForm(design, caption, "Models", { &catalogue, model });
            // Pages are the CRLF-separated entries of TABS, with empty ones skipped. PARENT_TAB is
            // checked below this count, so it is a zero-based page index.
            const int pages = design.Scalar("SELECT TABS FROM T_FORM WHERE PK_FORM=:P", { { "P", id } })
                                  .toString()
                                  .split("\r\n", Qt::SkipEmptyParts)
                                  .size();
            zdb::TStatement f = design.Prepare("SELECT FIELD_NAME, FIELD_TYPE, AHEIGHT, AWIDTH, PARENT_TAB "
                                               "FROM T_FORM_FIELDS WHERE FK_FORM=:F");
            f.Bind("F", id);
            QStringList names;
            while (f.Next()) {
                const QString name = f.Value(0).toString();
                const std::string where = (caption + "." + name).toStdString();
                // A field name must survive NormalizeFieldName unchanged and appear only once per
                // form.
                EXPECT_EQ(NormalizeFieldName(name), name) << where;
                EXPECT_FALSE(names.contains(name)) << where;
                names << name;
                const TDesignFieldType type = FieldTypeFromValue(f.Value(1).toInt());
                EXPECT_TRUE(IsDataFieldType(type)) << where;
                const int height = f.Value(2).toInt();
                // Text and every type not listed expect a height of 39. Memo must be taller,
                // RadioButton at least 35 and Image at least 75, and Rate must also be 100 wide.
                switch (type) {
                case TDesignFieldType::Text:
                    EXPECT_EQ(height, 39) << where;
                    break;
                case TDesignFieldType::Memo:
                    EXPECT_GT(height, 39) << where;
                    break;
                case TDesignFieldType::Checkbox:
                    EXPECT_EQ(height, 21) << where;
                    break;
                case TDesignFieldType::Rate:
                    EXPECT_EQ(height, 19) << where;
                    EXPECT_EQ(f.Value(3).toInt(), 100) << where;
                    break;
                case TDesignFieldType::RadioButton:
                    EXPECT_GE(height, 35) << where;
                    break;
                case TDesignFieldType::Image:
                    EXPECT_GE(height, 75) << where;
                    break;
                default:
                    EXPECT_EQ(height, 39) << where;
                    break;
                }
                EXPECT_LT(f.Value(4).toInt(), pages) << where;
            }
            // A created form must hold at least five fields.
            EXPECT_GE(names.size(), 5) << caption.toStdString();
        }
    }
}
