#pragma once
// Decisions of page and series navigation, free of any window: when
// "下一页" moves on to the next file, which keys step through the series or
// minimise the reader, and which file a step of the series opens.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace qm
{

// "下一页" opens the next file instead of paging when nextPageOpensNextFile is on and the
// caret stands at the very end of the text (beyond length - 2), or did not
// move since the last page turn (it equals `endMark`).
bool nextPageStepsFile(bool smartNext, qint64 caret, qint64 textLength,
                       std::optional<qint64> endMark);

// The series step an arrow key asks for in a reading view: +1 for Right, -1
// for Left, while arrowsOpenFiles is on and editing is off; 0 otherwise.
int arrowStep(int key, bool arrowNext, bool editing);

// Keys that hide the reader at once. In a reading view: Space or Shift while
// the text is locked. On the window itself: Space while locked, Shift always.
bool viewKeyMinimises(int key, bool locked);
bool formKeyMinimises(int key, bool locked);

// Where a step through the series leads.
struct StepTarget {
    enum class Kind { Nothing, History, File };
    Kind kind = Kind::Nothing;
    int historyIndex = 0; // Kind::History: index k of the `historyMenu` item (1..n)
    QString path;         // the file to open (for History: the item's caption)
};

// The neighbour `step` places away from `curFile`: the first candidate is
// looked up in the history captions (items 1..n, in order, compared exactly),
// else opened when it exists; otherwise the one after it (2 * step) when that
// exists; otherwise nothing.
StepTarget findStepTarget(const QString &curFile, int step, const QStringList &historyCaptions,
                          const std::function<bool(const QString &)> &exists);

} // namespace qm
