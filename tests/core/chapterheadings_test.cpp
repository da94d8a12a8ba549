#include "core/chapterheadings.h"

#include <gtest/gtest.h>

using namespace qm;
using namespace qm::chapters;

namespace
{

struct LineCase {
    const char16_t *line;
    std::optional<HeadingKind> kind;
};

void expectKinds(std::initializer_list<LineCase> cases)
{
    for (const LineCase &c : cases) {
        const auto kind = headingKind(c.line);
        EXPECT_EQ(kind.has_value(), c.kind.has_value()) << QString::fromUtf16(c.line).toStdString();
        if (kind && c.kind) {
            EXPECT_EQ(*kind, *c.kind) << QString::fromUtf16(c.line).toStdString();
        }
    }
}

constexpr auto C = HeadingKind::Chapter;
constexpr auto V = HeadingKind::Volume;
constexpr auto S = HeadingKind::Special;

TEST(HeadingKind, TrueHeadingsInEveryNumeralStyle)
{
    expectKinds({
        {u"第1章 出山", C},
        {u"第0012章", C},
        {u"第１２章　风起", C}, // full-width digits and blank
        {u"第一章", C},
        {u"第十二回 宴桃园豪杰三结义", C},
        {u"第一百零三节", C},
        {u"第两千〇一话 归来", C},
        {u"第三万章", C},
        {u"第壹佰贰拾叁章 捌", C},
        {u"第拾篇", C},
        {u"第三幕：落幕", C},
        {u"第一章风起云涌", C},    // the title straight after the unit
        {u"第六章 风起，云涌", C}, // a comma after a separator is part of a title
        {u"　　第五章 你是谁？", C},
        {u"第一卷 第三章 风起", C},
        {u"第二部第一章", C},
        {u"第三集 第十话", C},
        {u"第二卷 少年游", V},
        {u"第二卷", V},
        {u"序章", S},
        {u"序言", S},
        {u"楔子", S},
        {u"引子 旧事", S},
        {u"前言", S},
        {u"尾声：归去", S},
        {u"后记", S},
        {u"番外一 回乡", S},
        {u"番外篇", S},
        {u"番外：雪夜", S},
        {u"Chapter 12", C},
        {u"CHAPTER 3: The Storm", C},
        {u"chapter 1 - begin", C},
        {u"第一章 ...", C},
    });
}

TEST(HeadingKind, FalseFriendsInsideSentences)
{
    expectKinds({
        {u"他第一次回到家", std::nullopt},
        {u"第一次回到家", std::nullopt},
        {u"第三回合他又输了", std::nullopt},
        {u"第一节课就迟到了", std::nullopt},
        {u"第二章里写的是什么", std::nullopt},
        {u"第一章节", std::nullopt},
        {u"第一章写完了。", std::nullopt},
        {u"第一章写完了，", std::nullopt},
        {u"第十话不说，直接动手", std::nullopt},
        {u"第一部分", std::nullopt},
        {u"第二集团军", std::nullopt},
        {u"第一", std::nullopt},
        {u"第章", std::nullopt},
        {u"前言不搭后语", std::nullopt},
        {u"后记得他说过", std::nullopt},
        {u"尾声渐渐远了", std::nullopt},
        {u"引子已经埋下。", std::nullopt},
        {u"Chapters of my life", std::nullopt},
        {u"Chapter twelve", std::nullopt},
        {u"Chapter 12 was the best part.", std::nullopt},
        {u"Chapter12", std::nullopt},
        {u"“第一章”他说", std::nullopt},
        {u"", std::nullopt},
        {u"　　　", std::nullopt},
    });
}

TEST(HeadingKind, LongLinesAreNoHeadings)
{
    const QString title(kMaxHeadingLength - 4, u'风'); // "第一章 " and the title: 40
    EXPECT_EQ(headingKind(QStringLiteral("第一章 ") + title), C);
    EXPECT_EQ(headingKind(QStringLiteral("第一章 ") + title + u'起'), std::nullopt);
    // Blanks around the line do not count.
    EXPECT_EQ(headingKind(QStringLiteral("　　第一章 ") + title + QStringLiteral("  ")), C);
    // A huge number is no chapter number.
    EXPECT_EQ(headingKind(u"第1234567890123章"), std::nullopt);
}

TEST(ScanHeadings, FindsHeadingLinesWithTheirOffsets)
{
    // A volume line followed by a chapter line; every kind of line break.
    const QString text = QStringLiteral("书名\r\n第一卷 风起\r\n第一章 出山\r\n　　他第一次下山。\n"
                                        "第二章 入世\r　　正文\r\n\r\n尾声");
    const std::vector<Heading> expected = {
        {4, QStringLiteral("第一卷 风起"), V},
        {12, QStringLiteral("第一章 出山"), C},
        {30, QStringLiteral("第二章 入世"), C},
        {45, QStringLiteral("尾声"), S},
    };
    EXPECT_EQ(scanAll(text), expected);
    for (const Heading &h : expected)
        EXPECT_EQ(text.mid(h.offset, h.title.size()), h.title);
}

TEST(ScanHeadings, StepsByBudgetEndOnLineStartsAndAddUpToTheWhole)
{
    QString text;
    for (int i = 1; i <= 50; ++i)
        text += QStringLiteral("第%1章 标题\r\n　　正文正文正文。\r\n").arg(i);
    text += QStringLiteral("第51章"); // the last line has no break
    const std::vector<Heading> whole = scanAll(text);
    ASSERT_EQ(whole.size(), 51u);
    for (qint64 budget : {1, 7, 23, 100000}) {
        std::vector<Heading> stepped;
        qint64 from = 0;
        int steps = 0;
        while (from < text.size()) {
            ScanStep s = scanHeadings(text, from, budget);
            ASSERT_GT(s.next, from);
            ASSERT_TRUE(s.next == text.size() || text[s.next - 1] == u'\n');
            stepped.insert(stepped.end(), s.headings.begin(), s.headings.end());
            from = s.next;
            ++steps;
        }
        EXPECT_EQ(stepped, whole) << budget;
        if (budget == 1) {
            EXPECT_EQ(steps, 101);
        }
    }
}

TEST(ScanHeadings, AVeryLongLineCostsOnePass)
{
    // A novel saved without line breaks: one line of millions of characters
    // that starts like a heading is still no heading.
    QString text =
        QStringLiteral("第一章 ") + QString(3'000'000, u'字') + QStringLiteral("\n第二章");
    const std::vector<Heading> h = scanAll(text);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].offset, text.size() - 3);
}

TEST(HeadingAt, TheChapterHoldingAnOffset)
{
    const std::vector<Heading> h = {{5, {}, C}, {20, {}, C}, {40, {}, C}};
    const std::pair<qint64, qsizetype> cases[] = {{0, -1}, {4, -1}, {5, 0},  {19, 0},
                                                  {20, 1}, {39, 1}, {40, 2}, {1000, 2}};
    for (auto [offset, index] : cases)
        EXPECT_EQ(headingAt(h, offset), index) << offset;
    EXPECT_EQ(headingAt({}, 3), -1);
}

TEST(ProgressFigure, ShareOfTheTextBeforeTheCaret)
{
    EXPECT_EQ(progressFigure(0, 8), QStringLiteral("0.0%"));
    EXPECT_EQ(progressFigure(3, 8), QStringLiteral("37.5%"));
    EXPECT_EQ(progressFigure(8, 8), QStringLiteral("100.0%"));
    EXPECT_EQ(progressFigure(99, 8), QStringLiteral("100.0%"));
    EXPECT_EQ(progressFigure(0, 0), QStringLiteral("0.0%"));
}

} // namespace
