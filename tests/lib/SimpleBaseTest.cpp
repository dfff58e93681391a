/*
 * Tests hiding and restoring the header of a Jet database file, the byte and signature helpers
 * beneath it, and the connection handlers that restore before open and hide after close. JetHeader
 * builds a 128-byte page with the Jet signature at offset 4 and chosen bytes at offsets 20 and 66;
 * Read and Hash compare whole files so any stray change shows. The later tests open real databases
 * through zdb::TConnection with InstallJetFileHandlers.
 */
#include "Connection.h"
#include "TestSupport.h"
#include "UJetConnection.h"
#include "USimpleBase.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray JetHeader(unsigned char byte20, unsigned char byte66)
{
    // The filler byte differs from every byte the hide writes here, so a change outside the three
    // places fails the comparison.
    QByteArray page(128, '\x11');
    page.replace(4, 15, "Standard Jet DB");
    page[20] = char(byte20);
    page[66] = char(byte66);
    return page;
}

QByteArray Read(const QString& file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

QByteArray Hash(const QString& file) { return QCryptographicHash::hash(Read(file), QCryptographicHash::Sha256); }

} // namespace

TEST(SimpleBase, HideAndRestoreChangeExactlyThreePlaces)
{
    TTestDir dir;
    const QString file = dir.Path("a.rivo");
    const QByteArray jet = JetHeader(1, 0x4A);
    dir.WriteFile("a.rivo", jet);

    HideJetDatabase(file);
    QByteArray expected = jet;
    // In the hidden form the signature becomes a fixed text, offset 20 takes what offset 66 held
    // (0x4A here) and offset 66 becomes 0.
    expected.replace(4, 15, "CJUVPW_LNPXMLJT");
    expected[20] = 0x4A;
    expected[66] = 0;
    EXPECT_EQ(Read(file), expected);
    EXPECT_TRUE(IsSimpleDatabase(file));
    HideJetDatabase(file);
    EXPECT_EQ(Read(file), expected) << "hiding twice changes nothing";

    RestoreJetDatabase(file);
    EXPECT_EQ(Read(file), jet);
    RestoreJetDatabase(file);
    EXPECT_EQ(Read(file), jet) << "restoring twice changes nothing";
    EXPECT_EQ(ReadDatabaseSignature(file), "Standard Jet DB");
}

TEST(SimpleBase, OtherFilesAreLeftAloneWithoutError)
{
    TTestDir dir;
    // Short, long but unsigned, and empty files carry no Jet signature, so hide and restore leave
    // each one as written.
    const QByteArray cases[] = {"short", "a plain text file that is long enough to hold a header page\n" + QByteArray(80, 'x'),
                                QByteArray()};
    for (const QByteArray& bytes : cases) {
        dir.WriteFile("f", bytes);
        HideJetDatabase(dir.Path("f"));
        RestoreJetDatabase(dir.Path("f"));
        EXPECT_EQ(Read(dir.Path("f")), bytes);
        EXPECT_FALSE(IsSimpleDatabase(dir.Path("f")));
    }
    // A missing file reads as an empty signature, and hiding it creates nothing.
    EXPECT_EQ(ReadDatabaseSignature(dir.Path("missing")), "");
    HideJetDatabase(dir.Path("missing"));
    EXPECT_FALSE(QFile::exists(dir.Path("missing")));
    EXPECT_EQ(ReadDatabaseSignature(dir.Path("f")), "") << "empty file";
    dir.WriteFile("g", "0123456789");
    EXPECT_EQ(ReadDatabaseSignature(dir.Path("g")), "456789") << "what was read before the end";
}

TEST(SimpleBase, SingleBytesRaiseTheirErrors)
{
    TTestDir dir;
    dir.WriteFile("f", "abc");
    EXPECT_EQ(ReadDatabaseByte(dir.Path("f"), 1), 'b');
    WriteDatabaseByte(dir.Path("f"), 1, 'X');
    EXPECT_EQ(Read(dir.Path("f")), "aXc");
    // Reading past the end or touching a missing file byte by byte raises EZidoError, while
    // writing a signature to a missing file just does nothing.
    EXPECT_THROW(ReadDatabaseByte(dir.Path("f"), 10), EZidoError);
    EXPECT_THROW(ReadDatabaseByte(dir.Path("missing"), 0), EZidoError);
    EXPECT_THROW(WriteDatabaseByte(dir.Path("missing"), 0, 1), EZidoError);
    WriteDatabaseSignature(dir.Path("missing"), "x");
    EXPECT_FALSE(QFile::exists(dir.Path("missing")));
    dir.WriteFile("sig", QByteArray(20, '.'));
    WriteDatabaseSignature(dir.Path("sig"), "ABC");
    // The signature goes at offset 4 and covers only its own length.
    EXPECT_EQ(Read(dir.Path("sig")), "....ABC.............");
    // A Jet signature in a file too short for byte 66: the failure leaves the file as it was.
    dir.WriteFile("cut", JetHeader(1, 0).left(40));
    EXPECT_THROW(HideJetDatabase(dir.Path("cut")), EZidoError);
    EXPECT_EQ(Read(dir.Path("cut")), JetHeader(1, 0).left(40));
}

TEST(SimpleBase, ConnectionsRestoreBeforeAndHideAfterTheLastOneCloses)
{
    TTestDir dir;
    const QString file = dir.Path("Design.rivo");
    zdb::TConnection::CreateDatabase(file);
    // These settings make the handlers hide the file when the last connection closes; further
    // down, equal first and second values keep the Jet form and values differing only in case do
    // not.
    const TDeveloperSettings user{QString(), "alice", QString()};
    zdb::TConnection a, b;
    for (zdb::TConnection* c : {&a, &b}) {
        c->SetDataSource(file);
        InstallJetFileHandlers(*c, user);
    }
    a.Open();
    a.Execute("CREATE TABLE T (N INTEGER)");
    a.Execute("INSERT INTO T VALUES (42)");
    // b opens while a is still open, so closing a must not hide the file.
    b.Open();
    a.Close();
    EXPECT_EQ(ReadDatabaseSignature(file), "Standard Jet DB") << "another connection still has it";
    b.Close();
    EXPECT_EQ(Read(file).mid(4, 15), "CJUVPW_LNPXMLJT");

    // Opening through the handlers restores the header first, so the row written earlier reads
    // back.
    a.Open();
    EXPECT_EQ(a.Scalar("SELECT N FROM T").toInt(), 42);
    a.Close();
    EXPECT_TRUE(IsSimpleDatabase(file));

    const TDeveloperSettings developer{"alice", "alice", QString()};
    InstallJetFileHandlers(a, developer);
    a.Open();
    a.Close();
    EXPECT_FALSE(IsSimpleDatabase(file)) << "the developer keeps the Jet form";
    InstallJetFileHandlers(a, TDeveloperSettings{"Alice", "alice", QString()});
    a.Open();
    a.Close();
    EXPECT_TRUE(IsSimpleDatabase(file)) << "the comparison is exact";
}

TEST(SimpleBase, AFailedOpenLeavesTheFileByteForByte)
{
    TTestDir dir;
    const QString design = dir.Path("Design.rivo");
    {
        zdb::TConnection::CreateDatabase(design);
        zdb::TConnection c;
        c.SetDataSource(design);
        InstallJetFileHandlers(c, {});
        c.Open();
        c.Execute("CREATE TABLE T (ID COUNTER, TEXT MEMO, PRIMARY KEY (ID))");
        for (int i = 0; i < 80; ++i)
            c.Execute("INSERT INTO T (TEXT) VALUES (:t)", {{"t", QString(1000, 'x')}});
    }
    const QByteArray whole = Read(design);
    ASSERT_TRUE(IsSimpleDatabase(design));
    ASSERT_GT(whole.size(), 50000);
    // From a hidden design of more than 50000 bytes come a file cut at 50000 bytes, one holding
    // only the first 4096, and a plain text file.
    dir.WriteFile("cut.rivo", whole.left(50000));
    dir.WriteFile("header.rivo", whole.left(4096));
    dir.WriteFile("text.rivo", "not a design\n");
    QFile::copy(design, dir.Path("held.rivo"));
    zdb::TConnection holder; // without handlers: the held file stays disguised
    holder.SetDataSource(dir.Path("held.rivo"));
    // Opened exclusively and without handlers, so the later open of held.rivo fails as in use.
    holder.SetExclusive(true);
    holder.Open();

    const std::pair<const char*, zdb::TDbErrorKind> cases[] = {
        {"cut.rivo", zdb::TDbErrorKind::Damaged},
        {"header.rivo", zdb::TDbErrorKind::NotADatabase},
        {"text.rivo", zdb::TDbErrorKind::NotADatabase},
        {"held.rivo", zdb::TDbErrorKind::FileInUse},
    };
    // Empty settings and developer settings are both tried, as they decide differently on close;
    // every case must report its own error kind and leave the file's SHA-256 unchanged.
    for (const TDeveloperSettings& settings : {TDeveloperSettings{}, TDeveloperSettings{"alice", "alice", QString()}}) {
        for (const auto& [name, kind] : cases) {
            const QString file = dir.Path(name);
            const QByteArray before = Hash(file);
            zdb::TConnection c;
            c.SetDataSource(file);
            c.SetExclusive(true);
            InstallJetFileHandlers(c, settings);
            try {
                c.Open();
                ADD_FAILURE() << name << " opened";
            } catch (const zdb::EDatabaseError& e) {
                EXPECT_EQ(e.Kind(), kind) << name;
            }
            EXPECT_EQ(Hash(file), before) << name;
        }
    }
}
