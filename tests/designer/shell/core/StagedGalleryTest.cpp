#include "DesignFile.h"
#include "DesignFiles.h"
#include "TemplateGallery.h"
#include "TestSupport.h"
#include "UApplication.h"
#include "USimpleBase.h"

#include <QFile>
#include <QImageReader>
#include <gtest/gtest.h>

namespace {

// Opens a copy (the staged file stays as the build made it) and counts forms and fields.
struct TDesignCounts {
    int Forms = 0;
    int Fields = 0;
    int Categories = 0;
    QString Level;
    QString FirstCategory; // by name
};

TDesignCounts Counts(const QString& design)
{
    TTestDir dir;
    EXPECT_TRUE(IsSimpleDatabase(design)) << design.toStdString();
    const QString copy = dir.Path("copy.rivo");
    CopyDesignFile(design, copy);
    TDesignConnection c;
    OpenDesign(c, copy);
    return {c.Scalar("SELECT count(*) FROM T_FORM").toInt(),
            c.Scalar("SELECT count(*) FROM T_FORM_FIELDS WHERE FK_FORM IN (SELECT PK_FORM FROM T_FORM)").toInt(),
            c.Scalar("SELECT count(*) FROM (SELECT DISTINCT CATEGORY FROM T_FORM)").toInt(),
            TdmApplication(c).GetParam(TParamGroup::Common, "DBVERSION", ""),
            c.Scalar("SELECT MIN(CATEGORY) FROM T_FORM").toString()};
}

} // namespace

TEST(StagedGallery, EveryLanguageHasTemplatesInTwoCategories)
{
    for (const QString& language : {QString("English"), QString::fromUtf8("Français")}) {
        const QString base = TemplateBaseFolder(StagePath("Templates"), language);
        EXPECT_TRUE(base.endsWith(language + "/")) << base.toStdString();
        const QStringList categories = TemplateCategories(base);
        ASSERT_GE(categories.size(), 2) << language.toStdString();
        for (const QString& category : categories) {
            const QList<TTemplateEntry> found = ScanTemplates(base + category + "/");
            ASSERT_FALSE(found.isEmpty()) << category.toStdString();
            for (const TTemplateEntry& t : found) {
                EXPECT_FALSE(QImageReader(t.Picture).read().isNull()) << t.Picture.toStdString();
                EXPECT_TRUE(t.Hint.startsWith("<b>" + t.Name + "</b><br>")) << t.Hint.toStdString();
                const TDesignCounts counts = Counts(t.Design);
                EXPECT_EQ(counts.Level, "A6");
                EXPECT_GE(counts.Forms, 1);
                EXPECT_GE(counts.Fields, 3 * counts.Forms);
            }
        }
        EXPECT_GE(Counts(base + "Templates.rivo").Forms, 3); // the form catalogue
    }
}

TEST(StagedGallery, EachLanguageHasItsSampleDesignWithFormsInTwoCategories)
{
    const std::pair<const char*, const char*> samples[] = {{"English", "Address book"},
                                                           {"Français", "Carnet d'adresses"}};
    for (const auto& [language, category] : samples) {
        SCOPED_TRACE(language);
        const TDesignCounts counts = Counts(StagePath("Samples/" + QString::fromUtf8(language) + "/Sample.rivo"));
        EXPECT_EQ(counts.Level, "A6");
        EXPECT_GE(counts.Forms, 3);
        EXPECT_EQ(counts.Categories, 2);
        EXPECT_EQ(counts.FirstCategory, QString::fromUtf8(category));
    }
}
