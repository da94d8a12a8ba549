#pragma once
// Stealth reading: the handlers of the main window's panel (parameters,
// target choice, start and stop), the step timer that feeds the document a
// chunk at a time into another window's title or into the floating bar, and
// the capture of a chosen window. It works on the widgets it is given and
// reaches other programs' windows only through ForeignWindows.

#include "core/feedlogic.h"
#include "gui/stealth/form3.h"

#include "platform/foreignwindows.h"
#include <QObject>

#include <array>
#include <functional>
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
struct Module1;

// The main window's parts the feed works with.
struct StealthParts {
    QWidget *mainWindow = nullptr; // caption, owner of the message boxes
    ReadingView *Text1 = nullptr;
    ReadingView *text12 = nullptr;
    QWidget *Frame2 = nullptr;
    QLineEdit *Text2 = nullptr;          // characters per step
    QLineEdit *Text3 = nullptr;          // seconds per step
    QAbstractButton *Command3 = nullptr; // "开始"
    QAbstractButton *Command4 = nullptr; // "停止"
    std::array<QRadioButton *, 3> Option1{};
    QWidget *Frame4 = nullptr;
    QRadioButton *Option2 = nullptr; // "单行"
    QRadioButton *Option3 = nullptr; // "双行"
    QTimer *Timer2 = nullptr;        // step
    QTimer *Timer3 = nullptr;        // capture, single shot
    // The main window's own state of the feed.
    QString *FeedText = nullptr;
    qint32 *FeedPos = nullptr;
    QString *FeedChunk = nullptr;
    // The main window into the tray (as minimising does), hidden directly,
    // and back as the tray's "打开" brings it.
    std::function<void()> minimizeMain;
    std::function<void()> hideMain;
    std::function<void()> restoreMain;
};

class StealthController final : public QObject, public FeedControl
{
    Q_OBJECT
public:
    // Takes the bar; Text2 and Text3 get their key filters here.
    StealthController(StealthParts parts, Module1 &m, ForeignWindows &windows, Dialogs &dialogs,
                      std::unique_ptr<Form3> bar, QObject *parent = nullptr);
    ~StealthController() override;

    void Command3Click(); // start
    void Command4Click(); // stop
    void Timer2Timer();   // one step
    void Timer3Timer();   // capture the window in front
    void Option1Click();
    // Leaves none of the three targets selected (the steps then write into
    // whatever window TargetWnd still names).
    void clearTargets();
    void Option2Click();
    void Option3Click();
    void Command6Click(); // "↓"
    void Command7Click(); // "↑"
    void Text2Change();
    void Text3Change();

    // Gives the window that holds a chunk its title back: the chosen window
    // its saved title, any other target an empty one.
    void RestoreTargetTitle() override;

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
    void enableTargets();
    void setCaption(const QString &caption);
    void applyInterval(int ms);

    StealthParts p;
    Module1 &m;
    ForeignWindows &windows;
    Dialogs &dialogs;
    std::unique_ptr<Form3> m_bar;
    bool m_timerOn = false;
    int m_intervalMs = 1000;
    // A step wrote a chunk into TargetWnd's title that is not given back yet.
    WindowHandle m_chunkHolder = 0;   // the window whose title shows a chunk of ours
    bool m_chunkHolderChosen = false; // ...and it is the window chosen by capture
};

} // namespace qm
