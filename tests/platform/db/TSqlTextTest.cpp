/*
 * Tests the SQL text helpers. ParsePlainSelect splits a one-table select into its table, columns,
 * WHERE and ORDER BY, and returns nothing for any other query. Parameter names are collected
 * outside literals. Literals and bracketed names are masked, names are bracketed, and the last
 * ORDER BY is removed only where removing it leaves the same rows.
 */
#include "TSqlText.h"

#include <gtest/gtest.h>

using namespace zdb;

TEST(TSqlText, PlainSelectsAndTheOthers)
{
    // The defaults stand for the parts of queries that are not plain, which are not compared.
    struct TCase {
        const char* Sql;
        bool Plain;
        const char* Table = "";
        const char* Columns = "";
        const char* Where = "";
        const char* OrderBy = "";
    };
    // The plain cases show that brackets are dropped from names, that a trailing line break and
    // semicolon are left out, and that a "JOIN" inside a literal does not count. The cases that
    // are not plain cover joins, two tables, DISTINCT, TOP, aggregates, aliases, GROUP BY and
    // subqueries.
    const TCase cases[] = {
        { "SELECT * FROM T_FORM", true, "T_FORM", "", "", "" },
        { "select PK_FORM, [CAPTION] from [T FORM] where PK_FORM=:PK and CAPTION<>'a, b'\r\norder by CAPTION",
            true, "T FORM", "PK_FORM,CAPTION", "PK_FORM=:PK and CAPTION<>'a, b'", "CAPTION" },
        { "SELECT * FROM T WHERE NAME = 'x JOIN y';", true, "T", "", "NAME = 'x JOIN y'", "" },
        { "SELECT * FROM T ORDER BY A DESC", true, "T", "", "", "A DESC" },
        { "SELECT * FROM T_FORM, T_VIEW WHERE PK_VIEW=FK_VIEW", false },
        { "SELECT * FROM A INNER JOIN B ON A.X=B.X", false },
        { "SELECT DISTINCT CITY FROM CLIENTS", false },
        { "SELECT TOP 5 * FROM CLIENTS", false },
        { "SELECT count(*) FROM CLIENTS", false },
        { "SELECT NAME AS N FROM CLIENTS", false },
        { "SELECT CITY FROM CLIENTS GROUP BY CITY", false },
        { "SELECT * FROM CLIENTS WHERE ID IN (SELECT FK FROM ORDERS)", false },
    };
    for (const TCase& c : cases) {
        const auto plain = ParsePlainSelect(c.Sql);
        ASSERT_EQ(plain.has_value(), c.Plain) << c.Sql;
        if (!plain)
            continue;
        EXPECT_EQ(plain->Table, QString(c.Table)) << c.Sql;
        EXPECT_EQ(plain->Columns.join(','), QString(c.Columns)) << c.Sql;
        EXPECT_EQ(plain->Where, QString(c.Where)) << c.Sql;
        EXPECT_EQ(plain->OrderBy, QString(c.OrderBy)) << c.Sql;
    }
}

TEST(TSqlText, ParametersOutsideLiterals)
{
    // Each name is given once, in the order it first appears. The names inside the quoted literal
    // and the #…# date literal are skipped.
    EXPECT_EQ(SqlParameterNames("SELECT * FROM T WHERE A=:A AND B=':NOT' AND C=:b1 AND D=:A AND E=#10:30:00#"),
        QStringList({ "A", "b1" }));
    // Each literal and bracketed name is blanked with spaces of the same length, so positions in
    // the text stay valid.
    EXPECT_EQ(MaskSqlLiterals("a='x''y' [b c]"), QString("a='    ' [   ]"));
    EXPECT_EQ(BracketName("NAME"), QString("[NAME]"));
    // A name holding "]" cannot be bracketed, so BracketName throws.
    EXPECT_ANY_THROW(BracketName("A]; DROP TABLE T; --"));
}

TEST(TSqlText, TheLastOrderByGoesWhenTheRowsStayTheSame)
{
    // An ORDER BY inside a subquery or a literal stays, and so does a final one under TOP, since
    // there it chooses the rows. "[ORDER BY]" is a bracketed column name.
    const std::pair<const char*, const char*> cases[] = {
        { "SELECT A FROM T\r\nORDER BY\r\n  A ASC", "SELECT A FROM T" },
        { "SELECT A FROM T", "SELECT A FROM T" },
        { "SELECT A FROM (SELECT A FROM T ORDER BY A) WHERE A > 1",
            "SELECT A FROM (SELECT A FROM T ORDER BY A) WHERE A > 1" },
        { "SELECT * FROM (SELECT A FROM T ORDER BY A) ORDER BY B DESC",
            "SELECT * FROM (SELECT A FROM T ORDER BY A)" },
        { "SELECT A FROM T WHERE B = 'x ORDER BY y' ORDER BY [ORDER BY]",
            "SELECT A FROM T WHERE B = 'x ORDER BY y'" },
        { "SELECT TOP 10 A FROM T ORDER BY A", "SELECT TOP 10 A FROM T ORDER BY A" },
        { "SELECT A FROM T WHERE A IN (SELECT TOP 1 A FROM U ORDER BY A) ORDER BY A",
            "SELECT A FROM T WHERE A IN (SELECT TOP 1 A FROM U ORDER BY A)" },
    };
    for (const auto& [sql, expected] : cases)
        EXPECT_EQ(WithoutOrderBy(sql).toStdString(), expected) << sql;
}
