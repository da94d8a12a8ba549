// Every button, option and check box of every window does, when a screen
// reader performs its accessible action, what a click on it does: the same
// windows and controls shown, the same marks, texts and messages.
#include "mainwindowfixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <functional>

using namespace qm;
using namespace qm::test;

namespace
{

// What the reader can see of the window and the windows it owns, and what
// it was told or asked.
QStringList snapshot(const FakeDialogs &dialogs)
{
    QStringList out;
    // Every window the reader has (one reader lives at a time here).
    for (const QWidget *w : QApplication::allWidgets()) {
        if (w->objectName().isEmpty())
            continue;
        QString line = w->objectName() +
                       (w->isVisible() ? QStringLiteral("|shown") : QStringLiteral("|hidden"));
        if (const auto *b = qobject_cast<const QAbstractButton *>(w))
            line += (b->isChecked() ? QStringLiteral("|checked") : QStringLiteral("|"));
        if (const auto *e = qobject_cast<const QLineEdit *>(w))
            line += u'|' + e->text();
        if (const auto *l = qobject_cast<const QLabel *>(w))
            line += u'|' + l->text();
        if (const auto *list = qobject_cast<const QListWidget *>(w))
            line += QStringLiteral("|%1 rows, row %2").arg(list->count()).arg(list->currentRow());
        out << line;
    }
    out.sort();
    for (const MessageRequest &m : dialogs.messages)
        out << QStringLiteral("told: ") + m.text;
    out << QStringLiteral("open asked %1, save asked %2")
               .arg(dialogs.openRequests.size())
               .arg(dialogs.saveRequests.size());
    return out;
}

class AccessibleActions : public MainWindowFixture
{
protected:
    // A fresh reader with `window` opened in it.
    QWidget *fresh(const std::function<QWidget *(MainWindow &)> &window)
    {
        if (form) {
            dialogs.messageAnswers.clear();
            form.reset();
        }
        dialogs.messages.clear();
        dialogs.openRequests.clear();
        dialogs.saveRequests.clear();
        MainWindow &f = start();
        QWidget *w = window(f);
        settle();
        return w;
    }
    static QList<QAbstractButton *> buttonsOf(QWidget *window)
    {
        QList<QAbstractButton *> out;
        for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
            if (b->window() == window && b->isVisible() && !b->objectName().isEmpty())
                out << b;
        return out;
    }
    // Lets a click Qt animates (and timers it starts at once) run out.
    static void letItAct()
    {
        settle();
        QEventLoop loop;
        QTimer::singleShot(150, &loop, &QEventLoop::quit);
        loop.exec();
        settle();
    }
};

TEST_F(AccessibleActions, EachActionDoesWhatAClickDoes)
{
    const struct {
        const char *what;
        std::function<QWidget *(MainWindow &)> window;
    } cases[] = {
        {"main window", [](MainWindow &f) -> QWidget * { return &f; }},
        {"text tools",
         [](MainWindow &f) -> QWidget * {
             ui::textToolsAction(f)->trigger();
             return f.findChild<QWidget *>(QStringLiteral("TextToolsWindow"));
         }},
        {"settings",
         [](MainWindow &f) -> QWidget * {
             f.findChild<QAction *>(QStringLiteral("settingsAction"))->trigger();
             return f.findChild<QWidget *>(QStringLiteral("SettingsDialog"));
         }},
        {"stealth panel",
         [](MainWindow &f) -> QWidget * {
             ui::stealthAction(f)->trigger();
             return &f;
         }},
        {"monitor off",
         [](MainWindow &f) -> QWidget * {
             f.findChild<QAction *>(QStringLiteral("monitorOffAction"))->trigger();
             for (QWidget *w : QApplication::topLevelWidgets())
                 if (w->isVisible() && w != &f &&
                     w->objectName() == QLatin1String("MonitorOffDialog"))
                     return w;
             return nullptr;
         }},
    };
    for (const auto &w : cases) {
        SCOPED_TRACE(w.what);
        QWidget *window = fresh(w.window);
        ASSERT_NE(window, nullptr);
        QStringList names;
        for (QAbstractButton *b : buttonsOf(window))
            names << b->objectName();
        ASSERT_FALSE(names.isEmpty());
        for (const QString &name : names) {
            SCOPED_TRACE(name.toStdString());
            QWidget *clickedIn = fresh(w.window);
            auto *button = clickedIn->findChild<QAbstractButton *>(name);
            ASSERT_NE(button, nullptr);
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(button);
            ASSERT_NE(face, nullptr);
            QAccessibleActionInterface *actions = face->actionInterface();
            ASSERT_NE(actions, nullptr);
            QStringList acts = actions->actionNames();
            acts.removeAll(QAccessibleActionInterface::setFocusAction());
            if (!button->isEnabled()) {
                EXPECT_TRUE(acts.isEmpty());
                continue;
            }
            ASSERT_EQ(acts.size(), 1);
            EXPECT_EQ(acts.front(), button->isCheckable()
                                        ? QAccessibleActionInterface::toggleAction()
                                        : QAccessibleActionInterface::pressAction());
            button->click();
            letItAct();
            const QStringList clicked = snapshot(dialogs);

            QWidget *actedIn = fresh(w.window);
            QAccessibleInterface *again =
                QAccessible::queryAccessibleInterface(actedIn->findChild<QAbstractButton *>(name));
            ASSERT_NE(again, nullptr);
            again->actionInterface()->doAction(acts.front());
            letItAct();
            EXPECT_EQ(snapshot(dialogs), clicked);
        }
    }
}

} // namespace
