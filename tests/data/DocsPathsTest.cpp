// The paths, programs and libraries that README.md and docs/*.md name between backticks exist,
// by the rules of docs/tests.md ("Documentation check"), and the guide's map lists every library.
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Returns an empty string when the file cannot be opened, so a caller cannot tell a missing file
// from an empty one; the documents test treats both as a failure.
QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The source tree's files, relative to its root: hidden folders, npm's packages and build
// folders left out.
void CollectFiles(const QDir& root, const QString& folder, QStringList& files)
{
    // A folder that holds CMakeCache.txt is a CMake build folder, so neither it nor anything under
    // it is listed, so files written into a build folder never count as source.
    const QDir dir(root.filePath(folder));
    if (dir.exists(QStringLiteral("CMakeCache.txt")))
        return;
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Paths are joined with '/' and entries at the root get no leading slash; InSourceTree
        // compares words against exactly these relative names.
        const QString relative = folder.isEmpty() ? entry.fileName() : folder + '/' + entry.fileName();
        if (!entry.isDir())
            files << relative;
        else if (!entry.fileName().startsWith('.') && entry.fileName() != QLatin1String("node_modules"))
            CollectFiles(root, relative, files);
    }
}

// Walks the source tree once in the constructor and keeps the file list and the CMake names;
// Missing then judges each backticked word through Passes against that state and the real source
// and build folders.
class TDocsChecker {
public:
    TDocsChecker()
    {
        CollectFiles(QDir(SourcePath("")), QString(), fSourceFiles);
        // Any word starting with zido_ in any CMakeLists.txt or .cmake file is kept, whether it is
        // a target or a function name, so `zido_lib` passes if it appears anywhere in those files.
        static const QRegularExpression zidoName(R"(\bzido_\w+)");
        for (const QString& file : fSourceFiles)
            if (file.endsWith(QLatin1String("CMakeLists.txt")) || file.endsWith(QLatin1String(".cmake")))
                for (auto it = zidoName.globalMatch(ReadText(SourcePath(file))); it.hasNext();)
                    fCMakeNames.insert(it.next().captured());
    }

    const QStringList& SourceFiles() const { return fSourceFiles; }

    // What is wrong with each backticked word of `text`, as "file:line: word".
    QStringList Missing(const QString& text, const QString& fileName) const
    {
        // A span holds no backtick; its content is split on whitespace and every piece is judged
        // alone, so `scripts/bootstrap && scripts/run` gives three words.
        static const QRegularExpression span("`([^`]+)`");
        QStringList missing;
        for (auto it = span.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            // The line is one plus the number of newlines before the opening backtick, so a span
            // that runs onto the next line is reported where it starts.
            const QString where
                = fileName + ':' + QString::number(text.left(m.capturedStart()).count('\n') + 1) + ": ";
            for (const QString& word : m.captured(1).split(QRegularExpression(R"(\s+)"), Qt::SkipEmptyParts))
                if (!Passes(word))
                    missing << where + word;
        }
        return missing;
    }

private:
    QStringList fSourceFiles;
    QSet<QString> fCMakeNames;

    // Looks only at the last segment, which must not start with '.' and must end in .h, .cpp or
    // .cmake: "GalleryTemplates.cpp" matches, "docs/none.md" and ".x.h" do not.
    static bool IsCodeFile(const QString& path)
    {
        static const QRegularExpression code(R"((^|/)[^/.][^/]*\.(h|cpp|cmake)$)");
        return code.match(path).hasMatch();
    }

    // A word matches a source file exactly or as a suffix after a slash, so "db/DbFileHeader.h"
    // finds "platform/db/DbFileHeader.h" and a bare "Gone.cpp" is looked for in every folder.
    bool InSourceTree(const QString& path) const
    {
        for (const QString& file : fSourceFiles)
            if (file == path || file.endsWith('/' + path))
                return true;
        return false;
    }

    // The folder that holds the stage folder; "build/..." words and program names are resolved
    // below it, e.g. build/stage/no_program as BuildPath("stage/no_program").
    static QString BuildPath(const QString& relative)
    {
        return QFileInfo(StagePath("")).dir().filePath(relative);
    }

    // False only for a word that the rules check and that names nothing.
    bool Passes(const QString& word) const
    {
        // Brackets, pipes, quotes, '=', '~' and the like mark options, commands or expressions
        // rather than names, e.g. `[/F]`, `asc|desc]` or `~/.config/Zidoruvi/`; such words,
        // options starting with '-' and absolute paths are not checked.
        static const QRegularExpression notAPath(R"([\[\]|=:$~\\"'(){},;!?])");
        if (word.startsWith('-') || word.startsWith('/') || notAPath.match(word).hasMatch())
            return true;
        if (!word.contains('/')) {
            // Checked before the zido_ rule, so `zido_<name>` passes as a placeholder.
            if (word.contains('<') || word.contains('*'))
                return true; // a placeholder
            // Program names are looked for as built files: bench_grid under bench, test_x under
            // tests, x_demo under stage.
            static const QRegularExpression program(R"(^(bench_\w+|test_\w+|\w+_demo)$)");
            if (program.match(word).hasMatch()) {
                const char* folder = word.startsWith(QLatin1String("bench_")) ? "bench"
                    : word.startsWith(QLatin1String("test_"))                 ? "tests"
                                                                              : "stage";
                return QFileInfo::exists(BuildPath(QString(folder) + '/' + word));
            }
            if (word.startsWith(QLatin1String("zido_")))
                return fCMakeNames.contains(word);
            // Any other bare word is judged only if it names a code file, which must then be
            // somewhere in the source tree; plain words such as "Good:" pass.
            return !IsCodeFile(word) || InSourceTree(word);
        }
        // the path up to its first placeholder
        QStringList parts;
        bool cut = false;
        for (const QString& part : word.split('/', Qt::SkipEmptyParts)) {
            if (part.contains('<') || part.contains('>') || part.contains('*')
                || part.contains(QLatin1String("..."))) {
                cut = true;
                break;
            }
            parts << part;
        }
        // A word whose first segment is a placeholder has nothing left to check.
        if (parts.isEmpty())
            return true;
        const QString path = parts.join('/');
        // "build" alone passes; otherwise the rest must exist below BuildPath.
        if (parts.first() == QLatin1String("build"))
            return parts.size() == 1 || QFileInfo::exists(BuildPath(parts.mid(1).join('/')));
        // Once the first segment exists in the source tree, the whole kept path must exist there
        // too, so "docs/none.md" fails when docs exists.
        if (QFileInfo::exists(SourcePath(parts.first())))
            return QFileInfo::exists(SourcePath(path));
        if (QFileInfo::exists(StagePath(parts.first())))
            return QFileInfo::exists(StagePath(path));
        // A first segment known to neither tree: a cut path and a non-code path pass, e.g.
        // `application/x-zidoruvi-design`; a code path must still be a suffix of some source file.
        return cut || !IsCodeFile(path) || InSourceTree(path);
    }
};

// One checker is built on the first call and shared by all tests, so the tree is walked and the
// CMake files are read once per run.
const TDocsChecker& Checker()
{
    static const TDocsChecker checker;
    return checker;
}

} // namespace

// Every "Good" word must pass and only the "Bad" ones be reported, in span order; they sit on the
// fifth and sixth lines of the text, hence :5 and :6. The good words rely on files that exist in
// the real source and build trees.
TEST(DocsPaths, ReportsWhatDoesNotExist)
{
    const QString text
        = "Good: `platform/db/DbFileHeader.h`, `GalleryTemplates.cpp`, `build/stage/Zidoruvi /V v.txt`,\n"
          "`Samples/<language>/Sample.rivo`, `data/Langs/*.lng`, `bench_grid`, `test_language_keys`,\n"
          "`grid_demo [--sort FIELD asc|desc]`, `zido_lib`, `.ci/run`, `scripts/bootstrap && scripts/run`,\n"
          "`application/x-zidoruvi-design`, `/tmp/zidoruvi-XXXXXX/`, `~/.config/Zidoruvi/`, `[/F]`, "
          "`zido_<name>`.\n"
          "Bad: `platform/db/Gone.h` `Gone.cpp` `core/Gone.h` `build/stage/no_program` `docs/none.md`\n"
          "`Templates/None.rivo` `bench_none` `test_none` `none_demo` `zido_none`.\n";
    EXPECT_EQ(Checker().Missing(text, "x.md"),
        QStringList({ "x.md:5: platform/db/Gone.h", "x.md:5: Gone.cpp", "x.md:5: core/Gone.h",
            "x.md:5: build/stage/no_program", "x.md:5: docs/none.md", "x.md:6: Templates/None.rivo",
            "x.md:6: bench_none", "x.md:6: test_none", "x.md:6: none_demo", "x.md:6: zido_none" }));
}

TEST(DocsPaths, EveryNameTheReadmeAndTheGuideWriteExists)
{
    QStringList documents { "README.md" };
    // Only pages directly in docs are read, not its subfolders; the assertion below needs at least
    // one of them besides README.md.
    for (const QString& page : QDir(SourcePath("docs")).entryList({ "*.md" }, QDir::Files))
        documents << "docs/" + page;
    ASSERT_GT(documents.size(), 1);
    QStringList missing;
    for (const QString& document : documents) {
        const QString text = ReadText(SourcePath(document));
        EXPECT_FALSE(text.isEmpty()) << document.toStdString();
        missing += Checker().Missing(text, document);
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
}

TEST(DocsPaths, TheMapListsEveryLibrary)
{
    const QString map = ReadText(SourcePath("docs/README.md"));
    // Collects the first argument of each zido_library( call in the CMakeLists.txt files; each
    // must appear backticked in docs/README.md.
    static const QRegularExpression library(R"(\bzido_library\(\s*(\w+))");
    QStringList unlisted;
    int libraries = 0;
    for (const QString& file : Checker().SourceFiles())
        if (file.endsWith(QLatin1String("CMakeLists.txt")))
            for (auto it = library.globalMatch(ReadText(SourcePath(file))); it.hasNext(); ++libraries) {
                const QString name = it.next().captured(1);
                if (!map.contains('`' + name + '`'))
                    unlisted << name + " (" + file + ')';
            }
    EXPECT_GT(libraries, 10);
    EXPECT_TRUE(unlisted.isEmpty()) << unlisted.join('\n').toStdString();
}
