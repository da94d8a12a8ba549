#pragma once
// The rules of the stealth feed that need no window: how each timer step
// cuts its chunk and moves on, and what the two parameter fields (characters
// per step, seconds per step) accept and produce. The handlers of MainWindow read
// their fields and views, call these, and apply the results.

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace qm::feed
{

// Captions of MainWindow while a feed runs and once it has ended.
QString runningCaption();  // "安全阅读正在进行中……"
QString finishedCaption(); // "安全阅读结束"

// Where the chunks go. The one-line bar shows a line without room for its
// last character, so its step is one character shorter and that character
// opens the next line.
enum class Target { Title, BarOneLine, BarTwoLines };

// What starting a feed takes from the visible reading view.
struct Start {
    QString feedText; // the view's text, outer U+0020 blanks removed
    qint64 feedPos;   // 1-based position of the next chunk: the caret + 1
};

// Empty when the view's text is empty (the start then does nothing). The
// caret is the view's 0-based caret offset in its untrimmed text, so with k
// leading blanks every caret written back stands k characters further left.
std::optional<Start> start(const QString &viewText, qint64 caret);

// The outcome of one step of the feed timer.
struct Step {
    // End of the text: switch the feed off, caption finishedCaption(), give
    // the target title back; nothing is shown and neither the position nor
    // the caret moves.
    bool finished = false;
    // feedChunk after the step; while not finished, the text to show (line
    // feeds and carriage returns removed, outer U+0020 blanks trimmed). May be
    // empty.
    QString chunk;
    // feedPos after the step.
    qint64 feedPos = 0;
    // The plain view's new caret (0-based); empty when the caret stays.
    std::optional<qint64> caret;
    // MainWindow's caption after the step.
    QString caption;
};

// One step: cut up to chunkSize characters of feedText at the 1-based
// feedPos (nothing beyond the end), run the end test, and advance. The end
// comes only once feedPos has passed the length plus chunkSize, so every
// feed shows one (in the one-line bar one or two) empty chunk before it
// ends. A chunk that cannot be cut (feedPos below 1, chunkSize negative)
// leaves previousChunk in place; positions are text offsets, but their
// arithmetic keeps to 32 bits as the feed always did: a result beyond is
// skipped (position and caret stay), and an end test that would overflow
// ends the feed.
Step step(const QString &feedText, qint64 feedPos, qint32 chunkSize, Target target,
          const QString &previousChunk);

// The caret the stop command gives the visible view: one character before the
// chunk shown last (two in the one-line bar). Empty when negative: the caret
// stays.
std::optional<qint64> stopCaret(qint64 feedPos, qint32 chunkSize);

// --- The parameter fields ----------------------------------------------------
// chunkSizeField holds the characters per step, intervalField the seconds per step (locked:
// only its arrow keys and spin buttons change it). Values are read by the
// leading-number rule; numbers are written back in their shortest decimal
// form with up to 15 significant digits ("6.5", "7", "0.7", "-2").

// Whether a typed character may enter either field: backspace, "0".."9" and
// "." pass; every other character (letters, "-", Enter, control characters
// such as Ctrl+V) is dropped. Keys that produce no character (arrows,
// Delete, Home) are not filtered here.
bool fieldAcceptsChar(char16_t ch);

// The characters per step a chunkSizeField value gives: twice the whole part of half
// the value (31 -> 30, 7 -> 6, 1 -> 0, 2.5 -> 2, -3 -> -4). Empty when that
// leaves 32 bits: the previous size is kept.
std::optional<qint32> chunkSize(QStringView text2);

// An edit of chunkSizeField: an empty field changes nothing, else as chunkSize().
std::optional<qint32> chunkSizeAfterEdit(QStringView text2);

// The largest step interval, in milliseconds, that the step timer takes.
inline constexpr qint64 kMaxIntervalMs = 2147483647;

// The step interval a intervalField value gives: seconds × 1000, rounded half to
// even (6 -> 6000, 0.5 -> 500). Empty when outside 0..kMaxIntervalMs: the
// previous interval is kept. 0 is valid and means "no steps at all": the
// feed counts as running but its timer must not fire.
std::optional<int> intervalMs(QStringView text3);

enum class Direction { Up, Down };

// Up and Down arrow in chunkSizeField: the value plus or minus 4, written back, with
// no bound of its own (30 -> 34 -> 30).
QString text2AfterArrow(QStringView text2, Direction direction);

// Up and Down arrow in intervalField: the value plus or minus 1. Empty when the new
// value gives no valid interval (below 0, beyond kMaxIntervalMs): the field
// keeps its value.
std::optional<QString> text3AfterArrow(QStringView text3, Direction direction);

// The spin buttons of intervalField: "↑" adds 0.5; "↓" subtracts 0.5 unless the value
// is exactly 1 (only 1 stops it: 1.5 -> 1, 1 stays, 1.2 -> 0.7). Empty when
// nothing changes, including a new value that gives no valid interval.
std::optional<QString> text3AfterSpin(QStringView text3, Direction direction);

// A number as the fields show it: up to 15 significant digits, no exponent,
// a zero before the point ("0.5", "-0.5"), no trailing zeros.
QString fieldNumberText(double value);

} // namespace qm::feed
