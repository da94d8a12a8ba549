// Every command of the main window's menus and of the tray menu reaches a
// handler: an item whose triggered (or toggled) signal reaches no receiver
// does nothing when chosen.
#include "mainwindowfixture.h"
#include "mainwindowparts.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QSet>

#include <algorithm>

using namespace qm;
using namespace qm::test;

namespace
{

// Items allowed to have no command, by object name: none. The test fails
// on a name here that is wired, so the list cannot hide a stale entry.
const QSet<QString> kNotWiredYet = {};

// QObject keeps isSignalConnected() protected; a member pointer named
// through a class that makes it public reaches it lawfully.
struct SignalPeek : QObject {
    using QObject::isSignalConnected;
};

// The items of a menu and of its submenus (not the submenus' own items,
// which only open them, nor separators).
void collect(const QList<QAction *> &actions, QList<QAction *> &out)
{
    for (QAction *a : actions) {
        if (a->isSeparator())
            continue;
        if (QMenu *sub = a->menu())
            collect(sub->actions(), out);
        else
            out << a;
    }
}

// Menus and the menu bar connect every item added to them to themselves;
// once the item is out of them, a remaining receiver is a command. (Taking
// an item out also drops whatever the menu itself received from it, so a
// command that named the menu as its receiver would be reported missing,
// never hidden.)
bool reachesAReceiver(QAction *a)
{
    for (QObject *holder : a->associatedObjects()) {
        if (auto *w = qobject_cast<QWidget *>(holder))
            w->removeAction(a);
    }
    const auto connected = &SignalPeek::isSignalConnected;
    return (a->*connected)(QMetaMethod::fromSignal(&QAction::triggered)) ||
           (a->*connected)(QMetaMethod::fromSignal(&QAction::toggled));
}

QString nameOf(const QAction *a)
{
    return a->objectName().isEmpty() ? a->text() : a->objectName();
}

class MenuWiringTest : public MainWindowFixture
{
};

TEST_F(MenuWiringTest, TheCheckTellsAWiredItemFromABareOne)
{
    QMenuBar bar;
    QMenu *menu = bar.addMenu(QStringLiteral("菜单"));
    QAction *bare = menu->addAction(QStringLiteral("空"));
    QAction *wired = menu->addAction(QStringLiteral("有"));
    QAction *toggled = menu->addAction(QStringLiteral("勾"));
    QAction *onBar = bar.addAction(QStringLiteral("栏"));
    QAction *bareOnBar = bar.addAction(QStringLiteral("空栏"));
    QObject receiver;
    int hits = 0;
    QObject::connect(wired, &QAction::triggered, &receiver, [&hits] { ++hits; });
    QObject::connect(toggled, &QAction::toggled, &receiver, [&hits] { ++hits; });
    QObject::connect(onBar, &QAction::triggered, &receiver, [&hits] { ++hits; });
    EXPECT_FALSE(reachesAReceiver(bare));
    EXPECT_FALSE(reachesAReceiver(bareOnBar));
    EXPECT_TRUE(reachesAReceiver(wired));
    EXPECT_TRUE(reachesAReceiver(toggled));
    EXPECT_TRUE(reachesAReceiver(onBar));
}

TEST_F(MenuWiringTest, EveryMenuItemOfTheWindowAndTheTrayHasACommand)
{
    start();
    QList<QAction *> items;
    collect(form->menuBar()->actions(), items);
    collect(ui::fileListMenu(*form)->actions(), items);
    collect(ui::trayMenu(*form)->actions(), items);
    ASSERT_GE(items.size(), 40);

    QStringList unwired;
    QSet<QString> seen;
    for (QAction *a : items) {
        seen << nameOf(a);
        if (!reachesAReceiver(a))
            unwired << nameOf(a);
    }
    std::sort(unwired.begin(), unwired.end());

    QStringList unexpected;
    for (const QString &name : unwired) {
        if (!kNotWiredYet.contains(name))
            unexpected << name;
    }
    QStringList nowWired;
    for (const QString &name : kNotWiredYet) {
        if (!unwired.contains(name))
            nowWired << name;
    }
    std::sort(nowWired.begin(), nowWired.end());
    EXPECT_TRUE(unexpected.isEmpty())
        << "items without a command: " << unexpected.join(u' ').toStdString();
    EXPECT_TRUE(nowWired.isEmpty())
        << "wired now, strike from the list: " << nowWired.join(u' ').toStdString();
}

} // namespace
