/*
 * Tests the Qt table model that shows a data set, with a real QTableView tied to it through a view
 * link. Rows are read in batches of FetchSize as the view asks, and row r stands for record r + 1.
 * Selecting a row moves the data set, and moving the data set moves the view. An edit in the view
 * puts the data set in Edit, and leaving the row posts it. Refusals and failures go to the
 * source's OnError handler, which the fixture collects in errors.
 */
#include "DataSetFixture.h"

#include "Errors.h"
#include "TDataSetTableModel.h"
#include "TDataSetViewLink.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace zdb;

namespace {

struct Grid : ::testing::Test {
    TDataFile file;
    TTableDataSet clients { file.Connection() };
    TDataSource source { &clients };
    TDataSetTableModel model { source };
    QTableView view;
    QStringList errors;

    void SetUp() override
    {
        file.CreateClients(300);
        clients.SetTableName("CLIENTS");
        clients.Open();
        source.OnError = [this](const std::exception& e) { errors << ExceptionMessage(e); };
        // The link object is not kept by the test; it ties the view's current row to the data
        // set's record in both directions.
        new TDataSetViewLink(&view, &model);
        view.resize(600, 300);
        view.show();
    }
    // Columns follow field order, so a field's Index is its column in the model.
    int Column(const QString& name) const { return clients.FieldByName(name).Index(); }
    QVariant Cell(int row, const QString& name, int role = Qt::DisplayRole) const
    {
        return model.data(model.index(row, Column(name)), role);
    }
    // Types into the cell through the view's own editor, then Enter.
    void Type(int row, const QString& name, const QString& text)
    {
        const QModelIndex index = model.index(row, Column(name));
        view.setCurrentIndex(index);
        view.edit(index);
        auto* editor = view.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        // selectAll makes the typed text replace the cell's value instead of adding to it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits on the next round
    }
};

} // namespace

TEST_F(Grid, ShowsTheRowsAndTheirKinds)
{
    // The rows read so far, then the rest as the view asks for more: nothing counted first.
    EXPECT_EQ(model.rowCount(), TDataSetTableModel::FetchSize);
    ASSERT_TRUE(model.canFetchMore(QModelIndex()));
    // After one fetchMore the model holds all 300 rows and can fetch no more.
    model.fetchMore(QModelIndex());
    EXPECT_EQ(model.rowCount(), 300);
    EXPECT_FALSE(model.canFetchMore(QModelIndex()));
    EXPECT_EQ(model.columnCount(), 8);
    EXPECT_EQ(model.headerData(Column("NAME"), Qt::Horizontal), QVariant("NAME"));
    EXPECT_EQ(Cell(4, "NAME"), QVariant("C0005"));
    EXPECT_EQ(Cell(299, "NAME"), QVariant("C0300"));
    // Boolean fields answer CheckStateRole: row 0 is active and row 1 is not.
    EXPECT_EQ(Cell(0, "ACTIVE", Qt::CheckStateRole), QVariant(Qt::Checked));
    EXPECT_EQ(Cell(1, "ACTIVE", Qt::CheckStateRole), QVariant(Qt::Unchecked));
    EXPECT_EQ(Cell(0, "AGE", Qt::TextAlignmentRole), QVariant(int(Qt::AlignRight | Qt::AlignVCenter)));
    // ID is not editable, while ACTIVE is checkable rather than opened in an editor.
    EXPECT_FALSE(model.flags(model.index(0, Column("ID"))) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, Column("ACTIVE"))) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(clients.RecNo(), 1);
    view.setCurrentIndex(model.index(150, 1)); // choosing a row moves the data set
    // Row 150 is record 151.
    EXPECT_EQ(clients.RecNo(), 151);
    clients.Last(); // and the view follows the data set
    EXPECT_EQ(view.currentIndex().row(), 299);
}

TEST_F(Grid, EditsInTheViewAreWrittenBack)
{
    Type(2, "CITY", "Metz");
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(clients.State(), TDataSetState::Browse);
    // Row 2 is the client named C0003; after Enter the value is posted and the data set is back in
    // Browse.
    EXPECT_EQ(file.Connection().Scalar("SELECT CITY FROM CLIENTS WHERE NAME = 'C0003'"), QVariant("Metz"));
    EXPECT_EQ(Cell(2, "CITY"), QVariant("Metz"));

    // A check box changes the record; choosing another row posts it.
    EXPECT_TRUE(model.setData(model.index(3, Column("ACTIVE")), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(clients.State(), TDataSetState::Edit);
    view.setCurrentIndex(model.index(7, 1));
    EXPECT_EQ(clients.State(), TDataSetState::Browse);
    // True is stored as -1.
    EXPECT_EQ(file.Connection().Scalar("SELECT ACTIVE + 0 FROM CLIENTS WHERE NAME = 'C0004'"),
        QVariant(qlonglong(-1)));
    EXPECT_TRUE(model.setData(model.index(3, Column("ACTIVE")), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(clients.State(), TDataSetState::Browse); // the same value changes nothing
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(Grid, RefusalsAndFailuresReachTheErrorHandlerAndLoseNothing)
{
    clients.BeforeEdit = [](TDataSet&) { throw EZidoError("lecture seule"); };
    // BeforeEdit throws, so setData returns false, the message reaches errors, and the cell keeps
    // its old value.
    EXPECT_FALSE(model.setData(model.index(1, Column("CITY")), "Metz"));
    EXPECT_EQ(errors, QStringList({ "lecture seule" }));
    EXPECT_EQ(Cell(1, "CITY"), QVariant("Nantes"));
    clients.BeforeEdit = nullptr;

    Type(3, "NAME", "C0001"); // a duplicate: the post fails, the typed value stays
    // The failed post adds the second message; the data set stays in Edit with the typed name,
    // while the table still holds C0004.
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(clients.State(), TDataSetState::Edit);
    EXPECT_EQ(Cell(3, "NAME"), QVariant("C0001"));
    EXPECT_EQ(file.Connection().Scalar("SELECT NAME FROM CLIENTS WHERE ID = 4"), QVariant("C0004"));
    // revert cancels the pending edit, and the cell shows the stored name again.
    model.revert();
    EXPECT_EQ(Cell(3, "NAME"), QVariant("C0004"));

    // Text that cannot convert to AGE is refused by setData, and the message names the field.
    EXPECT_FALSE(model.setData(model.index(3, Column("AGE")), "vieux"));
    EXPECT_EQ(errors.size(), 3);
    EXPECT_TRUE(errors.last().contains("AGE"));
}

TEST_F(Grid, TheRecordBeingInsertedHasARow)
{
    clients.SetRecNo(10);
    clients.Insert();
    ASSERT_EQ(clients.State(), TDataSetState::Insert);
    // The record being inserted adds one row to those already read.
    EXPECT_EQ(model.rowCount(), TDataSetTableModel::FetchSize + 1);
    // Inserting at record 10 puts the new row at index 9 and pushes C0010 down to row 10.
    EXPECT_EQ(view.currentIndex().row(), 9);
    EXPECT_EQ(Cell(9, "NAME"), QVariant(QString()));
    EXPECT_EQ(Cell(10, "NAME"), QVariant("C0010"));
    ASSERT_EQ(clients.State(), TDataSetState::Insert);
    clients.FieldByName("NAME").SetValue("NEW");
    EXPECT_EQ(Cell(9, "NAME"), QVariant("NEW"));
    view.setCurrentIndex(model.index(20, 1)); // leaving the row posts it
    EXPECT_EQ(model.rowCount(), clients.FetchedRowCount());
    // Rows after index 9 are shifted by one by the new record, so row 20 holds C0020.
    EXPECT_EQ(clients.FieldByName("NAME").AsString(), QString("C0020"));
    EXPECT_EQ(Cell(9, "NAME"), QVariant("NEW"));
}

TEST_F(Grid, AMoveBeyondTheRowsReadGrowsThemToTheRecord)
{
    ASSERT_EQ(model.rowCount(), TDataSetTableModel::FetchSize);
    clients.SetRecNo(280);
    // Moving to record 280 reads rows up to it, so row 279 exists and is current.
    EXPECT_GE(model.rowCount(), 280);
    EXPECT_EQ(view.currentIndex().row(), 279);
    EXPECT_EQ(Cell(279, "NAME"), QVariant("C0280"));
}
