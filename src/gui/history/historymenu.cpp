#include "gui/history/historymenu.h"

#include <QAction>
#include <QMenu>

namespace qm
{

namespace
{
QString shown(const QString &caption)
{
    QString s = caption;
    return s.replace(u'&', QStringLiteral("&&"));
}
} // namespace

HistoryMenu::HistoryMenu(QMenu *menu, QObject *parent) : QObject(parent), m_menu(menu)
{
    m_items.append({kContinueCaption, QString()});
    m_separator = new QAction(this);
    m_separator->setSeparator(true);
    m_clear = new QAction(QStringLiteral("清除阅读纪录"), this);
    m_clear->setObjectName(QStringLiteral("clearHistoryAction"));
    connect(m_clear, &QAction::triggered, this, &HistoryMenu::clearClicked);
    // A long history is put into the menu when the menu is first wanted,
    // not at start-up.
    connect(m_menu, &QMenu::aboutToShow, this, [this] { build(); });
    rebuild();
}

QAction *HistoryMenu::action(int i)
{
    build();
    return i >= 0 && i < m_actions.size() ? m_actions[i] : nullptr;
}

void HistoryMenu::build()
{
    if (m_pending) {
        m_pending = false;
        rebuild();
    }
}

void HistoryMenu::rebuild()
{
    if (m_pending)
        return; // done in one go when the menu is wanted
    // Reuse the actions that exist; add or drop at the end.
    while (m_actions.size() > m_items.size()) {
        QAction *a = m_actions.takeLast();
        m_menu->removeAction(a);
        delete a;
    }
    m_menu->removeAction(m_separator);
    m_menu->removeAction(m_clear);
    for (QAction *a : m_fixed)
        m_menu->removeAction(a);
    while (m_actions.size() < m_items.size()) {
        const int index = int(m_actions.size());
        auto *a = new QAction(this);
        a->setObjectName(QStringLiteral("historyItem%1").arg(index));
        connect(a, &QAction::triggered, this, [this, index] { emit itemClicked(index); });
        m_menu->addAction(a);
        m_actions.append(a);
    }
    for (int i = 0; i < m_items.size(); ++i)
        m_actions[i]->setText(shown(m_items[i].caption));
    m_actions[0]->setEnabled(m_continueEnabled);
    m_menu->addAction(m_separator);
    m_menu->addAction(m_clear);
    m_menu->addActions(m_fixed);
}

void HistoryMenu::appendFixed(const QList<QAction *> &actions)
{
    m_fixed.append(actions);
    m_menu->addActions(actions);
}

void HistoryMenu::setCaption(int i, const QString &caption)
{
    if (i < 0 || i >= m_items.size())
        return;
    m_items[i].caption = caption;
    if (!m_pending)
        m_actions[i]->setText(shown(caption));
}

void HistoryMenu::setTag(int i, const QString &tag)
{
    if (i < 0 || i >= m_items.size())
        return;
    m_items[i].tag = tag;
}

void HistoryMenu::ensureItem(int i)
{
    if (i < m_items.size())
        return;
    while (m_items.size() <= i)
        m_items.append(HistoryItem{});
    rebuild();
}

void HistoryMenu::setEntries(const QList<HistoryItem> &entries)
{
    m_items.resize(1);
    m_items.append(entries);
    // Qt adds a menu's actions one at a time, each in time proportional to
    // the menu's length: thousands of entries wait until the menu is wanted.
    m_pending = true;
}

void HistoryMenu::addItem(const HistoryItem &item)
{
    m_items.append(item);
    rebuild();
}

void HistoryMenu::removeEntries()
{
    m_items.resize(1);
    rebuild();
}

void HistoryMenu::setContinueEnabled(bool enabled)
{
    m_continueEnabled = enabled;
    m_actions[0]->setEnabled(enabled); // item 0 is always in the menu
}

} // namespace qm
