#pragma once
// Finding a phrase in the text of the document on screen. The phrase is one
// line: a line break is never a character of it, so nothing is found across
// a CR LF (or any break).

#include <QString>
#include <QStringView>

#include <atomic>
#include <vector>

namespace qm::textfind
{

// Every place `phrase` occurs in `text`, as offsets of its first character,
// left to right. Matches do not overlap: after one, the search goes on
// behind it ("aa" is found twice in "aaaaa", at 0 and 2). Without case
// sensitivity letters compare by their Unicode case folding (Latin a-z and
// A-Z, the full-width ａ-ｚ and Ａ-Ｚ, and other cased scripts); Chinese has no
// case. An empty phrase, or one holding CR or LF, is found nowhere.
// `cancel` (may be null) is looked at every megabyte or so; once it is set
// the search stops and what it returns is to be thrown away.
std::vector<qint64> findAll(QStringView text, QStringView phrase, Qt::CaseSensitivity cs,
                            const std::atomic<bool> *cancel = nullptr);

// Stepping through the matches of findAll (sorted, not empty), from where
// the caret or selection stands. The next match is the first one starting
// at or after `from` (pass the selection's end); past the last it wraps to
// the first. The previous match is the last one starting before `before`
// (pass the selection's start); before the first it wraps to the last.
struct Step {
    qsizetype index = -1; // -1: there are no matches
    bool wrapped = false;
};
Step nextMatch(const std::vector<qint64> &matches, qint64 from);
Step previousMatch(const std::vector<qint64> &matches, qint64 before);

// The caption of the count: "第 3 / 41 处" for the third of 41 matches
// (index 2), "第 0 / 41 处" while none is selected, "无匹配" for none.
QString countCaption(qsizetype index, qsizetype count);

} // namespace qm::textfind
