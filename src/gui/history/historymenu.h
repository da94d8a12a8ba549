#pragma once
// The `historyMenu` menu array: item 0 is "继续上次阅读", items 1..n the documents
// read, most recent first (caption = path, tag = caret as decimal text).
// The captions are kept here as data; the QActions only show them, so a
// path holding "&" stays exactly what it is.

#include <QList>
#include <QObject>
#include <QString>

class QMenu;
class QAction;

namespace qm
{

struct HistoryItem {
    QString caption;
    QString tag;
};

inline const QString kContinueCaption = QStringLiteral("继续上次阅读");

class HistoryMenu : public QObject
{
    Q_OBJECT
public:
    // Fills `menu` ("最近阅读(&L)") with item 0, the entries, a separator and
    // `clearHistoryAction` ("清除阅读纪录").
    explicit HistoryMenu(QMenu *menu, QObject *parent = nullptr);

    int count() const { return int(m_items.size()); } // entries + 1
    const HistoryItem &item(int i) const { return m_items[i]; }
    QString caption(int i) const { return m_items[i].caption; }
    QString tag(int i) const { return m_items[i].tag; }
    void setCaption(int i, const QString &caption);
    void setTag(int i, const QString &tag);
    // Creates items up to index i (new ones empty).
    void ensureItem(int i);
    // Items 1..n become `entries`. The menu's items for them are made once,
    // when the menu is about to show or an item's action is asked for.
    void setEntries(const QList<HistoryItem> &entries);
    // Appends a new item at the end of the array.
    void addItem(const HistoryItem &item);
    // Removes items 1..n.
    void removeEntries();

    void setContinueEnabled(bool enabled);
    // Further fixed items, kept after "清除阅读纪录" whatever the entries do.
    void appendFixed(const QList<QAction *> &actions);

    QMenu *menu() const { return m_menu; }
    QAction *clearAction() const { return m_clear; }
    QAction *action(int i); // the QAction showing item i

signals:
    void itemClicked(int index);
    void clearClicked();

private:
    void build(); // makes the actions that setEntries() left for later
    void rebuild();

    QMenu *m_menu;
    QList<HistoryItem> m_items;
    QList<QAction *> m_actions;
    QAction *m_separator = nullptr;
    QAction *m_clear = nullptr;
    QList<QAction *> m_fixed;
    bool m_continueEnabled = true;
    bool m_pending = false; // items not yet in the menu
};

} // namespace qm
