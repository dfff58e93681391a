/*
 * Tests TDBNavigator on a three-row CLIENTS table. It checks which buttons are enabled for each
 * position and state, that clicks drive the data set, that errors reach the source's OnError, the
 * ConfirmDelete hook, and SetVisibleButtons. The fixture wires file, data set, source and
 * navigator in SetUp.
 */
#include "DataSetFixture.h"

#include "Errors.h"
#include "TDBNavigator.h"

#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zdb;

namespace {

using B = TNavigateBtn;

struct Navigator : ::testing::Test {
    TDataFile file;
    TTableDataSet clients { file.Connection() };
    TDataSource source { &clients };
    TDBNavigator navigator;
    QStringList errors;

    void SetUp() override
    {
        file.CreateClients(3);
        clients.SetTableName("CLIENTS");
        clients.Open();
        // Button actions report errors here instead of throwing them.
        source.OnError = [this](const std::exception& e) { errors << ExceptionMessage(e); };
        navigator.SetDataSource(&source);
        // Shown because isVisible is false for a widget that was never shown.
        navigator.show();
    }
    // The enabled buttons, by their object names.
    QString Enabled() const
    {
        QStringList names;
        for (int i = 0; i < kNavigateBtnCount; ++i)
            if (navigator.Button(B(i))->isEnabled())
                names << navigator.Button(B(i))->objectName().mid(2);
        return names.join(' ');
    }
    void Click(B button) { QTest::mouseClick(navigator.Button(button), Qt::LeftButton); }
    QString Name() const { return clients.FieldByName("NAME").AsString(); }
};

} // namespace

TEST_F(Navigator, ButtonsFollowThePositionAndTheState)
{
    // On the first record First and Prior are off, and while browsing Post and Cancel are off.
    EXPECT_EQ(Enabled(), "Next Last Insert Delete Edit Refresh");
    Click(B::nbNext);
    EXPECT_EQ(Name(), "C0002");
    EXPECT_EQ(Enabled(), "First Prior Next Last Insert Delete Edit Refresh");
    Click(B::nbLast);
    EXPECT_EQ(Name(), "C0003");
    EXPECT_EQ(Enabled(), "First Prior Insert Delete Edit Refresh");
    // A move made on the data set directly updates the buttons as well.
    clients.GotoRow(0); // a grid's move
    EXPECT_EQ(Enabled(), "Next Last Insert Delete Edit Refresh");

    Click(B::nbEdit);
    EXPECT_EQ(clients.State(), TDataSetState::Edit);
    EXPECT_EQ(Enabled(), "Post Cancel");
    clients.FieldByName("CITY").SetValue("Lyon");
    Click(B::nbPost);
    EXPECT_EQ(file.Connection().Scalar("SELECT CITY FROM CLIENTS WHERE NAME='C0001'").toString(), "Lyon");

    // With no data set, or a closed one, every button is disabled.
    source.SetDataSet(nullptr);
    EXPECT_EQ(Enabled(), "");
    source.SetDataSet(&clients);
    clients.Close();
    EXPECT_EQ(Enabled(), "");
}

TEST_F(Navigator, InsertDeleteAndTheirErrors)
{
    Click(B::nbInsert);
    EXPECT_EQ(clients.State(), TDataSetState::Insert);
    clients.FieldByName("NAME").SetValue("C0002"); // unique
    // C0002 already exists, so the post fails and one error is recorded through OnError.
    Click(B::nbPost);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(clients.State(), TDataSetState::Insert); // kept for a correction
    Click(B::nbCancel);
    EXPECT_EQ(clients.RecordCount(), 3);

    bool asked = false;
    navigator.ConfirmDelete = [&] {
        asked = true;
        // Returning false stops the delete.
        return false;
    };
    Click(B::nbDelete);
    EXPECT_TRUE(asked);
    EXPECT_EQ(clients.RecordCount(), 3);
    // An empty hook deletes without asking, and the record after the first, C0002, becomes
    // current.
    navigator.ConfirmDelete = {};
    Click(B::nbDelete);
    EXPECT_EQ(clients.RecordCount(), 2);
    EXPECT_EQ(Name(), "C0002");
}

TEST_F(Navigator, OnlyTheChosenButtonsShow)
{
    navigator.SetVisibleButtons({ B::nbInsert, B::nbDelete, B::nbPost, B::nbCancel });
    QStringList shown;
    for (int i = 0; i < kNavigateBtnCount; ++i)
        if (navigator.Button(B(i))->isVisible())
            shown << navigator.Button(B(i))->objectName();
    EXPECT_EQ(shown, QStringList({ "nbInsert", "nbDelete", "nbPost", "nbCancel" }));
}
