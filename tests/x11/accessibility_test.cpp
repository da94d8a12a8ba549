// The reading view with a screen reader listening: on a real X display the
// platform's accessibility can be switched on, as the desktop does when a
// screen reader runs; what the view tells the bus is recorded in its place.
#include "textview/readingview.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>

#include <gtest/gtest.h>

using qm::ReadingView;

namespace
{

class AccessibleView : public ::testing::Test
{
protected:
    struct Told {
        QString removed, inserted;
    };
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"))
            << "run under an X server, e.g. xvfb-run -a";
        s_told = &told;
        previous = QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            if (event->type() == QAccessible::TextUpdated) {
                auto *u = static_cast<QAccessibleTextUpdateEvent *>(event);
                s_told->append({u->textRemoved(), u->textInserted()});
            }
        });
        // The platform switches accessibility on once it reached the bus.
        for (int i = 0; i < 100 && !QAccessible::isActive(); ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
        if (!QAccessible::isActive())
            GTEST_SKIP() << "accessibility is off (no accessibility bus, or "
                            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON unset)";
        view.resize(360, 300);
        view.show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        QAccessible::installUpdateHandler(previous);
        s_told = nullptr;
    }
    static inline QList<Told> *s_told = nullptr;
    QList<Told> told;
    QAccessible::UpdateHandler previous = nullptr;
    ReadingView view;
};

// Setting a text aside (as minimising to the tray does) and putting it back,
// for texts around the sizes that matter: small, past 64 KiB, and past the
// largest text an event carries. The text that leaves is told to the bus
// from the buffer as it was, never from one already moved out.
TEST_F(AccessibleView, SetAsideAndPutBackTellTheBusWhatLeftAndCameBack)
{
    for (const qsizetype size : {qsizetype(300), qsizetype(70 * 1024), qsizetype((1 << 20) + 64)}) {
        SCOPED_TRACE(size);
        QString text;
        for (int i = 0; text.size() < size; ++i)
            text += QStringLiteral("　　第%1段天地玄黄，宇宙洪荒。\r\n").arg(i);
        view.setText(text);
        told.clear();

        auto stash = view.takeContent();
        ASSERT_TRUE(stash);
        EXPECT_EQ(view.length(), 0);
        EXPECT_EQ(view.text(), QString());
        EXPECT_EQ(stash->text(), text);
        const bool carried = text.size() < (1 << 20);
        if (carried) {
            ASSERT_EQ(told.size(), 1);
            EXPECT_EQ(told[0].removed, text);
            EXPECT_EQ(told[0].inserted, QString());
        } else {
            EXPECT_TRUE(told.isEmpty());
        }

        told.clear();
        view.putBackContent(std::move(stash));
        EXPECT_EQ(view.text(), text);
        if (carried) {
            ASSERT_EQ(told.size(), 1);
            EXPECT_EQ(told[0].removed, QString());
            EXPECT_EQ(told[0].inserted, text);
        } else {
            EXPECT_TRUE(told.isEmpty());
        }
    }
}

} // namespace
