/*
 * Checks the staged Empty.rivo template. Its first bytes carry a fixed marker. Once a copy is
 * restored and opened, it is a design at level A6 whose schema matches the current one and whose
 * application settings select a single target.
 */
#include "DesignFixture.h"

#include "UParamKeys.h"
#include "USimpleBase.h"

#include <QFile>

TEST(EmptyTemplate, StagedFileIsDisguisedAndOpensAtTheCurrentLevel)
{
    QFile staged(StagePath("Templates/Empty.rivo"));
    ASSERT_TRUE(staged.open(QIODevice::ReadOnly)) << qPrintable(staged.fileName());
    // Bytes 4 to 18 of the staged file must equal this marker text.
    EXPECT_EQ(staged.read(19).mid(4), "CJUVPW_LNPXMLJT");

    TTestDir dir;
    const QString copy = dir.Path("Empty.rivo");
    ASSERT_TRUE(QFile::copy(staged.fileName(), copy));
    // Only the copy is restored and opened, so the staged file is not touched.
    RestoreJetDatabase(copy);
    zdb::TConnection connection;
    connection.SetDataSource(copy);
    connection.Open();
    TdmApplication application(connection);
    EXPECT_EQ(application.GetParam(TParamGroup::Common, ParamKey::DBVERSION, {}), "A6");
    EXPECT_EQ(SchemaDifference(DescribeSchema(connection), CurrentSchema()).toStdString(), "");
    // Its level and the targets: the native program alone.
    EXPECT_EQ(connection.Scalar("SELECT count(*) FROM T_APPLICATION").toInt(), 7);
    EXPECT_EQ(connection.Scalar("SELECT sum(PAPPLICATION) FROM T_APPLICATION WHERE PNAME='Selected' AND PVALUE='1'").toInt(),
        int(TParamGroup::Windows));
}
