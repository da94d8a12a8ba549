// Wiring of the main window to the reading history and the recent list.
#include "gui/history/history.h"
#include "gui/options/options.h"
#include "core/profilefile.h"
#include "gui/mainwindow/form1.h"

#include <QAction>
#include <QKeyEvent>
#include <QListWidget>
#include <QRadioButton>

#include <functional>
#include <memory>

namespace qm
{

namespace
{
// Enter in the recent list opens the row the arrow keys moved to, as a
// click on it does; moving through the list opens nothing (every open
// refills the list).
class EnterOpensRow final : public QObject
{
public:
    EnterOpensRow(QListWidget *list, std::function<void()> open)
        : QObject(list), m_open(std::move(open))
    {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        m_open();
        return true;
    }

private:
    std::function<void()> m_open;
};
} // namespace

void Form1::wireHistory()
{
    // Shared by the hooks below, which live as long as the form.
    auto history = std::make_shared<ReadingHistory>(m, *loader, *Lishi);
    SaveHistory = [history] { history->SaveHistory(); };
    LoadHistory = [history] { history->LoadHistory(); };
    LishiClick = [this, history](int k) {
        history->Click(k);
        focusView();
    };
    loader->saveHistory = SaveHistory;
    connect(Lishi, &HistoryMenu::itemClicked, this, [this](int k) { LishiClick(k); });
    connect(Lishi, &HistoryMenu::clearClicked, this, [this, history] {
        history->Clear();
        if (!List1->isHidden())
            Option5->click();
        WriteIniKey(optionsFilePath(), QStringLiteral("OPTION"), QStringLiteral("Openpath"),
                    QString());
    });
    // A row of the recent list stands for the history item of the same index.
    auto openSelectedRow = [this] {
        const QList<QListWidgetItem *> selected = List1->selectedItems();
        if (selected.isEmpty())
            return;
        LishiClick(List1->row(selected.first()));
    };
    connect(List1, &QListWidget::itemClicked, this, openSelectedRow);
    new EnterOpensRow(List1, openSelectedRow);
}

} // namespace qm
