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
    std::unique_ptr<QThread> thread(QThread::create(run));
    thread->setStackSize(1 << 20);
    thread->start();
    thread->wait();
}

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
        std::optional<EDatabaseError> error;
        OnSmallStack([&] {
            try {
                f.Db->Prepare(c.Sql);
            } catch (const EDatabaseError& e) {
                error = e;
            }
        });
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
        OnSmallStack([&] { translated = Translate(sql)->Sql; });
        EXPECT_TRUE(translated.startsWith("SELECT ")) << sql.left(60).toStdString();
    }
}
