// How the ribbon's pieces look under a skin.
#include "Ribbon.h"
#include "SkinManager.h"
#include "SkinSection.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

// A group's label takes the skin's button look while the mouse is over it, in every shipped
// skin, without changing its size; leaving or hiding gives its own look back.
TEST(RibbonLooks, AGroupLabelLooksLikeAButtonWhileTheMouseIsOverIt)
{
    // The skins come from the staged folder, and the assertion makes sure the loop below has at
    // least one skin to check.
    TSkinManager skins;
    skins.SetSkinDirectory(StagePath("Skins"));
    ASSERT_FALSE(skins.GetSkinNames().isEmpty());
    QAction open;
    open.setObjectName("actOpen");
    QWidget page;
    auto* row = new QHBoxLayout(&page);
    // One label heads a group of actions and the other heads a frame group, and both must behave
    // alike.
    row->addWidget(RibbonGroup("lbFile", { &open }));
    row->addWidget(RibbonGroupFrame("lbTools", new QHBoxLayout));
    skins.SetActive(true);
    page.resize(400, 200);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // processEvents runs after each synchronous send so that any restyling is done before the next
    // grab.
    const auto send = [](QWidget* widget, QEvent::Type type) {
        QEvent event(type);
        QApplication::sendEvent(widget, &event);
        QApplication::processEvents();
    };
    for (const QString& skin : skins.GetSkinNames()) {
        skins.SetSkinName(skin);
        QApplication::processEvents();
        for (const char* name : { "lbFile", "lbTools" }) {
            auto* label = page.findChild<QLabel*>(name);
            ASSERT_TRUE(label) << name;
            // The normal image is taken again for each skin, because each skin draws the label
            // differently.
            const QImage normal = label->grab().toImage();
            const QSize size = label->size();
            send(label, QEvent::Enter);
            EXPECT_EQ(SkinSection(label), kButtonSection) << name;
            EXPECT_NE(label->grab().toImage(), normal) << skin.toStdString() << ' ' << name;
            EXPECT_EQ(label->size(), size) << name;
            send(label, QEvent::Leave);
            EXPECT_EQ(SkinSection(label), "") << name;
            EXPECT_EQ(label->grab().toImage(), normal) << skin.toStdString() << ' ' << name;
            // Entering and then hiding with no Leave must still clear the section.
            send(label, QEvent::Enter);
            label->hide();
            EXPECT_EQ(SkinSection(label), "") << name;
            label->show();
        }
    }
    // Switching off clears the program-wide style sheet, as SkinManagerTest checks, so later tests
    // start unstyled.
    skins.SetActive(false);
}
