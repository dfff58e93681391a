/*
 * Checks the templates and samples that the build stages. Each language needs at least two
 * template categories, and each template needs a readable picture, a hint that opens with its bold
 * name, and a design at level A6 with at least three fields per form. Each sample must have forms
 * in exactly two categories, and the French sample must repeat no English text apart from a few
 * shared words. Designs are always opened from copies, so the staged files stay untouched.
 */
#include "DesignFile.h"
#include "DesignFiles.h"
#include "TemplateGallery.h"
#include "TestSupport.h"
#include "UApplication.h"
#include "USimpleBase.h"

#include <QFile>
#include <QImageReader>
#include <QMap>
#include <QRegularExpression>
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
    // The check runs on the staged file itself, before it is copied.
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
        // The scan paths below are appended directly to this folder, so it must end in the
        // language name and a slash.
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
                // This bounds the total number of fields, so it gives at least three fields per
                // form on average, not on each form.
                EXPECT_GE(counts.Fields, 3 * counts.Forms);
            }
        }
        // The form catalogue sits in the base folder beside the category folders and is checked
        // apart from them.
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

// Every text a user of the French sample meets is French: none is also a text of the English
// sample, but the words both languages write alike.
TEST(StagedGallery, TheFrenchSampleHoldsNoEnglishCaption)
{
    // Each query returns one text column. VALUES is bracketed because it is an SQL keyword.
    const char* const kTexts[] = {
        "SELECT CAPTION FROM T_FORM",
        "SELECT CATEGORY FROM T_FORM",
        "SELECT TABS FROM T_FORM",
        "SELECT CAPTION FROM T_FORM_FIELDS",
        "SELECT [VALUES] FROM T_FORM_FIELDS",
        "SELECT PROFIL FROM T_SECURITY_PROFIL",
        "SELECT CAPTION FROM T_VIEW",
        "SELECT CATEGORY FROM T_VIEW",
        "SELECT CAPTION FROM T_REPORT",
        "SELECT CATEGORY FROM T_REPORT",
        "SELECT CAPTION FROM T_REPORT_FIELDS WHERE FIELD_TYPE NOT IN (8, 13)", // pictures and shapes show
                                                                               // none
        "SELECT CAPTION FROM T_QSTAT",
        "SELECT CATEGORY FROM T_QSTAT",
    };
    const QStringList alike = { "Contacts", "ID", "Notes", "Photo", "Stock" };
    const auto texts = [&](const char* language) {
        TTestDir dir;
        CopyDesignFile(
            StagePath("Samples/" + QString::fromUtf8(language) + "/Sample.rivo"), dir.Path("copy.rivo"));
        TDesignConnection c;
        OpenDesign(c, dir.Path("copy.rivo"));
        QMap<QString, QString> found; // text -> where
        for (const char* query : kTexts) {
            zdb::TStatement rows = c.Prepare(query);
            // A multi-line value is split on runs of CR and LF, and each trimmed, non-empty line
            // counts as its own text.
            while (rows.Next())
                for (const QString& line : rows.Value(0).toString().split(QRegularExpression("[\r\n]+")))
                    if (!line.trimmed().isEmpty())
                        found.insert(line.trimmed(), query);
        }
        return found;
    };
    const QMap<QString, QString> english = texts("English"), french = texts("Français");
    // This guards against an empty English set, which would let every French text pass.
    ASSERT_TRUE(english.contains("Users"));
    // For a repeated text the map keeps the last query that found it, and that query is used only
    // in the failure message.
    for (auto it = french.begin(); it != french.end(); ++it)
        EXPECT_TRUE(!english.contains(it.key()) || alike.contains(it.key()))
            << it.key().toStdString() << " in " << it.value().toStdString();
}
