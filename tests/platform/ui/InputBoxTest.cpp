#include "InputBox.h"
#include "TestSupport.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// The box is as wide as its title needs beside the title bar's buttons, and gives back what
// was typed only on OK.
TEST(InputBox, ShowsItsTitleWholeAndGivesBackWhatWasTypedOnOk)
{
    const struct {
        const char* title;
        bool accept;
        const char* result;
    } cases[] = {
        { "Add a field: Text", true, "Town" },
        { "Ajouter un champ : Case à cocher", true, "Town" },
        { "Ajouter un champ : Case à cocher", false, "Old" },
    };
    for (const auto& c : cases) {
        const QString title = QString::fromUtf8(c.title);
        SCOPED_TRACE(c.title);
        int width = 0, needed = 0;
        // The zero-time timer fires inside the modal loop that InputQuery runs, and from there it
        // measures, types and closes the dialog.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            QFont bold = dialog->font();
            bold.setBold(true);
            width = dialog->width();
            // The title measured in the dialog's font made bold, plus the room kept for the title
            // bar's buttons.
            needed = QFontMetrics(bold).horizontalAdvance(title) + kTitleBarRoom;
            QLineEdit* edit = dialog->findChild<QLineEdit*>();
            // Selecting everything first makes the typed text replace "Old" rather than add to it.
            edit->selectAll();
            QTest::keyClicks(edit, "Town");
            c.accept ? dialog->accept() : dialog->reject();
        });
        QString text = "Old";
        // On cancel InputQuery returns false and the text stays "Old".
        EXPECT_EQ(InputQuery(nullptr, title, "Label:", text), c.accept);
        EXPECT_EQ(text, c.result);
        EXPECT_GE(width, needed);
    }
}
