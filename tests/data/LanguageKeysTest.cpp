// Every key the code asks for exists in every shipped language file.
//
// The code is read for lookups with literal keys:
//   Language.SectionText("frmMain", "msgX") and SectionTextDef("frmMain", "msgX", ...): the
//     section as written;
//   Language.FormText(this, "msgX") and FormTextDef(this, "msgX", ...) inside a member of a
//     window or data module class (TfrmX::, TdmX::): the section of that class (frmX, dmX).
// Lookups on another object than `this`, or with a key built at run time, are not seen: write
// them as SectionText with a literal section and key.
// The runtime reads its windows' sections from the language file the build writes, which
// copies them from the designer's sections named with an "R" after "frm" (frmRMain to frmMain):
// a runtime lookup of section frmX is looked for as frmRX.
#include "TestSupport.h"
#include "ULang.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct TAskedKey {
    QString Section, Key, Where;
};

QList<TAskedKey> AskedKeys(const QString& source, const QString& fileName)
{
    static const QRegularExpression owner(R"(\bT((?:frm|dm)\w*)::)");
    static const QRegularExpression formText(R"re(\bFormText(?:Def)?\s*\(\s*this\s*,\s*"([^"\\]*)")re");
    static const QRegularExpression sectionText(
        R"re(\bSectionText(?:Def)?\s*\(\s*"([^"\\]*)"\s*,\s*"([^"\\]*)")re");
    auto lineOf = [&](qsizetype at) { return fileName + ':' + QString::number(source.left(at).count('\n') + 1); };

    QList<TAskedKey> keys;
    for (auto it = sectionText.globalMatch(source); it.hasNext();) {
        const auto m = it.next();
        keys.append({ m.captured(1), m.captured(2), lineOf(m.capturedStart()) });
    }
    for (auto it = formText.globalMatch(source); it.hasNext();) {
        const auto m = it.next();
        QString section;
        for (auto o = owner.globalMatch(source.left(m.capturedStart())); o.hasNext();)
            section = o.next().captured(1);
        keys.append({ section, m.captured(1), lineOf(m.capturedStart()) });
    }
    return keys;
}

QString RuntimeSourceSection(const QString& section)
{
    return section.startsWith("frm", Qt::CaseInsensitive) ? "frmR" + section.mid(3) : section;
}

QList<TAskedKey> AskedKeysOfTheCode()
{
    QList<TAskedKey> keys;
    for (const char* folder : { "lib", "platform", "designer", "runtime", "converter" }) {
        QDirIterator it(SourcePath(folder), { "*.cpp", "*.h" }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString where = QDir(SourcePath("")).relativeFilePath(file.fileName());
            QList<TAskedKey> found = AskedKeys(QString::fromUtf8(file.readAll()), where);
            if (where.startsWith("runtime/"))
                for (TAskedKey& key : found)
                    key.Section = RuntimeSourceSection(key.Section);
            keys += found;
        }
    }
    return keys;
}

} // namespace

TEST(LanguageKeys, ScannerFindsBothKindsOfLookup)
{
    const QString code = R"code(
        void TfrmMain::UpdateCaption() { Language.FormText(this, "caption"); }
        QString TdmApplication::Name() const
        {
            auto f = [this] { return Language.FormTextDef(
                this, "msgName", "x"); };
            return Language.SectionText("Buttons", "OK") + Language.SectionTextDef("frmAbout", "msgHisto", "");
        }
        void Other() { Language.FormText(window, "notSeen"); Language.SectionText(section, "notSeen"); }
    )code";
    const QList<TAskedKey> keys = AskedKeys(code, "x.cpp");
    QStringList found;
    for (const TAskedKey& k : keys)
        found << k.Section + '.' + k.Key + '@' + k.Where;
    found.sort();
    EXPECT_EQ(found, QStringList({ "Buttons.OK@x.cpp:7", "dmApplication.msgName@x.cpp:5", "frmAbout.msgHisto@x.cpp:7",
                         "frmMain.caption@x.cpp:2" }));
}

TEST(LanguageKeys, EveryShippedLanguageHasEveryKeyTheCodeAsks)
{
    const QList<TAskedKey> asked = AskedKeysOfTheCode();
    ASSERT_FALSE(asked.isEmpty());
    const QFileInfoList files = QDir(SourcePath("data/Langs")).entryInfoList({ "*.lng" }, QDir::Files);
    ASSERT_GE(files.size(), 2);
    for (const QFileInfo& file : files) {
        TLanguage language;
        language.SetFileName(file.filePath());
        QStringList missing;
        for (const TAskedKey& k : asked)
            if (k.Section.isEmpty() || !language.HasKey(k.Section, k.Key))
                missing << QString("[%1] %2 (%3)").arg(k.Section, k.Key, k.Where);
        missing.removeDuplicates();
        EXPECT_TRUE(missing.isEmpty()) << file.fileName().toStdString() << " lacks:\n"
                                       << missing.join('\n').toStdString();
    }
}

// English texts put no blank before a colon, a semicolon, a question or an exclamation mark,
// as French does.
TEST(LanguageTexts, EnglishPutsNoBlankBeforePunctuation)
{
    QFile file(SourcePath("data/Langs/English.lng"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    static const QRegularExpression frenchSpacing(R"(\s[:;?!](\s|\\n|$))");
    QStringList wrong;
    int line = 0;
    for (const QByteArray& bytes : file.readAll().split('\n')) {
        ++line;
        const QString text = QString::fromLatin1(bytes).trimmed();
        const qsizetype equals = text.indexOf('=');
        if (equals > 0 && !text.startsWith(';') && frenchSpacing.match(text.mid(equals + 1)).hasMatch())
            wrong << QString::number(line) + ": " + text;
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}
