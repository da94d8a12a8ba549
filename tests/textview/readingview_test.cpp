// The reading view keeps the loaded text exactly and counts caret offsets in
// it, whatever line breaks it holds.
#include "textview/readingview.h"

#include "core/rtfreader.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>

using qm::ReadingView;
using qm::RtfDocument;

namespace
{

struct BreakCase {
    const char *name;
    QString text;
};

class ReadingViewBreaks : public ::testing::TestWithParam<BreakCase>
{
};

TEST_P(ReadingViewBreaks, TextAndEveryOffsetSurviveTheView)
{
    ReadingView view;
    const QString text = GetParam().text;
    view.setText(text);
    EXPECT_EQ(view.text(), text);
    EXPECT_EQ(view.length(), text.size());
    // Every offset that is not inside a CR LF pair comes back as itself.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool insidePair =
            i > 0 && i < text.size() && text[i - 1] == u'\r' && text[i] == u'\n';
        view.setCaret(i);
        if (insidePair)
            EXPECT_EQ(view.caret(), i - 1) << "offset " << i;
        else
            EXPECT_EQ(view.caret(), i) << "offset " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, ReadingViewBreaks,
    ::testing::Values(BreakCase{"crlf", QStringLiteral("第一章\r\n　　正文\r\n结尾")},
                      BreakCase{"lf", QStringLiteral("a\nbb\nccc\n")},
                      BreakCase{"cr", QStringLiteral("a\rbb\r")},
                      BreakCase{"mixed", QStringLiteral("a\r\nb\nc\rd\r\n\r\ne\n\rf")},
                      BreakCase{"none", QStringLiteral("只有一行")}, BreakCase{"empty", QString()}),
    [](const auto &param) { return std::string(param.param.name); });

TEST(ReadingView, CaretBeyondTheEndGoesToTheEndAndNegativeIsRefused)
{
    ReadingView view;
    view.setText(QStringLiteral("ab\r\ncd"));
    view.setCaret(3);
    view.setCaret(-1);
    EXPECT_EQ(view.caret(), 2); // 3 is between CR and LF: the line end
    view.setCaret(1000);
    EXPECT_EQ(view.caret(), 6);
}

TEST(ReadingView, SpaceOnALockedViewTurnsNoPage)
{
    ReadingView view;
    view.resize(300, 200);
    view.setText(QStringLiteral("一行字\r\n").repeated(300));
    view.show();
    const struct {
        bool locked;
        bool scrolls;
    } cases[] = {{true, false}, {false, false}};
    for (const auto &c : cases) {
        view.setLocked(c.locked);
        view.setCaret(0);
        view.verticalScrollBar()->setValue(0);
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(&view, &space);
        EXPECT_EQ(view.verticalScrollBar()->value(), 0) << c.locked;
    }
    // Page Down still pages a locked view.
    view.setLocked(true);
    view.setCaret(0);
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &pageDown);
    EXPECT_GT(view.verticalScrollBar()->value(), 0);
}

TEST(ReadingView, SelTextIsAPieceOfTheExactText)
{
    ReadingView view;
    view.setText(QStringLiteral("ab\r\ncd\nef"));
    QTextCursor c = view.textCursor();
    c.setPosition(view.toDocPosition(1));
    c.setPosition(view.toDocPosition(8), QTextCursor::KeepAnchor);
    view.setTextCursor(c);
    EXPECT_EQ(view.selectedText(), QStringLiteral("b\r\ncd\ne"));
}

TEST(ReadingView, EditsKeepUntouchedBreaksAndTypeNewOnesAsCrLf)
{
    ReadingView view;
    view.setText(QStringLiteral("a\nb\rc"));
    view.setCaret(5);
    view.replaceSelection(QStringLiteral("x\ny"));
    EXPECT_EQ(view.text(), QStringLiteral("a\nb\rcx\r\ny"));
    EXPECT_EQ(view.length(), 9);
    view.setCaret(9);
    EXPECT_EQ(view.caret(), 9);
}

TEST(ReadingView, EditsInsideTheTextKeepEachBreakWithItsLine)
{
    // (text, where, removed characters, inserted text, expected)
    const struct {
        QString text;
        int at;
        int remove;
        QString insert;
        QString expected;
    } cases[] = {
        // Enter in the middle of an LF line: the new break is CR LF, the
        // line's own LF stays at its end.
        {"abcd\nxyz\r\n", 2, 0, "\n", "ab\r\ncd\nxyz\r\n"},
        // A paste of two lines into a CR line.
        {"abc\rz", 1, 0, "1\n2", "a1\r\n2bc\rz"},
        // Deleting a break joins the lines; the joined line keeps the break
        // of the second one.
        {"ab\ncd\rz", 2, 1, "", "abcd\rz"},
        // Deleting across four lines: what is left keeps the break after d.
        {"a\nb\rc\r\nd\ne", 1, 6, "", "a\ne"},
        // Replacing a stretch holding breaks by a line of text.
        {"a\nb\rc", 0, 3, "x", "x\rc"},
    };
    for (const auto &c : cases) {
        ReadingView view;
        view.setText(c.text);
        QTextCursor cur = view.textCursor();
        cur.setPosition(view.toDocPosition(c.at));
        cur.setPosition(view.toDocPosition(c.at) + c.remove, QTextCursor::KeepAnchor);
        view.setTextCursor(cur);
        view.replaceSelection(c.insert);
        EXPECT_EQ(view.text(), c.expected) << c.text.toStdString();
        EXPECT_EQ(view.length(), c.expected.size()) << c.text.toStdString();
        // Offsets still mean the same after the edit.
        view.setCaret(c.expected.size());
        EXPECT_EQ(view.caret(), c.expected.size());
    }
}

TEST(ReadingView, ChangeIsRaisedForTextButNotForColour)
{
    ReadingView view;
    int changes = 0;
    QObject::connect(&view, &ReadingView::changed, [&] { ++changes; });
    view.setText(QStringLiteral("abc"));
    EXPECT_EQ(changes, 1);
    view.colourSelection(Qt::red);
    EXPECT_EQ(changes, 1);
}

TEST(ReadingView, LockedViewRefusesTypingButKeepsItsCaret)
{
    ReadingView view;
    view.setText(QStringLiteral("abc"));
    view.setLocked(true);
    EXPECT_TRUE(view.isReadOnly());
    EXPECT_TRUE(view.textInteractionFlags() & Qt::TextSelectableByKeyboard);
    view.setCaret(2);
    EXPECT_EQ(view.caret(), 2);
}

TEST(ReadingView, RichFileShowsFormattingAndCountsPlainText)
{
    ReadingView view;
    QFile file(QStringLiteral(QM_TEST_DATA "/richedit-gbk.rtf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const RtfDocument rtf = qm::parseRtf(file.readAll());
    view.setFormattedText(rtf.plainText(), rtf.runs);
    const QString text = view.text();
    const QString expected =
        QStringLiteral("第一章　天地初开\r\n"
                       "　　混沌未分天地乱，茫茫渺渺无人见。红色的字，下划线。\r\n"
                       "Latin text with a brace { and a backslash \\ and a tab:\tend.\r\n"
                       "大字\r\n换行后的文字，欧元€\r\n"
                       "繁體：頭髮。€\r\n");
    EXPECT_EQ(text, expected);
    EXPECT_EQ(view.length(), expected.size());
    // The document itself holds that text, not only the view's copy of it.
    EXPECT_EQ(view.document()->toPlainText().size() + view.document()->blockCount() - 1,
              expected.size());
    // Some run of the document is shown bold and some in red.
    bool bold = false;
    bool red = false;
    for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            bold |= f.fontWeight() == QFont::Bold;
            red |= f.foreground().color() == QColor(192, 0, 0);
        }
    EXPECT_TRUE(bold);
    EXPECT_TRUE(red);
    // The caret counts the plain text, CR LF as two.
    const qsizetype at = text.indexOf(QStringLiteral("繁體"));
    view.setCaret(at);
    EXPECT_EQ(view.caret(), at);
}

} // namespace
