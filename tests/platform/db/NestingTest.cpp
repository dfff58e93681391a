// Statements nested past the limit are refused, naming their depth, before the translator's
// recursion could overflow a thread's stack of 1 MB; at the limit they translate on such a stack.
#include "DbMessages.h"
#include "DbTestSupport.h"
#include "JetTranslator.h"

#include <QThread>

using namespace zdb;

namespace {

// Runs `run` on a thread whose stack holds 1 MB.
template <class F> void OnSmallStack(F run)
{
    // The unique_ptr deletes the thread once it has finished.
    std::unique_ptr<QThread> thread(QThread::create(run));
    // The stack size must be set before start to apply.
    thread->setStackSize(1 << 20);
    thread->start();
    // Waiting keeps everything `run` captures by reference alive until the thread is done.
    thread->wait();
}

// For example, Nested("ABS(", ")", 2) gives "SELECT ABS(ABS(1))".
QString Nested(const QString& open, const QString& close, int depth)
{
    return "SELECT " + open.repeated(depth) + "1" + close.repeated(depth);
}

} // namespace

TEST(Nesting, PastTheLimitAStatementIsRefusedNamingItsDepth)
{
    TDbFixture f;
    f.Run({ "CREATE TABLE T (N INTEGER)" });
    const struct {
        QString Sql;
        int Depth;
    } cases[] = {
        { Nested("(", ")", 30000), 30000 },
        { Nested("ABS(", ")", 10000), 10000 },
        { Nested("(SELECT N + ", " FROM T)", MaxNesting + 1), MaxNesting + 1 },
        { Nested("1 IN (SELECT N FROM T WHERE N IN (SELECT N FROM T WHERE ", "))", 600), 1200 },
        { Nested("CASE WHEN N > 0 THEN ", " END", 2000), 2000 },
        { Nested("NOT ", "", 5000), 5000 },
        { Nested("- (", ")", 1200), 1200 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Depth);
        // Filled on the worker thread and read only after it has been waited for.
        std::optional<EDatabaseError> error;
        OnSmallStack([&] {
            try {
                // The exception is caught on the worker thread itself and handed back through
                // `error`.
                f.Db->Prepare(c.Sql);
            } catch (const EDatabaseError& e) {
                error = e;
            }
        });
        // ASSERT stops this case before `error` would be dereferenced empty.
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Kind(), TDbErrorKind::TooDeep);
        EXPECT_EQ(
            error->Arguments(), (QStringList { QString::number(c.Depth), QString::number(MaxNesting) }));
        EXPECT_TRUE(error->Message().startsWith(DbMessages::TooDeep(c.Depth, MaxNesting)));
    }
}

TEST(Nesting, AtTheLimitAStatementTranslatesOnASmallStack)
{
    const QString statements[] = {
        Nested("(", ")", MaxNesting),
        Nested("ABS(", ")", MaxNesting),
        Nested("(SELECT ", ")", MaxNesting),
        Nested("(SELECT * FROM ", ")", MaxNesting),
        Nested("1 IN (SELECT 1 FROM T WHERE 1 IN (SELECT 1 FROM T WHERE ", "))", MaxNesting / 2),
        Nested("1 = ANY (SELECT ", ")", MaxNesting),
        Nested("- (", ")", MaxNesting - 1),
        Nested("CASE WHEN 1 THEN ", " END", MaxNesting),
    };
    for (const QString& sql : statements) {
        QByteArray translated;
        // Only the translator runs here, with no connection, on the 1 MB stack.
        OnSmallStack([&] { translated = Translate(sql)->Sql; });
        EXPECT_TRUE(translated.startsWith("SELECT ")) << sql.left(60).toStdString();
    }
}

namespace {

// IIF(N = 1, 'v1', IIF(N = 2, 'v2', ... 'none')), `depth` IIFs deep.
QString IifChain(int depth)
{
    // For example, IifChain(2) gives "IIF(N = 1, 'v1', IIF(N = 2, 'v2', 'none'))"; %1 fills both
    // places.
    QString sql;
    for (int i = 1; i <= depth; ++i)
        sql += QStringLiteral("IIF(N = %1, 'v%1', ").arg(i);
    return sql + "'none'" + QString(depth, u')');
}

} // namespace

// A chain of IIFs in their false parts and brackets that only group cost SQLite's parser nothing
// per level; what its parser cannot hold all the same is the engine's own error, not SQLite's.
TEST(Nesting, IifChainsAndBracketsRunDeepAndWhatSqliteCannotHoldIsTheEnginesError)
{
    TDbFixture f;
    // N is 1, 50, 900 and Null; ORDER BY N puts the Null row first, so "none" leads.
    f.Run({ "CREATE TABLE T (N INTEGER)", "INSERT INTO T (N) VALUES (1)", "INSERT INTO T (N) VALUES (50)",
        "INSERT INTO T (N) VALUES (900)", "INSERT INTO T (N) VALUES (NULL)" });
    const struct {
        QString Sql;
        QStringList Rows;
    } runs[] = {
        { "SELECT " + IifChain(50) + " FROM T ORDER BY N", { "none", "v1", "v50", "none" } },
        { "SELECT " + IifChain(MaxNesting - 1) + " FROM T ORDER BY N", { "none", "v1", "v50", "v900" } },
        { "SELECT N FROM T WHERE " + IifChain(60) + " = 'V50'", { "50" } },
        { "SELECT IIF(N > 10, IIF(N > 100, 'big', 'mid'), 'small') FROM T WHERE N > 0 ORDER BY N",
            { "small", "mid", "big" } },
        { "SELECT IIF(N = 1, 2, 3) + 1, IIF(N = 1, #2024-01-01#, #2024-01-02#) + 1 FROM T WHERE N = 1",
            { "3|2024-01-02 00:00:00" } },
        { Nested("(", ")", 900).replace("1", "N + 1") + " FROM T WHERE N = 1", { "2" } },
    };
    for (const auto& c : runs)
        EXPECT_EQ(f.Rows(c.Sql), c.Rows) << c.Sql.left(60).toStdString();
    // These nest in the true part or inside operators and calls, which SQLite's parser cannot
    // hold; the failure must come back as TooComplex with the engine's own message.
    for (const QString& sql : { Nested("ABS(", ")", 300), Nested("1 + (", ")", 300),
             "SELECT " + QString("IIF(N = 1, ").repeated(300) + "1" + QString(", 2)").repeated(300) + " FROM T" }) {
        const EDatabaseError e = ErrorOf([&] { f.Rows(sql); });
        EXPECT_EQ(e.Kind(), TDbErrorKind::TooComplex) << sql.left(60).toStdString();
        EXPECT_TRUE(e.Message().startsWith(DbMessages::TooComplex())) << e.what();
    }
    // Two, four or no arguments are refused, as is an inner IIF with two, and the message must end
    // its first line right after the function's name.
    for (const char* sql : { "SELECT IIF(N = 1, 2) FROM T", "SELECT IIF(N = 1, 2, 3, 4) FROM T", "SELECT IIF() FROM T",
             "SELECT IIF(N, 1, IIF(N, 2)) FROM T" })
        EXPECT_TRUE(ErrorOf([&] { f.Rows(sql); }).Message().startsWith(DbMessages::WrongArgumentCount("IIF") + '\n'))
            << sql;
}
