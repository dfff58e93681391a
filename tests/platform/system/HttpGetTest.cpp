/*
 * Tests fetching a short text by HTTP from a local server. The body comes back only when the
 * status is success and the body fits the size limit; a timeout or a refused connection gives an
 * empty string.
 */
#include "HttpGet.h"
#include "LocalHttpServer.h"

#include <gtest/gtest.h>

TEST(HttpGetText, AnswerOnlyWhenWholeSmallAndSuccessful)
{
    TLocalHttpServer server;
    const QUrl url("http://" + server.Host() + "/getVersion.php?app=Zidoruvi&version=V1");
    server.Body = "V2.4.0.a\r\n";
    EXPECT_EQ(HttpGetText(url, 5000, 16), "V2.4.0.a\r\n");
    EXPECT_EQ(server.Requests, QStringList { "GET /getVersion.php?app=Zidoruvi&version=V1 HTTP/1.1" });

    // 17 bytes against a limit of 16 gives an empty answer, not a truncated one.
    server.Body = QByteArray(17, 'x'); // longer than asked for
    EXPECT_EQ(HttpGetText(url, 5000, 16), "");
    server.Body = "V2.4.0.a";
    server.Status = 404;
    EXPECT_EQ(HttpGetText(url, 5000, 16), "");
}

TEST(HttpGetText, TimeOutAndRefusalGiveNothing)
{
    TLocalHttpServer server;
    server.Silent = true;
    EXPECT_EQ(HttpGetText(QUrl("http://" + server.Host() + "/v"), 200, 16), "");
    // The request reached the server, which never answered, so the 200 ms timeout produced the
    // empty result.
    EXPECT_EQ(server.Requests.size(), 1);

    const quint16 port = server.serverPort();
    server.close();
    EXPECT_EQ(HttpGetText(QUrl(QString("http://127.0.0.1:%1/v").arg(port)), 5000, 16), "");
}
