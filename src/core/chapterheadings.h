#pragma once
// Chapter headings found in the text of a novel, line by line.
//
// A heading is a whole line (blanks around it ignored, full-width ones too)
// of at most kMaxHeadingLength characters that is one of:
// - a chapter: 第, a number, a unit (章 回 节 话 篇 幕) and an optional title,
//   perhaps after a volume part (第…卷, 第…部 or 第…集): "第一卷 第三章 风起";
// - a volume on its own line: "第二卷 少年游";
// - 序章, 序言, 楔子, 引子, 前言, 尾声, 后记 or 番外, alone or before a title
//   ("番外一", "番外篇" and "番外：回乡" too);
// - "Chapter 12", any case, with an optional title.
// The number is Arabic digits (half or full width), Chinese numerals
// (零〇一二两三四五六七八九十百千万) or capital numerals (壹贰叁肆伍陆柒捌玖拾佰仟).
// A title is separated from the unit by a blank or a mark, or follows it
// directly unless the character there makes the unit part of a word or a
// sentence ("第三回合", "第一节课", "第二章里") or what follows holds a "，"
// ("第十话不说，直接动手"). A line that reads as a
// sentence is no heading: one holding "。", or ending in "，", "、", "；",
// "：" or ".".

#include <QString>
#include <QStringView>

#include <atomic>
#include <optional>
#include <vector>

namespace qm::chapters
{

constexpr int kMaxHeadingLength = 40;

enum class HeadingKind { Chapter, Volume, Special };

struct Heading {
    qint64 offset = 0; // the start of the heading's line in the text
    QString title;     // the line without the blanks around it
    HeadingKind kind = HeadingKind::Chapter;
    bool operator==(const Heading &) const = default;
};

// What one line (without its break) is, if it is a heading.
std::optional<HeadingKind> headingKind(QStringView line);

// Scans whole lines of `text` from `from`, which must be a line start (0, or
// just after a CR, an LF or a CR LF), until at least `budget` characters were
// looked at or the text ends. `next` is where the following scan starts (a
// line start), text.size() when the text is done. A line is ended by CR, LF
// or CR LF, as the reading view counts them.
struct ScanStep {
    std::vector<Heading> headings;
    qint64 next = 0;
};
ScanStep scanHeadings(QStringView text, qint64 from, qint64 budget);

// All headings of `text`, in order.
std::vector<Heading> scanAll(QStringView text);

// The heading whose chapter holds `offset`: the last one starting at or
// before it; -1 before the first (or with none).
qsizetype headingAt(const std::vector<Heading> &headings, qint64 offset);

// The share of the text before the caret, as the figure shown beside the
// chapter: "37.5%", one decimal, "0.0%" for an empty text.
QString progressFigure(qint64 caret, qint64 length);

} // namespace qm::chapters
