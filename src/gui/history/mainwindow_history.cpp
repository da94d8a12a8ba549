// Wiring of the main window to the reading history and the recent list.
#include "core/profilefile.h"
#include "core/savefile.h"
#include "gui/history/readinghistory.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/options/optionsapply.h"
#include "platform/dialogs.h"

#include <QAction>
#include <QDir>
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

void MainWindow::reportWriteFailures()
{
    const QList<WriteFailure> failures = takeWriteFailures();
    // Once a run: a folder that refused one write refuses the next too.
    if (failures.isEmpty() || m_writeFailureReported)
        return;
    m_writeFailureReported = true;
    QString text = QStringLiteral("以下文件无法保存，其中的阅读记录或设置仍是上次保存的内容：");
    for (const WriteFailure &f : failures) {
        text += QStringLiteral("\r\n\r\n") + QDir::toNativeSeparators(f.path) +
                QStringLiteral("\r\n") + f.reason;
    }
    MessageRequest m;
    m.text = text;
    m.title = QStringLiteral("提醒");
    m.icon = MsgIcon::Warning;
    dialogs.message(this, m);
}

void MainWindow::wireHistory()
{
    // Shared by the hooks below, which live as long as the form.
    auto history = std::make_shared<ReadingHistory>(state, *loader, *historyMenu);
    writeHistory = [history] { return history->saveHistory(); };
    saveHistory = [this, history] {
        history->saveHistory();
        reportWriteFailures();
    };
    loadHistory = [history] { history->loadHistory(); };
    historyItemChosen = [this, history](int k) {
        history->openEntry(k);
        focusView();
    };
    loader->saveHistory = saveHistory;
    connect(historyMenu, &HistoryMenu::itemClicked, this, [this](int k) { historyItemChosen(k); });
    connect(historyMenu, &HistoryMenu::clearClicked, this, [this, history] {
        history->Clear();
        if (!recentList->isHidden())
            recentOption->click();
        writeIniKey(optionsFilePath(), kOptionsSection.toString(),
                    optionKeyInfo(OptionKey::OpenPath).name.toString(), QString());
        reportWriteFailures();
    });
    // A row of the recent list stands for the history item of the same index.
    auto openSelectedRow = [this] {
        const QList<QListWidgetItem *> selected = recentList->selectedItems();
        if (selected.isEmpty())
            return;
        historyItemChosen(recentList->row(selected.first()));
    };
    connect(recentList, &QListWidget::itemClicked, this, openSelectedRow);
    new EnterOpensRow(recentList, openSelectedRow);
}

} // namespace qm
