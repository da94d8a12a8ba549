#pragma once
// The reader's options of section "Reader" at work: the boss key taken
// system-wide (hides the window into the tray from anywhere and brings it
// back, pausing a running stealth feed meanwhile), the pace of automatic
// page turning, and the "阅读选项" window that changes them.

#include "core/readeroptions.h"
#include "platform/globalhotkey.h"

#include <QObject>

#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

namespace qm
{

class AutoTurn;
class Dialogs;
class FeedControl;
class ReaderOptionsWindow;

struct ReaderOptionsParts {
    QWidget *window = nullptr; // the main window
    Dialogs *dialogs = nullptr;
    FeedControl *feed = nullptr;
    AutoTurn *autoTurn = nullptr;
    std::function<void()> hide;    // into the tray at once
    std::function<void()> restore; // back from the tray
};

class ReaderOptionsController final : public QObject
{
    Q_OBJECT
public:
    ReaderOptionsController(const ReaderOptionsParts &parts, std::unique_ptr<GlobalHotkey> hotkey,
                            QObject *parent = nullptr);
    ~ReaderOptionsController() override;

    // Another grab (tests hand in their fake); the key held is taken anew.
    void useHotkey(std::unique_ptr<GlobalHotkey> hotkey);
    GlobalHotkey &hotkey() const { return *m_hotkey; }

    // Reads section "Reader" of the options file at `path` and puts it to
    // work; a key another program holds is said in a box that waits for
    // nobody.
    void load(const QString &path);
    const ReaderOptions &options() const { return m_options; }
    // How the boss key's grab went last.
    GlobalHotkey::Grab grabState() const { return m_grab; }
    ReaderOptionsWindow *window() const { return m_optionsWindow; }

public slots:
    // "阅读选项"
    void showWindow();
    // The boss key came: out of sight, or back when out of sight.
    void bossKeyPressed();
    // Shutdown: the key goes back to the system.
    void answerShutdown();

private:
    void takeKey();
    void showKeyInUse();
    void optionsChosen(const ReaderOptions &options);

    ReaderOptionsParts parts;
    std::unique_ptr<GlobalHotkey> m_hotkey;
    ReaderOptions m_options;
    QString m_path;
    GlobalHotkey::Grab m_grab = GlobalHotkey::Grab::Unavailable;
    ReaderOptionsWindow *m_optionsWindow = nullptr;
    QMessageBox *m_keyInUseBox = nullptr;
    // The boss key paused a running feed, which goes on when the window is back.
    bool m_feedPaused = false;
};

} // namespace qm
