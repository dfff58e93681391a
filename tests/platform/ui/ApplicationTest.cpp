// The application object of the programs, so this test has its own main.
#include "Application.h"
#include "ErrorDisplay.h"
#include "Errors.h"
#include "TestSupport.h"

#include <QEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Throws from its event handler: an EZidoError for User events, an EAbort for User + 1, and
// ordinary handling for anything else.
class TThrowing : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw EZidoError("refused by the handler");
        if (e->type() == QEvent::User + 1)
            throw EAbort();
        return QObject::event(e);
    }
};

} // namespace

TEST(Application, ExceptionsStopAtTheEventLoopAndReachTheDisplay)
{
    TErrorDisplay display;
    static_cast<TApplication*>(qApp)->SetErrorDisplay(&display);
    TModalWatcher watcher;
    TThrowing target;
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&target, new QEvent(QEvent::Type(QEvent::User + 1)));
    QTimer::singleShot(0, &target, [] { throw std::runtime_error("from a timer"); });
    // Three exceptions are raised but two texts are awaited; the sorted list below has none for
    // the EAbort.
    ASSERT_TRUE(WaitUntil([&] { return watcher.Texts.size() == 2; }));
    QStringList shown = watcher.Texts;
    // Sorted because the posted events and the timer are not compared by order.
    shown.sort();
    EXPECT_EQ(shown, QStringList({ "from a timer", "refused by the handler" }));

    bool closing = true;
    // While Silent returns true, a thrown error is still caught but not shown.
    display.Silent = [&] { return closing; };
    bool handled = false;
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QTimer::singleShot(0, &target, [&] { handled = true; }); // runs after the event above
    ASSERT_TRUE(WaitUntil([&] { return handled; }));
    EXPECT_EQ(watcher.Texts.size(), 2); // nothing shown while closing
    static_cast<TApplication*>(qApp)->SetErrorDisplay(nullptr);
}

int main(int argc, char** argv)
{
    // Set before TApplication is made, so the application starts without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
