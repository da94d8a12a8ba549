#pragma once
// Stealth reading: the "安全模式" panel and its handlers (parameters, target
// choice, start and stop), the step timer that feeds the document a chunk at
// a time into another window's title or into the floating bar, and the
// capture of a chosen window. Other programs' windows are reached only
// through ForeignWindows.

#include "core/feedlogic.h"
#include "core/readerstate.h"
#include "gui/stealth/floatingbar.h"
#include "platform/foreignwindows.h"

#include <QColor>
#include <QObject>

#include <array>
#include <map>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;
class QToolButton;

namespace qm
{

class AeroButton;
class Dialogs;
class ReadingView;

class StealthController final : public QObject, public FeedControl
{
    Q_OBJECT
public:
    // Builds the panel (hidden) on `client`; `stealthAction` shows and hides
    // it. `window` is the main window: its caption shows the feed's place.
    StealthController(QWidget *window, QWidget *client, ReadingView *plainView,
                      ReadingView *richView, QAction *stealthAction, ReaderState &state,
                      ForeignWindows &windows, Dialogs &dialogs);
    ~StealthController() override;

    QGroupBox *panel() const { return m_panel; }
    QLineEdit *chunkSizeField() const { return m_chunkSizeField; }
    QLineEdit *intervalField() const { return m_intervalField; }
    const std::array<QRadioButton *, 3> &targetOptions() const { return m_targetOptions; }
    QRadioButton *singleLineOption() const { return m_singleLineOption; }
    QRadioButton *doubleLineOption() const { return m_doubleLineOption; }
    FloatingBar *floatingBar() const { return m_bar.get(); }
    // The panel's back colour, its buttons', and the number fields' once
    // the panel has been shown or hidden by its menu item.
    void paint(const QColor &back, const QColor &buttonBack, const QColor &fieldBack);

    // The feed's timer is on (a running feed; off when idle or paused), and
    // the interval it runs at; 0 means that no step ever comes.
    bool feedRunning() const override { return m_timerOn; }
    void setFeedRunning(bool on) override;
    int feedIntervalMs() const { return m_intervalMs; }

    // The bar's stop: the feed is over.
    void feedEnded() override;
    // Every window that still shows our text gets back the title it had
    // before the feed first wrote to it.
    void restoreTargetTitle();
    void restoreTargetWindow() override;

public slots:
    void startFeed();          // "开始"
    void stopFeed();           // "停止"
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
    // Shutdown, before anything is recorded: a running feed ends as the stop
    // button ends it, other windows get their titles back, the bar goes.
    void answerShutdown();

signals:
    // The main window into the tray (as minimising does), out of sight at
    // once, and back as the tray's "打开" brings it.
    void minimiseWanted();
    void hideWanted();
    void restoreWanted();
    // A stop leaves the reading place before the chunk shown last; a view
    // set aside while the window is hidden follows it.
    void readingPlaceMoved(qint64 caret);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPanel(QWidget *client);
    void wirePanel(QAction *stealthAction);
    feed::Target target() const;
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

    QWidget *m_window;
    ReadingView *m_plainView;
    ReadingView *m_richView;
    ReaderState &state;
    ForeignWindows &windows;
    Dialogs &dialogs;

    QGroupBox *m_panel = nullptr;
    QGroupBox *m_targetFrame = nullptr;
    QWidget *m_lineCountFrame = nullptr;
    AeroButton *m_closeButton = nullptr;
    AeroButton *m_startButton = nullptr;
    AeroButton *m_stopButton = nullptr;
    std::array<QLabel *, 2> m_labels{};
    QLineEdit *m_chunkSizeField = nullptr; // characters per step
    QLineEdit *m_intervalField = nullptr;  // seconds per step
    QToolButton *m_intervalDownButton = nullptr;
    QToolButton *m_intervalUpButton = nullptr;
    std::array<QRadioButton *, 3> m_targetOptions{};
    QRadioButton *m_singleLineOption = nullptr; // "单行"
    QRadioButton *m_doubleLineOption = nullptr; // "双行"
    QTimer *m_feedTimer;                        // step
    QTimer *m_captureTimer;                     // capture, single shot
    std::unique_ptr<FloatingBar> m_bar;
    QColor m_fieldBack;

    // The feed: the text it serves, the place reached and the chunk shown last.
    QString m_feedText;
    qint64 m_feedPos = 0;
    QString m_feedChunk;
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
