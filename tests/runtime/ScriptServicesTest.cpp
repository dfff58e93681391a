/*
 * Tests two services used by scripts. FromDataset builds an aggregate query from a function word,
 * table, column and condition, and binds the value as a parameter. HTTPGet and IsWebAddress are
 * tested against a local HTTP server. The query tests run on a new data file whose table and
 * column names contain spaces, and check both results and refusals. The HTTP tests check the
 * request sent, a failing status, a server that never answers and refused address schemes.
 */
#include "Connection.h"
#include "Errors.h"
#include "HttpText.h"
#include "LocalHttpServer.h"
#include "ScriptQuery.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

class FromDatasetQuery : public ::testing::Test {
protected:
    FromDatasetQuery()
    {
        zdb::TConnection::CreateDatabase(fDir.Path("data.mdb"));
        fData.SetDataSource(fDir.Path("data.mdb"));
        fData.Open();
        // Names with spaces need bracket quoting. The third row holds an apostrophe, so a value
        // spliced into the text instead of bound would break the query.
        fData.Execute("CREATE TABLE [ORDER LINES] (ID COUNTER PRIMARY KEY, [ITEM NAME] VARCHAR(50), QTY INTEGER)");
        fData.Execute("INSERT INTO [ORDER LINES] ([ITEM NAME], QTY) VALUES ('pen', 2)");
        fData.Execute("INSERT INTO [ORDER LINES] ([ITEM NAME], QTY) VALUES ('ink', 5)");
        fData.Execute("INSERT INTO [ORDER LINES] ([ITEM NAME], QTY) VALUES ('pen''s cap', 7)");
    }

    TTestDir fDir;
    zdb::TConnection fData;
};

TEST_F(FromDatasetQuery, NamesAreCheckedAndQuotedAndTheValueIsBound)
{
    struct TCase {
        const char *Function, *Table, *Column, *Condition, *Value, *Result;
    };
    // Table, column and condition names match in any case. SUM of QTY > 2 is 5 + 7 = 12, and COUNT
    // of names like pen% is 2 (pen and pen's cap). MAX of QTY <> 7 is 5. A value with a quote and
    // SQL words is just a value that no row has, giving an empty result.
    const TCase cases[] = {
        { "value", "order lines", "qty", "item name =", "ink", "5" },
        { "sum", "ORDER LINES", "QTY", "QTY >", "2", "12" },
        { "COUNT", "ORDER LINES", "ID", "ITEM NAME LIKE", "pen%", "2" },
        { "MAX", "ORDER LINES", "QTY", "QTY <>", "7", "5" },
        { "value", "ORDER LINES", "QTY", "ITEM NAME =", "pen's cap", "7" },
        { "value", "ORDER LINES", "QTY", "ITEM NAME =", "' OR 1=1 --", "" },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FromDataset(fData, c.Function, c.Table, c.Column, c.Condition, c.Value), c.Result)
            << c.Function << " " << c.Condition << " " << c.Value;
    // Shows the text built: the function word upper-cased, names upper-cased and bracketed, the
    // operator kept without its spaces, and the value as the :Value parameter.
    EXPECT_EQ(FromDatasetSql(fData, "avg", "order lines", "qty", " qty >= "),
        "SELECT AVG([QTY]) FROM [ORDER LINES] WHERE [QTY] >= :Value");
}

TEST_F(FromDatasetQuery, AnythingButNamesAndListedWordsIsRefused)
{
    struct TCase {
        const char *Function, *Table, *Column, *Condition;
    };
    // The refusals cover a function word not on the list, unknown table or columns, a condition
    // with no operator or with more than one column and operator, extra statements, and a column
    // or function word carrying query text.
    const TCase cases[] = {
        { "LOWER", "ORDER LINES", "QTY", "QTY =" },
        { "value", "T_NONE", "QTY", "QTY =" },
        { "value", "ORDER LINES", "PRICE", "QTY =" },
        { "value", "ORDER LINES", "QTY", "PRICE =" },
        { "value", "ORDER LINES", "QTY", "QTY" },
        { "value", "ORDER LINES", "QTY", "QTY = 1 OR QTY =" },
        { "value", "ORDER LINES", "QTY", "1=1; DELETE FROM [ORDER LINES] WHERE QTY =" },
        { "value", "ORDER LINES", "QTY) FROM [ORDER LINES]; --", "QTY =" },
        { "COUNT(*) FROM [ORDER LINES] WHERE 1=1 OR MAX", "ORDER LINES", "QTY", "QTY =" },
    };
    for (const TCase& c : cases)
        EXPECT_THROW(FromDataset(fData, c.Function, c.Table, c.Column, c.Condition, "2"), EZidoError)
            << c.Function << " " << c.Column << " " << c.Condition;
    // The table still has its three rows, so none of the refused texts ran.
    EXPECT_EQ(fData.Scalar("SELECT COUNT(*) FROM [ORDER LINES]").toInt(), 3);

}

TEST(ScriptHttp, AnswersOfTheLocalServer)
{
    TLocalHttpServer server;
    server.Body = "hello";
    const THttpAnswer ok = HTTPGet("http://" + server.Host() + "/a?b=1");
    EXPECT_TRUE(ok.Ok);
    EXPECT_EQ(ok.Body, "hello");
    ASSERT_EQ(server.RawRequests.size(), 1);
    EXPECT_EQ(server.Requests[0], "GET /a?b=1 HTTP/1.1");
    // The request carries this fixed User-Agent header.
    EXPECT_TRUE(server.RawRequests[0].contains(
        "\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.1; Trident/4.0; SLCC2; .NET CLR "
        "2.0.50727; .NET CLR 3.5.30729; .NET CLR 3.0.30729)\r\n"));

    // A 404 answer gives Ok false and an empty body.
    server.Status = 404;
    EXPECT_FALSE(HTTPGet("http://" + server.Host() + "/missing").Ok);
    EXPECT_TRUE(HTTPGet("http://" + server.Host() + "/missing").Body.isEmpty());

    server.Silent = true;
    // The server stays silent, so the call ends without an answer after the wait bounded by the
    // second argument, with Ok false and an empty body.
    const THttpAnswer late = HTTPGet("http://" + server.Host() + "/slow", 300);
    EXPECT_FALSE(late.Ok);
    EXPECT_TRUE(late.Body.isEmpty());
}

TEST(ScriptHttp, OnlyWebAddressesAreFetched)
{
    TTestDir dir;
    dir.WriteFile("secret.txt", "secret");
    // File, FTP, scheme-relative, resource, data and empty addresses are not web addresses.
    // HTTPGet returns nothing for them, so the local file's text is never read.
    for (const QString& url : { "file://" + dir.Path("secret.txt"), QString("ftp://127.0.0.1/x"), QString("http:relative"),
             QString("qrc:/x"), QString("data:text/plain,secret"), QString("") }) {
        EXPECT_FALSE(IsWebAddress(url)) << url.toStdString();
        EXPECT_TRUE(HTTPGet(url).Body.isEmpty()) << url.toStdString();
    }
    // The scheme matches whatever its case.
    EXPECT_TRUE(IsWebAddress("HTTPS://example.org/x"));
}

} // namespace
