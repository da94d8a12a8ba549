#pragma once
// Automatic page turning ("自动翻页"): one page every N seconds, or the same
// pace a line at a time. It rests while the pointer is over the text or a
// key is held, ends at any key but Page Up/Down and Space, at the end of the
// text (or goes on into the next file when "智能下一篇" is on), and never
// turns while the window is out of sight.

#include <QObject>

#include <functional>

class QAction;
class QTimer;
class QWidget;

namespace qm
{

class ReadingView;
struct ReaderState;

struct AutoTurnParts {
    QWidget *window = nullptr; // out of sight: no turn
    ReadingView *plainView = nullptr;
    ReadingView *richView = nullptr;
    QAction *action = nullptr; // the check item; its check is the run state
    std::function<ReadingView *()> visibleView;
    // One page on as "下一页" turns it (into the next file at the end when
    // the state says so).
    std::function<void()> nextPage;
};

class AutoTurn final : public QObject
{
    Q_OBJECT
public:
    AutoTurn(ReaderState &state, const AutoTurnParts &parts, QObject *parent = nullptr);

    void setSeconds(int seconds);
    void setSmooth(bool smooth);
    bool running() const;
    // Resting: the pointer is over the text or a key is held.
    bool resting() const { return m_hovered || m_keyHeld; }
    // The timer's wait between two steps now.
    int stepIntervalMs() const;

public slots:
    void start();
    void stop();
    // One step of the timer.
    void tick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rearm();

    ReaderState &state;
    AutoTurnParts parts;
    QTimer *m_timer;
    int m_seconds = 8;
    bool m_smooth = false;
    bool m_hovered = false;
    bool m_keyHeld = false;
    // Steps in a row that left the reading place where it was.
    int m_stuck = 0;
};

} // namespace qm
