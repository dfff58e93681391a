#include "FieldError.h"
#include "FileError.h"
#include "TestSupport.h"
#include "UDbErrors.h"
#include "ULang.h"

#include <gtest/gtest.h>

// Each kind of engine error reads as the interface language's text naming the file; the engine's
// French words and the statement wait in the details.
TEST(DbErrors, EveryKindReadsAsTheLanguagesTextNamingTheFile)
{
    Language.SetFileName(StagePath("Langs/English.lng"));
    const std::pair<zdb::TDbErrorKind, const char*> kinds[] = {
        { zdb::TDbErrorKind::Duplicate, "msgDuplicate" },       { zdb::TDbErrorKind::FileInUse, "msgFileInUse" },
        { zdb::TDbErrorKind::NotADatabase, "msgNotADatabase" }, { zdb::TDbErrorKind::Damaged, "msgDamaged" },
        { zdb::TDbErrorKind::Other, "msgRefused" },            { zdb::TDbErrorKind::NotFound, "msgNotFound" },
        { zdb::TDbErrorKind::ReadOnly, "msgReadOnly" },         { zdb::TDbErrorKind::DiskFull, "msgDiskFull" },
    };
    for (const auto& [kind, key] : kinds) {
        SCOPED_TRACE(key);
        const zdb::EDatabaseError engine(kind, QString::fromUtf8("message du moteur"), "SELECT * FROM T_FORM");
        const EZidoError shown = TranslatedDbError(engine, "/data/Shop.rivo");
        const QString text = Language.SectionText("DbErrors", key);
        ASSERT_TRUE(text.contains("%1"));
        EXPECT_EQ(shown.Message(), text.arg("/data/Shop.rivo"));
        EXPECT_EQ(shown.Details(), "message du moteur\nSELECT * FROM T_FORM");
    }
    // Kinds whose text names what the engine tells: a depth and the limit, a function and its value,
    // a column.
    const struct {
        zdb::TDbErrorKind Kind;
        const char* Key;
        QStringList Arguments;
    } named[] = {
        { zdb::TDbErrorKind::TooDeep, "msgTooDeep", { "1200", "1000" } },
        { zdb::TDbErrorKind::TypeMismatch, "msgTypeMismatch", { "CINT", "abc" } },
        { zdb::TDbErrorKind::NotInAggregate, "msgNotInAggregate", { "T.NAME" } },
        { zdb::TDbErrorKind::TooComplex, "msgTooComplex", {} },
    };
    for (const auto& c : named) {
        SCOPED_TRACE(c.Key);
        const EZidoError shown
            = TranslatedDbError(zdb::EDatabaseError(c.Kind, "message du moteur", "SELECT 1", c.Arguments), "/data/Shop.rivo");
        QString expected = Language.SectionText("DbErrors", c.Key);
        ASSERT_FALSE(expected.isEmpty());
        expected = expected.arg("/data/Shop.rivo");
        for (const QString& argument : c.Arguments)
            expected = expected.arg(argument);
        EXPECT_EQ(shown.Message(), expected);
        EXPECT_TRUE(shown.Message().contains("/data/Shop.rivo"));
        for (const QString& argument : c.Arguments)
            EXPECT_TRUE(shown.Message().contains(argument)) << argument.toStdString();
    }
    // Without a language the engine's words are all there is to read.
    Language.SetFileName(QString());
    const EZidoError bare = TranslatedDbError(
        zdb::EDatabaseError(zdb::TDbErrorKind::Other, "message du moteur", "SELECT 1"), "/data/Shop.rivo");
    EXPECT_EQ(bare.Message(), "message du moteur");
    EXPECT_EQ(bare.Details(), "SELECT 1");
    // Other errors pass as they are, details included.
    const EZidoError own = UserError(EZidoError("Already translated", "why"), "/data/Shop.rivo");
    EXPECT_EQ(own.Message(), "Already translated");
    EXPECT_EQ(own.Details(), "why");
}

// A value the dataset layer refuses reads as the language's text with the value and the field.
TEST(DbErrors, AFieldErrorReadsAsTheLanguagesTextWithValueAndField)
{
    Language.SetFileName(StagePath("Langs/English.lng"));
    const struct {
        zdb::TFieldErrorKind Kind;
        const char* Expected;
    } cases[] = {
        { zdb::TFieldErrorKind::InvalidValue, "\"abc\" is not a valid value for the field \"Quantity\"." },
        { zdb::TFieldErrorKind::OutOfRange,
            "The value \"abc\" is out of the range of the field \"Quantity\"." },
        { zdb::TFieldErrorKind::TextTooLong,
            "The text of the field \"Quantity\" is longer than 5 characters." },
        { zdb::TFieldErrorKind::ReadOnly, "The field \"Quantity\" cannot be changed." },
        { zdb::TFieldErrorKind::Required, "The field \"Quantity\" must have a value." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Expected);
        const zdb::EFieldError error(c.Kind, "Quantity", "abc", 5);
        EXPECT_NE(error.Message(), c.Expected); // the layer's own words
        EXPECT_EQ(UserError(error, "/data/Shop.db").Message(), c.Expected);
    }
    Language.SetFileName(QString());
}

// A file that cannot be written reads as the engine's kind of the same fault naming the file,
// the system's words in the details; an engine error names its own file when the caller has none.
TEST(DbErrors, FileFaultsReadAsTheEngineKindOfTheSameName)
{
    Language.SetFileName(StagePath("Langs/English.lng"));
    const struct {
        TFileFault Fault;
        const char* Key; // nullptr: the system's words stay the message
    } cases[] = {
        { TFileFault::ReadOnly, "msgReadOnly" },
        { TFileFault::DiskFull, "msgDiskFull" },
        { TFileFault::NotFound, "msgNotFound" },
        { TFileFault::Other, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key ? c.Key : "other");
        const EZidoError shown = UserError(EFileError(c.Fault, "/out/Shop", "Unknown error"), QString());
        EXPECT_EQ(shown.Message(),
            c.Key ? Language.SectionText("DbErrors", c.Key).arg("/out/Shop") : QString("/out/Shop: Unknown error"));
        if (c.Key) {
            EXPECT_EQ(shown.Details(), "/out/Shop: Unknown error");
        }
    }
    zdb::EDatabaseError full(zdb::TDbErrorKind::DiskFull, "Le disque est plein.");
    full.SetFileName("/out/Shop.res");
    EXPECT_EQ(UserError(full, QString()).Message(), Language.SectionText("DbErrors", "msgDiskFull").arg("/out/Shop.res"));
    EXPECT_EQ(UserError(zdb::EDatabaseError(zdb::TDbErrorKind::DiskFull, "Le disque est plein."), QString()).Message(),
        "Le disque est plein."); // no file to name: the engine's words
    Language.SetFileName(QString());
}
