#include "core/navigation.h"

#include "core/series.h"

#include <Qt>

namespace qm
{

bool nextPageStepsFile(bool smartNext, qint64 caret, qint64 textLength,
                       std::optional<qint64> endMark)
{
    if (!smartNext)
        return false;
    return caret > textLength - 2 || caret == endMark;
}

int arrowStep(int key, bool arrowNext, bool editing)
{
    if (!arrowNext || editing)
        return 0;
    if (key == Qt::Key_Right)
        return 1;
    if (key == Qt::Key_Left)
        return -1;
    return 0;
}

bool viewKeyMinimises(int key, bool locked)
{
    return locked && (key == Qt::Key_Space || key == Qt::Key_Shift);
}

bool formKeyMinimises(int key, bool locked)
{
    return key == Qt::Key_Shift || (locked && key == Qt::Key_Space);
}

StepTarget findStepTarget(const QString &curFile, int step, const QStringList &historyCaptions,
                          const std::function<bool(const QString &)> &exists)
{
    StepTarget t;
    const QString first = seriesCandidate(curFile, step);
    const qsizetype k = historyCaptions.indexOf(first);
    if (k >= 0) {
        t.kind = StepTarget::Kind::History;
        t.historyIndex = int(k) + 1;
        t.path = first;
        return t;
    }
    if (exists(first)) {
        t.kind = StepTarget::Kind::File;
        t.path = first;
        return t;
    }
    const QString second = seriesCandidate(curFile, 2 * step);
    if (exists(second)) {
        t.kind = StepTarget::Kind::File;
        t.path = second;
    }
    return t;
}

} // namespace qm
