// Every control and menu item the reader can reach carries an object name of
// its own: tests find the parts by it, and a screen reader shows it.
#include "mainwindowfixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace qm::test
{
namespace
{

using ObjectNamesTest = MainWindowFixture;

// The kinds of widget the program builds itself; Qt's own inner parts
// (scroll bars, viewports, a combo box's pop-up, the menu bar's overflow
// pop-up) are not asked about.
bool isControl(const QWidget *w)
{
    if (qobject_cast<const QMenu *>(w) && qobject_cast<const QMenuBar *>(w->parent()))
        return false;
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QLabel *>(w) || qobject_cast<const QGroupBox *>(w) ||
           qobject_cast<const QListWidget *>(w) || qobject_cast<const QTreeWidget *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QMenu *>(w);
}

QString describe(const QObject *o)
{
    QString caption;
    if (const auto *b = qobject_cast<const QAbstractButton *>(o))
        caption = b->text();
    else if (const auto *l = qobject_cast<const QLabel *>(o))
        caption = l->text();
    else if (const auto *a = qobject_cast<const QAction *>(o))
        caption = a->text();
    else if (const auto *m = qobject_cast<const QMenu *>(o))
        caption = m->title();
    const QString parent = o->parent() ? o->parent()->objectName() : QString();
    return QStringLiteral("%1 \"%2\" in %3")
        .arg(QString::fromLatin1(o->metaObject()->className()), caption, parent);
}

TEST_F(ObjectNamesTest, EveryControlAndMenuItemHasANameOfItsOwn)
{
    MainWindow &f = start();
    QList<QObject *> parts;
    for (QWidget *w : f.findChildren<QWidget *>()) {
        if (isControl(w))
            parts << w;
    }
    for (QAction *a : f.findChildren<QAction *>()) {
        // Separators and the items that open a submenu are no commands.
        if (!a->isSeparator() && !a->menu())
            parts << a;
    }
    FloatingBar *bar = ui::floatingBar(f);
    ASSERT_NE(bar, nullptr);
    for (QLabel *l : bar->findChildren<QLabel *>())
        parts << l;
    ASSERT_GT(parts.size(), 60);

    QStringList unnamed;
    QHash<QString, QString> firstWithName;
    QStringList twice;
    for (const QObject *o : std::as_const(parts)) {
        const QString name = o->objectName();
        if (name.isEmpty()) {
            unnamed << describe(o);
            continue;
        }
        if (const auto it = firstWithName.constFind(name); it != firstWithName.cend())
            twice << QStringLiteral("%1: %2, %3").arg(name, *it, describe(o));
        else
            firstWithName.insert(name, describe(o));
    }
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(twice.isEmpty()) << twice.join(QStringLiteral("; ")).toStdString();
}

} // namespace
} // namespace qm::test
