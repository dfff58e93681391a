#include "MessageBox.h"
#include "ProgressWork.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// A program window away from the screen's corner, on the screen.
class Placement : public ::testing::Test {
protected:
    void SetUp() override
    {
        fMain.setGeometry(300, 200, 600, 400);
        fMain.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fMain));
    }
    // The centre of a window shown over the program window lies on it.
    void ExpectOverMain(const QRect& shown) const
    {
        EXPECT_TRUE(fMain.frameGeometry().contains(shown.center()))
            << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    }
    QWidget fMain;
};

// A dialog that tells something as it opens, before it has its place, as the creation
// dialogs do when the model catalogue or the design cannot be read.
class TTellingDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void showEvent(QShowEvent* event) override
    {
        MessageDlg(this, "The model catalogue cannot be read.", TMsgDlgType::Warning);
        QDialog::showEvent(event);
    }
};

} // namespace

TEST_F(Placement, AMessageThatADialogGivesAsItOpensStandsOverTheProgram)
{
    QRect box;
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        box = shown->frameGeometry();
        shown->accept();
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
    });
    TTellingDialog dialog(&fMain);
    dialog.resize(200, 100);
    dialog.exec();
    ExpectOverMain(box);
}

TEST_F(Placement, TheProgressWindowOfALongWorkStandsOverTheProgram)
{
    std::atomic<bool> seen = false;
    QRect window;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "frmProgress" && top->isVisible() && !seen) {
                window = top->frameGeometry();
                seen = true;
            }
    });
    look.start(10);
    RunWithProgress(&fMain, "Compacting the data file...", [&](const TProgress& progress) {
        while (!seen && progress(0, 0))
            QThread::msleep(5);
    });
    ASSERT_TRUE(seen);
    ExpectOverMain(window);
}
