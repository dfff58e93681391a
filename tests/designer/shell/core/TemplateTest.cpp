#include "DesignFixture.h"

#include "UParamKeys.h"

#include <QFile>

TEST(EmptyTemplate, StagedFileOpensAtTheCurrentLevel)
{
    const QString staged = StagePath("Templates/Empty.rivo");
    TTestDir dir;
    const QString copy = dir.Path("Empty.rivo");
    ASSERT_TRUE(QFile::copy(staged, copy)) << qPrintable(staged);
    zdb::TConnection connection;
    connection.SetDataSource(copy);
    connection.Open();
    TdmApplication application(connection);
    EXPECT_EQ(application.GetParam(TParamGroup::Common, ParamKey::DBVERSION, {}), "A6");
    EXPECT_EQ(SchemaDifference(DescribeSchema(connection), CurrentSchema()).toStdString(), "");
    EXPECT_EQ(connection.Scalar("SELECT count(*) FROM T_APPLICATION").toInt(), 1);
}
