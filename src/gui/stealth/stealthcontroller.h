#pragma once
// Stealth reading: the handlers of the main window's panel (parameters,
// target choice, start and stop), the step timer that feeds the document a
// chunk at a time into another window's title or into the floating bar, and
// the capture of a chosen window. It works on the widgets it is given and
// reaches other programs' windows only through ForeignWindows.

#include "core/feedlogic.h"
#include "gui/stealth/floatingbar.h"

#include "platform/foreignwindows.h"
#include <QObject>

#include <array>
#include <functional>
#include <map>
#include <memory>

class QAbstractButton;
class QLineEdit;
class QRadioButton;
class QTimer;

namespace qm
{

class Dialogs;
class ForeignWindows;
class ReadingView;
struct ReaderState;
struct ViewStash;

// The main window's parts the feed works with.
struct StealthParts {
    QWidget *mainWindow = nullptr; // caption, owner of the message boxes
    ReadingView *plainView = nullptr;
    ReadingView *richView = nullptr;
    QWidget *stealthPanel = nullptr;
    QLineEdit *chunkSizeField = nullptr;    // characters per step
    QLineEdit *intervalField = nullptr;     // seconds per step
    QAbstractButton *startButton = nullptr; // "开始"
    QAbstractButton *stopButton = nullptr;  // "停止"
    std::array<QRadioButton *, 3> targetOptions{};
    QWidget *lineCountFrame = nullptr;
    QRadioButton *singleLineOption = nullptr; // "单行"
    QRadioButton *doubleLineOption = nullptr; // "双行"
    QTimer *feedTimer = nullptr;              // step
    QTimer *captureTimer = nullptr;           // capture, single shot
    // The main window's own state of the feed.
    QString *feedText = nullptr;
    qint32 *feedPos = nullptr;
    QString *feedChunk = nullptr;
    // The main window into the tray (as minimising does), hidden directly,
    // and back as the tray's "打开" brings it.
    std::function<void()> minimizeMain;
    std::function<void()> hideMain;
    std::function<void()> restoreMain;
    // The rich view's content while the hidden window has set it aside
    // (null when nothing is set aside).
    std::function<ViewStash *()> richStash;
};

class StealthController final : public QObject, public FeedControl
{
    Q_OBJECT
public:
    // Takes the bar; chunkSizeField and intervalField get their key filters here.
    StealthController(StealthParts parts, ReaderState &state, ForeignWindows &windows,
                      Dialogs &dialogs, std::unique_ptr<FloatingBar> bar,
                      QObject *parent = nullptr);
    ~StealthController() override;

    void startFeed();          // start
    void stopFeed();           // stop
    void feedStep();           // one step
    void captureFrontWindow(); // capture the window in front
    void targetChosen();
    // Leaves none of the three targets selected (the steps then write into
    // whatever window targetWindow still names).
    void clearTargets();
    void singleLineChosen();
    void doubleLineChosen();
    void intervalDown(); // "↓"
    void intervalUp();   // "↑"
    void chunkSizeEdited();
    void intervalEdited();

    // Every window that still shows our text gets back the title it had
    // before the feed first wrote to it.
    void restoreTargetTitle() override;
    // Ends a running or paused feed as the stop button does (nothing when
    // no feed is shown).
    void endFeedAtShutdown();

    // The feed's timer is on (a running feed; off when idle or paused), and
    // the interval it runs at; 0 means that no step ever comes.
    bool feedRunning() const override { return m_timerOn; }
    void setFeedRunning(bool on) override;
    int feedIntervalMs() const { return m_intervalMs; }

    void feedEnded() override;
    void restoreTargetWindow() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    feed::Target target() const;
    void endOfText();
    // What every kind of stop does: the step timer off, caption, start
    // button and target choice enabled, titles given back, the bar hidden,
    // the caret before the chunk shown last.
    void finishFeed();
    void leaveCaretBeforeLastChunk();
    // A title write that remembers the window's own title the first time.
    void writeTitle(WindowHandle window, const QString &text);
    void giveTitleBack(WindowHandle window);
    void enableTargets();
    void setCaption(const QString &caption);
    void applyInterval(int ms);

    StealthParts parts;
    ReaderState &state;
    ForeignWindows &windows;
    Dialogs &dialogs;
    std::unique_ptr<FloatingBar> m_bar;
    bool m_timerOn = false;
    int m_intervalMs = 1000;
    // Each window the running feed wrote to: its own title from before the
    // first write, and the text it was given last. Only a window that still
    // shows that text gets its title back; one whose program has renamed it
    // keeps the new name.
    struct HeldTitle {
        QString own;
        QString ours;
    };
    std::map<WindowHandle, HeldTitle> m_held;
};

} // namespace qm
