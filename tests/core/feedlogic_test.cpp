#include "core/feedlogic.h"

#include "numberedtext.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <limits>
#include <optional>
#include <vector>

namespace
{

using namespace qm::feed;
using namespace qm::test;

struct FeedRun {
    QStringList shown;                         // chunk of every step that did not end
    std::vector<std::optional<qint64>> carets; // caret of every such step
    bool finished = false;
    QString finalCaption;
};

// Drives the feed like the step timer: one step per event until it ends.
FeedRun feedUntilEnd(const QString &text, qint64 feedPos, qint32 chunkSize, Target target,
                     int maxSteps = 100)
{
    FeedRun run;
    QString chunk;
    for (int i = 0; i < maxSteps; ++i) {
        const Step s = step(text, feedPos, chunkSize, target, chunk);
        run.finalCaption = s.caption;
        if (s.finished) {
            run.finished = true;
            break;
        }
        EXPECT_EQ(s.caption, QStringLiteral("安全阅读正在进行中……"));
        run.shown << s.chunk;
        run.carets.push_back(s.caret);
        chunk = s.chunk;
        feedPos = s.feedPos;
    }
    return run;
}

TEST(FeedStep, WholeFeedsToTheEnd)
{
    const QString t100 = numberedText(100);
    const QString t87 = numberedText(87);
    const QString t60 = numberedText(60);
    struct Case {
        const char *name;
        QString text;
        Target target;
        QStringList shown;
    };
    const Case cases[] = {
        {"title",
         t100,
         Target::Title,
         {chars(t100, 1, 30), chars(t100, 31, 60), chars(t100, 61, 90), chars(t100, 91, 100),
          QString()}},
        // Each one-line piece repeats the last character of the one before.
        {"one-line bar",
         t100,
         Target::BarOneLine,
         {chars(t100, 1, 30), chars(t100, 30, 59), chars(t100, 59, 88), chars(t100, 88, 100),
          QString()}},
        {"two-line bar",
         t100,
         Target::BarTwoLines,
         {chars(t100, 1, 30), chars(t100, 31, 60), chars(t100, 61, 90), chars(t100, 91, 100),
          QString()}},
        {"title, exact multiple",
         t60,
         Target::Title,
         {chars(t60, 1, 30), chars(t60, 31, 60), QString()}},
        // Here the one-line bar shows two empty chunks before the end.
        {"one-line bar, two empty steps",
         t87,
         Target::BarOneLine,
         {chars(t87, 1, 30), chars(t87, 30, 59), chars(t87, 59, 87), QString(), QString()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FeedRun run = feedUntilEnd(c.text, 1, 30, c.target);
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.shown, c.shown);
        EXPECT_EQ(run.finalCaption, QStringLiteral("安全阅读结束"));
    }
}

TEST(FeedStep, CaretStandsJustBeforeTheChunkShown)
{
    const QString t = numberedText(100);
    // Caret 0: the first step computes -1, which is refused; the second chunk
    // began at offset 30, so the caret goes to 29.
    const FeedRun title = feedUntilEnd(t, 1, 30, Target::Title);
    const std::vector<std::optional<qint64>> titleCarets{std::nullopt, 29, 59, 89, 119};
    EXPECT_EQ(title.carets, titleCarets);

    // The one-line step is one shorter: two characters before its chunk.
    const FeedRun bar = feedUntilEnd(t, 1, 30, Target::BarOneLine);
    const std::vector<std::optional<qint64>> barCarets{std::nullopt, 27, 56, 85, 114};
    EXPECT_EQ(bar.carets, barCarets);

    EXPECT_EQ(stopCaret(61, 30), std::optional<qint64>(29));
    EXPECT_EQ(stopCaret(31, 30), std::nullopt);
    EXPECT_EQ(stopCaret(2, 0), std::optional<qint64>(0));
}

TEST(FeedStep, LeadingBlanksOfTheViewShiftEveryCaret)
{
    // The feed text loses the view's k leading blanks, the carets do not
    // know, so each lands k + 1 characters before its chunk in the view.
    const int k = 3;
    const QString body = numberedText(100);
    const QString view = QString(k, u' ') + body + QStringLiteral("  ");
    const auto begun = start(view, 0);
    ASSERT_TRUE(begun);
    EXPECT_EQ(begun->feedText, body);
    EXPECT_EQ(begun->feedPos, 1);

    const FeedRun run = feedUntilEnd(begun->feedText, begun->feedPos, 30, Target::Title);
    ASSERT_GE(run.shown.size(), 4);
    EXPECT_EQ(run.shown.first(), chars(body, 1, 30)); // first non-blank character
    for (int i = 1; i < 4; ++i) {
        ASSERT_TRUE(run.carets[i]);
        EXPECT_EQ(view.mid(*run.carets[i] + k + 1, run.shown[i].size()), run.shown[i])
            << "step " << i;
    }
}

TEST(FeedStep, ChunksLoseLineBreaksAndOuterBlanksOnly)
{
    struct Case {
        const char *name;
        QString text;
        qint64 feedPos;
        qint32 chunkSize;
        QString shown;
    };
    const Case cases[] = {
        {"CR LF goes, U+3000 stays", QStringLiteral("一二三\r\n　　四五六七"), 1, 9,
         QStringLiteral("一二三　　四五")},
        {"outer blanks", QStringLiteral("  ab  cd  xyz"), 1, 10, QStringLiteral("ab  cd")},
        {"blanks left bare by the break", QStringLiteral("\r\n  ab \n"), 1, 8,
         QStringLiteral("ab")},
        {"inner blanks at a break stay", QStringLiteral("ab \r\n cd"), 1, 8,
         QStringLiteral("ab  cd")},
        {"tabs are no blanks", QStringLiteral("\tab\t"), 1, 4, QStringLiteral("\tab\t")},
        {"only a line break", QStringLiteral("甲\r\n乙"), 2, 2, QString()},
        {"cut short by the end", QStringLiteral("甲乙丙"), 2, 30, QStringLiteral("乙丙")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Step s = step(c.text, c.feedPos, c.chunkSize, Target::Title, QStringLiteral("旧"));
        EXPECT_FALSE(s.finished);
        EXPECT_EQ(s.chunk, c.shown);
        // The position moves by the full size, line breaks included.
        EXPECT_EQ(s.feedPos, c.feedPos + c.chunkSize);
    }
}

TEST(FeedStep, SizesThatNeverEnd)
{
    const QString t = numberedText(100);
    // Size 0: empty chunks forever; the title position stands still, the
    // one-line bar's slips back one per step.
    Step s = step(t, 5, 0, Target::Title, QString());
    EXPECT_FALSE(s.finished);
    EXPECT_EQ(s.chunk, QString());
    EXPECT_EQ(s.feedPos, 5);
    EXPECT_EQ(s.caret, std::optional<qint64>(3));

    s = step(t, 5, 0, Target::BarOneLine, QString());
    EXPECT_EQ(s.feedPos, 4);

    // Below position 1 nothing can be cut: the previous chunk stays.
    s = step(t, 0, 0, Target::BarOneLine, QStringLiteral("上一块"));
    EXPECT_FALSE(s.finished);
    EXPECT_EQ(s.chunk, QStringLiteral("上一块"));
    EXPECT_EQ(s.feedPos, -1);
    EXPECT_EQ(s.caret, std::nullopt);

    // A negative size (the Down arrow has no bound) cannot cut either, and
    // walks backwards.
    s = step(t, 50, -4, Target::Title, QStringLiteral("上一块"));
    EXPECT_FALSE(s.finished);
    EXPECT_EQ(s.chunk, QStringLiteral("上一块"));
    EXPECT_EQ(s.feedPos, 46);
    EXPECT_EQ(s.caret, std::optional<qint64>(48));
}

TEST(FeedStep, EndsAtTheEndAndOnOverflow)
{
    const QString t = numberedText(10);
    // A caret at the end of the text: one empty step, then the end.
    const FeedRun fromEnd = feedUntilEnd(t, 11, 4, Target::Title);
    EXPECT_TRUE(fromEnd.finished);
    EXPECT_EQ(fromEnd.shown, QStringList{QString()});

    const Step past = step(t, 15, 4, Target::Title, QStringLiteral("旧"));
    EXPECT_TRUE(past.finished);
    EXPECT_EQ(past.feedPos, 15);
    EXPECT_EQ(past.caret, std::nullopt);
    EXPECT_EQ(past.caption, QStringLiteral("安全阅读结束"));

    // Length plus size beyond 32 bits ends the feed rather than run forever.
    const Step huge = step(t, 1, std::numeric_limits<qint32>::max(), Target::Title, QString());
    EXPECT_TRUE(huge.finished);

    // A position advance beyond 32 bits is skipped: the position stays.
    const qint32 nearTop = std::numeric_limits<qint32>::max() - 10;
    const Step stuck = step(t, 11, nearTop, Target::Title, QStringLiteral("旧"));
    EXPECT_FALSE(stuck.finished);
    EXPECT_EQ(stuck.chunk, QString());
    EXPECT_EQ(stuck.feedPos, 11);
}

TEST(FeedStart, TakesTheViewFromTheCaret)
{
    EXPECT_EQ(start(QString(), 0), std::nullopt);

    const auto blanks = start(QStringLiteral("   "), 0);
    ASSERT_TRUE(blanks); // not empty, so the feed starts, on an empty text
    EXPECT_EQ(blanks->feedText, QString());

    const auto s = start(QStringLiteral(" 　第一章 \r\n正文  "), 5);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->feedText, QStringLiteral("　第一章 \r\n正文"));
    EXPECT_EQ(s->feedPos, 6);
}

TEST(FeedFields, CharactersPerStepAreEven)
{
    struct Case {
        const char *text;
        std::optional<qint32> size;
    };
    const Case cases[] = {
        {"30", 30},
        {"31", 30},
        {"30.9", 30},
        {"7", 6},
        {"1", 0},
        {"2.5", 2},
        {"", 0},
        {"abc", 0},
        {"-3", -4},
        {"12abc", 12},
        {"1e10", std::nullopt},
        {"4294967296", std::nullopt},
        {"2147483647", 2147483646},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(chunkSize(QString::fromUtf8(c.text)), c.size);
    }
    // Emptying the field keeps the size; typing a value changes it.
    EXPECT_EQ(chunkSizeAfterEdit(u""), std::nullopt);
    EXPECT_EQ(chunkSizeAfterEdit(u"31"), std::optional<qint32>(30));
    EXPECT_EQ(chunkSizeAfterEdit(u"."), std::optional<qint32>(0));
}

TEST(FeedFields, SecondsPerStepGiveTheInterval)
{
    struct Case {
        const char *text;
        std::optional<int> ms;
    };
    const Case cases[] = {
        {"6", 6000},
        {"0.5", 500},
        {"0", 0}, // valid: no steps at all
        {"65.535", 65535},
        {"70", 70000}, // beyond the old 16-bit timers, fine for ours
        {"0.0005", 0}, // half to even
        {"0.0025", 2},
        {"2147483.647", 2147483647},
        {"2147483.648", std::nullopt},
        {"-1", std::nullopt},
        {"-0.0001", 0},
        {"1e400", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(intervalMs(QString::fromUtf8(c.text)), c.ms);
    }
}

TEST(FeedFields, ArrowsAndSpinButtons)
{
    struct Case {
        const char *name;
        std::optional<QString> got;
        std::optional<QString> want;
    };
    const Case cases[] = {
        {"text2 up", text2AfterArrow(u"30", Direction::Up), QStringLiteral("34")},
        {"text2 down", text2AfterArrow(u"34", Direction::Down), QStringLiteral("30")},
        {"text2 below zero", text2AfterArrow(u"2", Direction::Down), QStringLiteral("-2")},
        {"text2 fraction", text2AfterArrow(u"30.9", Direction::Up), QStringLiteral("34.9")},
        {"text2 not a number", text2AfterArrow(u"abc", Direction::Up), QStringLiteral("4")},
        {"text3 up", text3AfterArrow(u"6", Direction::Up), QStringLiteral("7")},
        {"text3 down", text3AfterArrow(u"1", Direction::Down), QStringLiteral("0")},
        {"text3 up from half", text3AfterArrow(u"0.5", Direction::Up), QStringLiteral("1.5")},
        {"text3 down below 0", text3AfterArrow(u"0.5", Direction::Down), std::nullopt},
        {"spin up 6", text3AfterSpin(u"6", Direction::Up), QStringLiteral("6.5")},
        {"spin down 1.5", text3AfterSpin(u"1.5", Direction::Down), QStringLiteral("1")},
        {"spin down 1", text3AfterSpin(u"1", Direction::Down), std::nullopt},
        {"spin down 1.0", text3AfterSpin(u"1.0", Direction::Down), std::nullopt},
        {"spin down 1.2", text3AfterSpin(u"1.2", Direction::Down), QStringLiteral("0.7")},
        {"spin down 0.7", text3AfterSpin(u"0.7", Direction::Down), QStringLiteral("0.2")},
        {"spin down 0.5", text3AfterSpin(u"0.5", Direction::Down), QStringLiteral("0")},
        {"spin down 0", text3AfterSpin(u"0", Direction::Down), std::nullopt},
        {"spin up 0.2", text3AfterSpin(u"0.2", Direction::Up), QStringLiteral("0.7")},
        {"spin up at the limit", text3AfterSpin(u"2147483.5", Direction::Up), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
}

TEST(FeedFields, TypedCharacters)
{
    for (char16_t ok : {char16_t(8), u'0', u'5', u'9', u'.'})
        EXPECT_TRUE(fieldAcceptsChar(ok)) << int(ok);
    const char16_t refused[] = {u'a', u'Z', u'-', u'+',  u',',  u' ', u'e',
                                13,   22,   27,   u'０', u'．', u'一'};
    for (char16_t no : refused)
        EXPECT_FALSE(fieldAcceptsChar(no)) << int(no);
}

TEST(FeedFields, NumbersAsTheFieldsShowThem)
{
    struct Case {
        double value;
        const char *text;
    };
    const Case cases[] = {
        {6.5, "6.5"},
        {7, "7"},
        {1.2 - 0.5, "0.7"},
        {0.1 + 0.2, "0.3"}, // no binary noise
        {-0.5, "-0.5"},
        {0.5 - 0.5, "0"},
        {-0.0, "0"},
        {1e20, "100000000000000000000"},
        {123456789.123456789, "123456789.123457"},
        {0.000125, "0.000125"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fieldNumberText(c.value), QString::fromLatin1(c.text));
    }
}

} // namespace
