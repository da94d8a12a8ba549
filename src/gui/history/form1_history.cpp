// Wiring of the main window to the reading history and the recent list.
#include "gui/history/history.h"
#include "gui/options/options.h"
#include "core/profilefile.h"
#include "gui/mainwindow/form1.h"

#include <QAction>
#include <QListWidget>
#include <QRadioButton>

#include <memory>

namespace qm
{

void Form1::wireHistory()
{
    // Shared by the hooks below, which live as long as the form.
    auto history = std::make_shared<ReadingHistory>(m, *loader, *Lishi);
    SaveHistory = [history] { history->SaveHistory(); };
    LoadHistory = [history] { history->LoadHistory(); };
    LishiClick = [history](int k) { history->Click(k); };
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
    connect(List1, &QListWidget::itemClicked, this, [this] {
        const QList<QListWidgetItem *> selected = List1->selectedItems();
        if (selected.isEmpty())
            return;
        LishiClick(List1->row(selected.first()));
    });
}

} // namespace qm
