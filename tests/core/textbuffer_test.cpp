#include "core/textbuffer.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <ostream>
#include <vector>

using namespace qm;

namespace
{

QString q(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// Line breaks made visible in failure messages.
std::string show(const QString &s)
{
    QString out = s;
    out.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    return out.toStdString();
}

// The paragraph index of `b` is the one a fresh buffer builds from its text.
void expectIndexOfFreshBuffer(const TextBuffer &b)
{
    const QString text = b.toString();
    const TextBuffer fresh(text);
    ASSERT_EQ(b.length(), text.size());
    ASSERT_EQ(b.paragraphStarts(), fresh.paragraphStarts()) << show(text);
    ASSERT_EQ(b.paragraphCount(), fresh.paragraphCount()) << show(text);
    for (qint64 p = 0; p < b.paragraphCount(); ++p) {
        EXPECT_EQ(b.paragraphStart(p), fresh.paragraphStart(p)) << show(text) << " #" << p;
        EXPECT_EQ(b.paragraphLength(p), fresh.paragraphLength(p)) << show(text) << " #" << p;
        EXPECT_EQ(b.breakLength(p), fresh.breakLength(p)) << show(text) << " #" << p;
        EXPECT_EQ(b.paragraphText(p), fresh.paragraphText(p)) << show(text) << " #" << p;
    }
}

// ---- the index as built at load ----

struct Para {
    const char16_t *text;
    int breakLength;
};

struct IndexCase {
    const char *name;
    const char16_t *text;
    std::vector<Para> paragraphs;
};

void PrintTo(const IndexCase &c, std::ostream *os)
{
    *os << c.name;
}

class IndexAtLoad : public ::testing::TestWithParam<IndexCase>
{
};

TEST_P(IndexAtLoad, ParagraphsAndBreaks)
{
    const IndexCase &c = GetParam();
    const TextBuffer b(q(c.text));
    ASSERT_EQ(b.paragraphCount(), qint64(c.paragraphs.size()));
    qint64 start = 0;
    for (size_t p = 0; p < c.paragraphs.size(); ++p) {
        const QString text = q(c.paragraphs[p].text);
        SCOPED_TRACE(p);
        EXPECT_EQ(b.paragraphStart(qint64(p)), start);
        EXPECT_EQ(b.paragraphText(qint64(p)), text);
        EXPECT_EQ(b.paragraphLength(qint64(p)), text.size());
        EXPECT_EQ(b.breakLength(qint64(p)), c.paragraphs[p].breakLength);
        start += text.size() + c.paragraphs[p].breakLength;
    }
    EXPECT_EQ(start, b.length());
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, IndexAtLoad,
    ::testing::Values(
        IndexCase{"Empty", u"", {{u"", 0}}}, IndexCase{"NoBreak", u"第一章", {{u"第一章", 0}}},
        IndexCase{"Cr", u"甲\r乙", {{u"甲", 1}, {u"乙", 0}}},
        IndexCase{"Lf", u"甲\n乙", {{u"甲", 1}, {u"乙", 0}}},
        IndexCase{"CrLf", u"甲\r\n乙", {{u"甲", 2}, {u"乙", 0}}},
        IndexCase{"LfCrIsTwo", u"甲\n\r乙", {{u"甲", 1}, {u"", 1}, {u"乙", 0}}},
        IndexCase{"CrCr", u"甲\r\r乙", {{u"甲", 1}, {u"", 1}, {u"乙", 0}}},
        IndexCase{"CrCrLf", u"甲\r\r\n乙", {{u"甲", 1}, {u"", 2}, {u"乙", 0}}},
        IndexCase{"Mixed",
                  u"一\r\n二\n三\r四\r\n\r\n五",
                  {{u"一", 2}, {u"二", 1}, {u"三", 1}, {u"四", 2}, {u"", 2}, {u"五", 0}}},
        IndexCase{"FinalCrLf", u"甲\r\n", {{u"甲", 2}, {u"", 0}}},
        IndexCase{"FinalCr", u"甲\r", {{u"甲", 1}, {u"", 0}}},
        IndexCase{"OnlyBreaks", u"\n\r\n\r", {{u"", 1}, {u"", 2}, {u"", 1}, {u"", 0}}}),
    [](const auto &p) { return std::string(p.param.name); });

// ---- the paragraph of each offset ----

struct AtCase {
    const char *name;
    const char16_t *text;
    std::vector<qint64> paragraphOf; // for offsets 0 .. length
};

void PrintTo(const AtCase &c, std::ostream *os)
{
    *os << c.name;
}

class ParagraphAt : public ::testing::TestWithParam<AtCase>
{
};

TEST_P(ParagraphAt, EveryOffsetAndBeyond)
{
    const AtCase &c = GetParam();
    const TextBuffer b(q(c.text));
    ASSERT_EQ(qint64(c.paragraphOf.size()), b.length() + 1);
    for (qint64 offset = 0; offset <= b.length(); ++offset)
        EXPECT_EQ(b.paragraphAt(offset), c.paragraphOf[size_t(offset)]) << "offset " << offset;
    EXPECT_EQ(b.paragraphAt(-3), 0);
    EXPECT_EQ(b.paragraphAt(b.length() + 7), b.paragraphCount() - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, ParagraphAt,
    ::testing::Values(AtCase{"Empty", u"", {0}}, AtCase{"NoBreak", u"ab", {0, 0, 0}},
                      // a break belongs to the paragraph it ends
                      AtCase{"AllKinds", u"a\r\nb\rc\nd", {0, 0, 0, 1, 1, 2, 2, 3, 3}},
                      AtCase{"EndsWithCrLf", u"a\r\n", {0, 0, 0, 1}},
                      AtCase{"EndsWithCr", u"a\r", {0, 0, 1}},
                      AtCase{"EmptyParagraphs", u"\n\r\n\r", {0, 1, 1, 2, 3}}),
    [](const auto &p) { return std::string(p.param.name); });

// ---- edits, the index after them, undo and redo of them ----

struct EditCase {
    const char *name;
    const char16_t *before;
    qint64 offset, count;
    const char16_t *insert;
    const char16_t *after;
};

void PrintTo(const EditCase &c, std::ostream *os)
{
    *os << c.name;
}

class Edit : public ::testing::TestWithParam<EditCase>
{
};

TEST_P(Edit, TextAndIndexThroughUndoAndRedo)
{
    const EditCase &c = GetParam();
    TextBuffer b(q(c.before));
    b.replace(c.offset, c.count, q(c.insert));
    EXPECT_EQ(show(b.toString()), show(q(c.after)));
    expectIndexOfFreshBuffer(b);

    ASSERT_TRUE(b.undo());
    EXPECT_EQ(show(b.toString()), show(q(c.before)));
    expectIndexOfFreshBuffer(b);

    ASSERT_TRUE(b.redo());
    EXPECT_EQ(show(b.toString()), show(q(c.after)));
    expectIndexOfFreshBuffer(b);
}

INSTANTIATE_TEST_SUITE_P(
    Places, Edit,
    ::testing::Values(
        EditCase{"InsertAtStart", u"甲\r\n乙", 0, 0, u"X", u"X甲\r\n乙"},
        EditCase{"InsertInMiddle", u"甲乙\r\n丙", 1, 0, u"X", u"甲X乙\r\n丙"},
        EditCase{"InsertAtEnd", u"甲\r\n乙", 4, 0, u"X", u"甲\r\n乙X"},
        EditCase{"InsertBreaksInMiddle", u"甲乙丙", 1, 0, u"\r\n一\n二\r", u"甲\r\n一\n二\r乙丙"},
        EditCase{"InsertIntoEmpty", u"", 0, 0, u"a\r\nb", u"a\r\nb"},
        EditCase{"InsertBreakAtEnd", u"甲", 1, 0, u"\r\n", u"甲\r\n"},
        EditCase{"RemoveAcrossBreaks", u"一\r\n二\n三\r四", 1, 4, u"", u"一三\r四"},
        EditCase{"RemoveEverything", u"一\r\n二", 0, 4, u"", u""},
        EditCase{"RemoveFinalBreak", u"一\r\n", 1, 2, u"", u"一"},
        EditCase{"ReplaceAcrossBreaks", u"一\r\n二\r\n三", 2, 4, u"X\rY", u"一\rX\rY三"},
        EditCase{"CountClippedToText", u"一\r\n二", 3, 99, u"", u"一\r\n"},
        // a CR and an LF that meet become one CR LF break
        EditCase{"LfInsertedAfterCr", u"a\rb", 2, 0, u"\n", u"a\r\nb"},
        EditCase{"CrInsertedBeforeLf", u"a\nb", 1, 0, u"\r", u"a\r\nb"},
        EditCase{"LfInsertedAfterFinalCr", u"a\r", 2, 0, u"\nb", u"a\r\nb"},
        EditCase{"RemovalBringsCrToLf", u"a\rXY\nb", 2, 2, u"", u"a\r\nb"},
        EditCase{"InsertionEndsAndStartsPairs", u"a\r\nb", 2, 0, u"\n\r", u"a\r\n\r\nb"},
        // an edit between the two characters of a CR LF leaves two breaks
        EditCase{"InsertBetweenCrAndLf", u"a\r\nb", 2, 0, u"X", u"a\rX\nb"},
        EditCase{"RemoveLfOfCrLf", u"a\r\nb", 2, 1, u"", u"a\rb"},
        EditCase{"RemoveCrOfCrLf", u"a\r\nb", 1, 1, u"", u"a\nb"},
        EditCase{"ReplaceLfOfCrLf", u"a\r\nb", 2, 1, u"\r", u"a\r\rb"},
        EditCase{"RemoveCrLfWhole", u"a\r\nb", 1, 2, u"", u"ab"}),
    [](const auto &p) { return std::string(p.param.name); });

// A long text, so that edits cross the index's blocks: each edit, undo and
// redo against the same edit on a plain string.
TEST(EditLongText, ManyEditsMatchPlainString)
{
    std::uint64_t seed = 7;
    const auto next = [&seed](qint64 bound) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return qint64((seed >> 33) % std::uint64_t(bound));
    };
    const QString breaks[] = {q(u"\r\n"), q(u"\n"), q(u"\r")};
    QString text;
    for (int line = 0; line < 4000; ++line)
        text += QString(int(next(7)), QChar(u'字')) + breaks[next(3)];
    TextBuffer b(text);
    QString ref = text;
    std::vector<QString> states{ref};
    for (int i = 0; i < 120; ++i) {
        const qint64 offset = next(ref.size() + 1);
        // Some edits take out thousands of lines, some paste them back.
        const qint64 count = i % 10 == 3 ? next(ref.size() - offset + 1) : next(6);
        QString insert;
        const qint64 lines = i % 10 == 7 ? 1500 : next(3);
        for (qint64 l = 0; l < lines; ++l)
            insert += breaks[next(3)] + QString(int(next(3)), QChar(u'x'));
        b.replace(offset, count, insert);
        ref.replace(offset, count, insert);
        if (count > 0 || !insert.isEmpty()) // nothing done is no undo step
            states.push_back(ref);
        ASSERT_TRUE(b.toString() == ref) << "edit " << i;
        expectIndexOfFreshBuffer(b);
    }
    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(b.undo());
        ASSERT_TRUE(b.toString() == states[i - 1]) << "undo to " << i - 1;
        expectIndexOfFreshBuffer(b);
    }
    EXPECT_FALSE(b.canUndo());
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(b.redo());
        ASSERT_TRUE(b.toString() == states[i]) << "redo to " << i;
    }
    expectIndexOfFreshBuffer(b);
}

// ---- reading ----

TEST(Reading, AtAndMidClipToTheText)
{
    TextBuffer b(q(u"甲乙\r\n丙丁"));
    b.insert(3, q(u"X")); // the text now spans three pieces
    EXPECT_EQ(b.at(-1), QChar());
    EXPECT_EQ(b.at(b.length()), QChar());
    EXPECT_EQ(b.at(3), QChar(u'X'));
    EXPECT_EQ(b.at(4), QChar(u'\n'));
    EXPECT_EQ(b.mid(1, 4), q(u"乙\rX\n"));
    EXPECT_EQ(b.mid(-5, 7), q(u"甲乙"));
    EXPECT_EQ(b.mid(5, 100), q(u"丙丁"));
    EXPECT_EQ(b.mid(9, 1), QString());
    EXPECT_EQ(b.paragraphText(1), q(u"X"));
    EXPECT_EQ(b.paragraphText(99), q(u"丙丁"));
}

TEST(Reading, ToStringIsTheLoadedTextUntilEdited)
{
    const QString loaded = q(u"第一章\r\n正文");
    TextBuffer b(loaded);
    EXPECT_EQ(b.toString().constData(), loaded.constData());

    b.insert(3, q(u"。"));
    const QString once = b.toString();
    EXPECT_EQ(once, q(u"第一章。\r\n正文"));
    EXPECT_NE(once.constData(), loaded.constData());
    // Built once and handed out again until the next edit.
    EXPECT_EQ(b.toString().constData(), once.constData());

    b.remove(0, 1);
    EXPECT_EQ(b.toString(), q(u"一章。\r\n正文"));
    EXPECT_EQ(loaded, q(u"第一章\r\n正文"));

    // Undone back to the text as loaded, it is the loaded text again.
    b.undo();
    b.undo();
    EXPECT_EQ(b.toString().constData(), loaded.constData());
}

TEST(Reading, TypingInTheMiddleKeepsThreePieces)
{
    const QString loaded = QString(100000, QChar(u'字'));
    TextBuffer b(loaded);
    EXPECT_EQ(b.pieceCount(), 1);
    for (int i = 0; i < 50; ++i)
        b.insert(50000 + i, q(u"新"));
    EXPECT_EQ(b.pieceCount(), 3);
    EXPECT_EQ(b.mid(49999, 52), q(u"字") + QString(50, QChar(u'新')) + q(u"字"));
    while (b.canUndo())
        b.undo();
    EXPECT_EQ(b.pieceCount(), 1);
}

// ---- undo and redo ----

TEST(Undo, StepsComeBackInOrderAndANewEditDropsRedo)
{
    TextBuffer b(q(u"abc"));
    EXPECT_FALSE(b.canUndo());
    EXPECT_FALSE(b.undo());
    b.insert(3, q(u"d"));      // abcd
    b.remove(0, 1);            // bcd
    b.replace(1, 1, q(u"XY")); // bXYd

    struct Expect {
        qint64 offset, removed, inserted;
        const char16_t *text;
    };
    const Expect undos[] = {{1, 2, 1, u"bcd"}, {0, 0, 1, u"abcd"}, {3, 1, 0, u"abc"}};
    for (const Expect &e : undos) {
        const auto r = b.undo();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->offset, e.offset);
        EXPECT_EQ(r->removed, e.removed);
        EXPECT_EQ(r->inserted, e.inserted);
        EXPECT_EQ(b.toString(), q(e.text));
    }
    EXPECT_FALSE(b.canUndo());
    EXPECT_TRUE(b.canRedo());

    const auto r = b.redo();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->offset, 3);
    EXPECT_EQ(r->removed, 0);
    EXPECT_EQ(r->inserted, 1);
    EXPECT_EQ(b.toString(), q(u"abcd"));

    b.insert(0, q(u"Z"));
    EXPECT_FALSE(b.canRedo());
    EXPECT_FALSE(b.redo());
    b.undo();
    b.undo();
    EXPECT_EQ(b.toString(), q(u"abc"));
}

TEST(Undo, AJoinedEditGoesIntoTheLastStepButNotIntoOneUndone)
{
    TextBuffer b(q(u"x"));
    b.insert(1, q(u"a"));
    b.replace(2, 0, q(u"b"), true);
    b.replace(3, 0, q(u"c"), true); // xabc: one step
    const auto r = b.undo();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->offset, 1);
    EXPECT_EQ(r->removed, 3);
    EXPECT_EQ(r->inserted, 0);
    EXPECT_EQ(b.toString(), q(u"x"));
    EXPECT_FALSE(b.canUndo());
    b.redo();
    EXPECT_EQ(b.toString(), q(u"xabc"));

    // After an undo the step before is not joined: the new edit is a step
    // of its own.
    b.insert(4, q(u"d"));
    b.undo();
    b.replace(4, 0, q(u"e"), true);
    b.undo();
    EXPECT_EQ(b.toString(), q(u"xabc"));
    // Nothing to join in a fresh buffer.
    TextBuffer fresh(q(u"y"));
    fresh.replace(0, 0, q(u"z"), true);
    EXPECT_TRUE(fresh.undo());
    EXPECT_EQ(fresh.toString(), q(u"y"));
}

TEST(Undo, AGroupIsOneStepAndReportsTheWholeChange)
{
    TextBuffer b(q(u"hello"));
    b.beginUndoGroup();
    b.insert(0, q(u"a")); // ahello
    b.beginUndoGroup();   // nested: still the same step
    b.insert(5, q(u"b")); // ahellbo
    b.endUndoGroup();
    b.remove(1, 1); // aellbo
    b.endUndoGroup();
    b.insert(0, q(u"!")); // a step of its own
    EXPECT_EQ(b.toString(), q(u"!aellbo"));

    b.undo();
    EXPECT_EQ(b.toString(), q(u"aellbo"));
    const auto r = b.undo();
    ASSERT_TRUE(r);
    EXPECT_EQ(b.toString(), q(u"hello"));
    EXPECT_FALSE(b.canUndo());
    // "aellb" gave way to "hell".
    EXPECT_EQ(r->offset, 0);
    EXPECT_EQ(r->removed, 5);
    EXPECT_EQ(r->inserted, 4);

    const auto again = b.redo();
    ASSERT_TRUE(again);
    EXPECT_EQ(b.toString(), q(u"aellbo"));
    EXPECT_EQ(again->offset, 0);
    EXPECT_EQ(again->removed, 4);
    EXPECT_EQ(again->inserted, 5);
    EXPECT_TRUE(b.canRedo());
}

TEST(Undo, EmptyGroupAndClear)
{
    TextBuffer b(q(u"abc"));
    b.beginUndoGroup();
    b.endUndoGroup();
    b.insert(0, q(u""));
    b.remove(1, 0);
    EXPECT_FALSE(b.canUndo());

    b.insert(0, q(u"x"));
    b.undo();
    b.insert(0, q(u"y"));
    EXPECT_TRUE(b.canUndo());
    b.clearUndo();
    EXPECT_FALSE(b.canUndo());
    EXPECT_FALSE(b.canRedo());
    EXPECT_EQ(b.toString(), q(u"yabc"));
}

// ---- format spans ----

CharFormat bold()
{
    CharFormat f;
    f.bold = true;
    return f;
}

CharFormat red()
{
    CharFormat f;
    f.color = 0xff0000;
    return f;
}

struct FormatCase {
    const char *name;
    const char16_t *text;
    std::vector<FormatSpan> before;
    qint64 offset, count;
    const char16_t *insert;
    std::vector<FormatSpan> after;
};

void PrintTo(const FormatCase &c, std::ostream *os)
{
    *os << c.name;
}

class FormatsThroughEdit : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(FormatsThroughEdit, MovedAndRestoredByUndo)
{
    const FormatCase &c = GetParam();
    TextBuffer b(q(c.text));
    b.setFormats(c.before);
    ASSERT_EQ(b.formats(), c.before);
    b.replace(c.offset, c.count, q(c.insert));
    EXPECT_EQ(b.formats(), c.after);
    b.undo();
    EXPECT_EQ(b.formats(), c.before);
    b.redo();
    EXPECT_EQ(b.formats(), c.after);
}

// Text "0123456789": bold over [2, 5), red over [7, 9) unless a case says.
INSTANTIATE_TEST_SUITE_P(
    Edits, FormatsThroughEdit,
    ::testing::Values(
        FormatCase{"InsertInsideExtends",
                   u"0123456789",
                   {{2, 3, bold()}, {7, 2, red()}},
                   3,
                   0,
                   u"ab",
                   {{2, 5, bold()}, {9, 2, red()}}},
        FormatCase{"InsertAfterLastCharExtends",
                   u"0123456789",
                   {{2, 3, bold()}, {7, 2, red()}},
                   5,
                   0,
                   u"ab",
                   {{2, 5, bold()}, {9, 2, red()}}},
        FormatCase{"InsertAtSpanStartIsPlain",
                   u"0123456789",
                   {{2, 3, bold()}, {7, 2, red()}},
                   2,
                   0,
                   u"ab",
                   {{4, 3, bold()}, {9, 2, red()}}},
        FormatCase{"InsertAtTextStartTakesFirst",
                   u"0123456789",
                   {{0, 3, bold()}},
                   0,
                   0,
                   u"ab",
                   {{0, 5, bold()}}},
        FormatCase{"InsertBetweenSpansTakesBefore",
                   u"0123456789",
                   {{2, 3, bold()}, {5, 2, red()}},
                   5,
                   0,
                   u"ab",
                   {{2, 5, bold()}, {7, 2, red()}}},
        FormatCase{"RemoveInsideShrinks",
                   u"0123456789",
                   {{2, 3, bold()}, {7, 2, red()}},
                   3,
                   1,
                   u"",
                   {{2, 2, bold()}, {6, 2, red()}}},
        FormatCase{"RemoveAcrossSpans",
                   u"0123456789",
                   {{2, 3, bold()}, {7, 2, red()}},
                   3,
                   5,
                   u"",
                   {{2, 1, bold()}, {3, 1, red()}}},
        FormatCase{"RemoveWholeSpan",
                   u"0123456789",
                   {{2, 3, bold()}, {7, 2, red()}},
                   1,
                   5,
                   u"",
                   {{2, 2, red()}}},
        FormatCase{"RemoveGapJoinsEqualSpans",
                   u"0123456789",
                   {{2, 3, bold()}, {7, 2, bold()}},
                   5,
                   2,
                   u"",
                   {{2, 5, bold()}}},
        FormatCase{"ReplaceTakesCharBefore",
                   u"0123456789",
                   {{2, 3, bold()}, {7, 2, red()}},
                   6,
                   2,
                   u"abcd",
                   {{2, 3, bold()}, {10, 1, red()}}},
        FormatCase{"ReplaceAtStartTakesCharAfter",
                   u"0123456789",
                   {{2, 3, bold()}},
                   0,
                   2,
                   u"ab",
                   {{0, 5, bold()}}},
        FormatCase{
            "ReplaceInsideSpan", u"0123456789", {{1, 8, red()}}, 3, 2, u"x", {{1, 7, red()}}},
        FormatCase{
            "RemoveFromStart", u"0123456789", {{0, 3, bold()}}, 0, 2, u"", {{0, 1, bold()}}}),
    [](const auto &p) { return std::string(p.param.name); });

TEST(Formats, ChangeFormatSplitsFillsGapsAndJoins)
{
    TextBuffer b(q(u"0123456789"));
    b.setFormats({{2, 3, red()}});
    // Bold over [4, 7): the red span splits, the gap gets bold alone.
    b.changeFormat(4, 3, [](CharFormat &f) { f.bold = true; });
    CharFormat redBold = red();
    redBold.bold = true;
    EXPECT_EQ(b.formats(),
              (std::vector<FormatSpan>{{2, 2, red()}, {4, 1, redBold}, {5, 2, bold()}}));
    // Bold next to bold becomes one span; bold taken off plain text leaves none.
    b.changeFormat(7, 2, [](CharFormat &f) { f.bold = true; });
    EXPECT_EQ(b.formats(),
              (std::vector<FormatSpan>{{2, 2, red()}, {4, 1, redBold}, {5, 4, bold()}}));
    b.changeFormat(0, 10, [](CharFormat &f) { f.bold = false; });
    EXPECT_EQ(b.formats(), (std::vector<FormatSpan>{{2, 3, red()}}));
    // Clipped to the text.
    b.changeFormat(8, 50, [](CharFormat &f) { f.italic = true; });
    CharFormat italic;
    italic.italic = true;
    EXPECT_EQ(b.formats(), (std::vector<FormatSpan>{{2, 3, red()}, {8, 2, italic}}));
}

TEST(Formats, ChangedFormatMovesWithLaterEditsAndUndo)
{
    TextBuffer b(q(u"0123456789"));
    b.changeFormat(2, 3, [](CharFormat &f) { f.bold = true; });
    b.insert(3, q(u"ab")); // extends the new span
    EXPECT_EQ(b.formats(), (std::vector<FormatSpan>{{2, 5, bold()}}));
    b.remove(0, 4);
    EXPECT_EQ(b.formats(), (std::vector<FormatSpan>{{0, 3, bold()}}));
    b.undo();
    EXPECT_EQ(b.formats(), (std::vector<FormatSpan>{{2, 5, bold()}}));
    b.undo();
    EXPECT_EQ(b.formats(), (std::vector<FormatSpan>{{2, 3, bold()}}));
}

TEST(Formats, UndoOfAGroupRestoresEverySpan)
{
    TextBuffer b(q(u"0123456789"));
    const std::vector<FormatSpan> before{{1, 2, bold()}, {4, 1, red()}, {6, 3, bold()}};
    b.setFormats(before);
    b.beginUndoGroup();
    b.remove(2, 6); // 01 89: the bold spans meet and join
    b.insert(2, q(u"X"));
    b.remove(0, 3);
    b.endUndoGroup();
    EXPECT_EQ(b.toString(), q(u"89"));
    EXPECT_EQ(b.formats(), (std::vector<FormatSpan>{{0, 1, bold()}}));
    b.undo();
    EXPECT_EQ(b.toString(), q(u"0123456789"));
    EXPECT_EQ(b.formats(), before);
}

TEST(Formats, UndoOfAnInsertionAfterNewFormatsLeavesNoEmptySpan)
{
    TextBuffer b(q(u"0123456789"));
    b.setFormats({{2, 3, bold()}});
    b.insert(3, q(u"ab"));
    b.setFormats({});
    b.undo();
    EXPECT_EQ(b.formats(), std::vector<FormatSpan>());
}

TEST(Formats, SetFormatsKeepsOneFormOfTheSpans)
{
    TextBuffer b(q(u"0123456789"));
    b.setFormats({{6, 2, bold()},
                  {0, 2, red()},
                  {2, 2, red()},
                  {4, 0, bold()},
                  {5, 1, {}},
                  {7, 3, bold()},
                  {9, 5, red()}});
    EXPECT_EQ(b.formats(), (std::vector<FormatSpan>{{0, 4, red()}, {6, 4, bold()}}));
}

TEST(Formats, RestyleReachesTheTextAndWhatUndoAndRedoPutBack)
{
    const auto sized = [](double points) {
        CharFormat f;
        f.pointSize = points;
        return f;
    };
    const auto larger = [](CharFormat &f) {
        if (f.pointSize > 0)
            f.pointSize += 3;
    };
    TextBuffer b(q(u"0123456789"));
    b.setFormats({{0, 2, sized(12)}, {4, 2, sized(24)}, {8, 2, red()}});
    b.remove(4, 2);        // the 24-point run goes into the undo history
    b.insert(0, q(u"ab")); // takes the 12-point format of the text after it
    b.undo();              // the insertion waits for a redo
    b.restyle(larger);
    EXPECT_EQ(b.formats(), (std::vector<FormatSpan>{{0, 2, sized(15)}, {6, 2, red()}}));
    b.redo();
    EXPECT_EQ(b.formats(), (std::vector<FormatSpan>{{0, 4, sized(15)}, {8, 2, red()}}));
    b.undo();
    b.undo();
    EXPECT_EQ(b.toString(), q(u"0123456789"));
    // The gaps keep the view's own size; every sized run moved by the same step.
    EXPECT_EQ(b.formats(),
              (std::vector<FormatSpan>{{0, 2, sized(15)}, {4, 2, sized(27)}, {8, 2, red()}}));
}

} // namespace
