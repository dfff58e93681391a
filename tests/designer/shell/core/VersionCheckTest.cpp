/*
 * Tests TVersionCheck with its day-of-month clock and process starter replaced by lambdas, and its
 * update server pointed at a local HTTP server. Run asks the server for the version at most once
 * per day of the month and records that day. It starts the updater only when the reply names
 * another version and the updater file exists. In Show mode, after today's check, it starts the
 * updater without a request. The registry key is deleted before and after each test, so no
 * recorded day carries over.
 */
#include "LocalHttpServer.h"
#include "Registry.h"
#include "TestSupport.h"
#include "DesignerSettings.h"
#include "VersionCheck.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The check with an injected clock and process starter, against a server on 127.0.0.1.
class VersionCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        TRegistry().DeleteKey("Software\\Zidoruvi");
        // Tests move the clock by assigning day. The starter only records the program and its
        // arguments and reports success, so nothing really runs.
        check.DayOfMonth = [this] { return day; };
        check.Start = [this](const QString& program, const QStringList& arguments) {
            started << QStringList { program } + arguments;
            return true;
        };
        check.ProgramFolder = dir.Path();
        check.ProgramPath = dir.Path("Zidoruvi");
        check.UpdateServer = server.Host();
        check.SkinFolder = dir.Path("Skins") + '/';
        check.SkinName = "Office2010 BlueX";
        // The updater file must exist for any start; its content lets the Show test see it
        // replaced.
        dir.WriteFile("wrenmend", "old");
    }
    void TearDown() override { TRegistry().DeleteKey("Software\\Zidoruvi"); }

    // These are the twelve arguments the updater is started with; only mode differs between calls.
    QStringList Expected(const QString& mode) const
    {
        return { dir.Path("wrenmend"), "Zidoruvi", "V2.3.0.a", server.Host(),
            "getVersion.php?app=Zidoruvi&version=V2.3.0.a", "updateZidoruvi", dir.Path("Zidoruvi"), mode,
            "ZidoruviHisto.html", " ", dir.Path("Skins") + '/', "Office2010 BlueX" };
    }

    TTestDir dir;
    TLocalHttpServer server;
    TVersionCheck check;
    int day = 5;
    QList<QStringList> started;
};

} // namespace

TEST_F(VersionCheck, OncePerDayOfTheMonthAndOnlyForAnotherVersion)
{
    server.Body = "V2.3.0.a\r\n"; // the same version: no updater
    EXPECT_FALSE(check.Run(TVersionCheck::TMode::Check));
    EXPECT_EQ(server.Requests, QStringList { "GET /getVersion.php?app=Zidoruvi&version=V2.3.0.a HTTP/1.1" });
    // The day is recorded even though the version matched.
    EXPECT_EQ(ReadLastUpdateCheck(), 5);

    server.Body = " V2.4.0.a\n"; // same day (the 5th of the next month too): no request
    EXPECT_FALSE(check.Run(TVersionCheck::TMode::Check));
    EXPECT_EQ(server.Requests.size(), 1);
    EXPECT_TRUE(started.isEmpty());

    day = 6; // another version: the updater with exactly its arguments
    EXPECT_TRUE(check.Run(TVersionCheck::TMode::Check));
    EXPECT_EQ(server.Requests.size(), 2);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0], Expected("check"));
    EXPECT_EQ(started[0].size(), 12);
}

TEST_F(VersionCheck, FailuresAreSilentAndAMissingUpdaterIsNotStarted)
{
    // First a server error, then a body too long to be a version text: both return false and start
    // nothing. The day changes between them so that each makes its own request.
    server.Status = 500;
    server.Body = "V9";
    EXPECT_FALSE(check.Run(TVersionCheck::TMode::Check));
    server.Status = 200;
    server.Body = QByteArray(300, 'V'); // not a version text
    day = 6;
    EXPECT_FALSE(check.Run(TVersionCheck::TMode::Check));
    EXPECT_TRUE(started.isEmpty());

    server.Body = "V2.4.0.a";
    // With the updater file gone, a newer version still returns false. The day 7 request counts as
    // the third, and Show on the same day makes none.
    QFile::remove(dir.Path("wrenmend"));
    day = 7;
    EXPECT_FALSE(check.Run(TVersionCheck::TMode::Check));
    EXPECT_FALSE(check.Run(TVersionCheck::TMode::Show));
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(server.Requests.size(), 3);

    check.UpdateServer.clear(); // no server set: nothing asked
    day = 8;
    EXPECT_FALSE(check.Run(TVersionCheck::TMode::Check));
    EXPECT_EQ(server.Requests.size(), 3);
    // The day is stored even when no server is set.
    EXPECT_EQ(ReadLastUpdateCheck(), 8);
}

TEST_F(VersionCheck, ShowStartsTheUpdaterWithoutRequestAfterTakingTheDeliveredOne)
{
    WriteLastUpdateCheck(5); // today's check already ran
    // The delivered wrenmend.xex must replace wrenmend before the start and then be gone.
    dir.WriteFile("wrenmend.xex", "new");
    EXPECT_TRUE(check.Run(TVersionCheck::TMode::Show));
    EXPECT_TRUE(server.Requests.isEmpty());
    ASSERT_EQ(started.size(), 1);
    // The mode argument reads "check" for Check but "Show" for Show.
    EXPECT_EQ(started[0], Expected("Show"));
    QFile updater(dir.Path("wrenmend"));
    ASSERT_TRUE(updater.open(QIODevice::ReadOnly));
    EXPECT_EQ(updater.readAll(), "new");
    EXPECT_FALSE(QFile::exists(dir.Path("wrenmend.xex")));
}
