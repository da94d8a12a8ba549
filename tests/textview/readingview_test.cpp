// The reading view keeps the loaded text exactly and counts caret offsets in
// it, whatever line breaks it holds; it pages, scrolls, selects, edits and
// speaks to input methods and the accessibility bus through its own members.
#include "textview/readingview.h"

#include "core/rtfreader.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextLayout>
#include <QThread>
#include <QWheelEvent>

#include <cmath>
#include <functional>

using qm::ReadingView;
using qm::RtfDocument;

namespace
{

void key(ReadingView &view, int k, Qt::KeyboardModifiers mods = Qt::NoModifier,
         const QString &text = {})
{
    QKeyEvent e(QEvent::KeyPress, k, mods, text);
    QCoreApplication::sendEvent(&view, &e);
}

void mouse(ReadingView &view, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *vp = view.viewport();
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), vp->mapToGlobal(QPointF(at)), button, buttons, mods);
    QCoreApplication::sendEvent(vp, &e);
}

// A point inside the character at `offset`, on its left half.
QPoint pointOf(const ReadingView &view, qint64 offset)
{
    const QRect r = view.offsetRect(offset);
    return QPoint(r.left() + 1, r.center().y());
}

// Short lines, each of them one line on screen: "行0\r\n行1\r\n...".
QString shortLines(int count)
{
    QString t;
    for (int i = 0; i < count; ++i)
        t += QStringLiteral("行%1\r\n").arg(i);
    return t + QStringLiteral("最后一行");
}

qint64 startOfLine(const QString &text, int line)
{
    qint64 at = 0;
    for (int i = 0; i < line; ++i)
        at = text.indexOf(u'\n', at) + 1;
    return at;
}

class ShownView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.resize(360, 300);
        view.show();
        QCoreApplication::processEvents();
    }
    ReadingView view;
};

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
    view.setSelection(1, 8);
    EXPECT_EQ(view.selectedText(), QStringLiteral("b\r\ncd\ne"));
}

TEST(ReadingView, EditsKeepUntouchedBreaksAndTypeNewOnesInTheTextsOwnStyle)
{
    // (text, caret, typed or pasted, expected): a break follows the style
    // of the text's first break; a text without one is CR LF.
    const struct {
        const char *name;
        QString text;
        int caret;
        QString inserted;
        QString expected;
    } cases[] = {
        {"paste into LF", "a\nb\rc", 5, "x\r\ny", "a\nb\rcx\ny"},
        {"paste into CR LF", "a\r\nb\nc", 6, "x\ny\rz", "a\r\nb\ncx\r\ny\r\nz"},
        {"paste into CR", "a\rb", 1, "x\ny", "ax\ry\rb"},
        {"paste into one line", "ab", 1, "x\ny", "ax\r\nyb"},
        {"paste into nothing", "", 0, "x\ny", "x\r\ny"},
    };
    for (const auto &c : cases) {
        ReadingView view;
        view.setText(c.text);
        view.setCaret(c.caret);
        view.replaceSelection(c.inserted);
        EXPECT_EQ(view.text(), c.expected) << c.name;
        view.setCaret(view.length());
        EXPECT_EQ(view.caret(), c.expected.size()) << c.name;
    }
    // Enter, typed by the user.
    const struct {
        QString text;
        QString expected;
    } typed[] = {
        {"a\nb", "a\n\nb"},
        {"a\r\nb\nc", "a\r\n\r\nb\nc"},
        {"a\rb", "a\r\rb"},
        {"ab", "a\r\nb"},
    };
    for (const auto &c : typed) {
        ReadingView view;
        view.setText(c.text);
        view.setCaret(1);
        key(view, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        EXPECT_EQ(view.text(), c.expected) << c.text.toStdString();
    }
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
        // A break in the middle of an LF line: the line's own LF stays at
        // its end.
        {"abcd\nxyz\r\n", 2, 0, "\n", "ab\ncd\nxyz\r\n"},
        {"abcd\r\nxyz\n", 2, 0, "\n", "ab\r\ncd\r\nxyz\n"},
        // A paste of two lines into a CR line.
        {"abc\rz", 1, 0, "1\n2", "a1\r2bc\rz"},
        // Deleting a break joins the lines; the joined line keeps the break
        // of the second one.
        {"ab\ncd\rz", 2, 1, "", "abcd\rz"},
        // Deleting across four lines: what is left keeps the break after d.
        {"a\nb\rc\r\nd\ne", 1, 7, "", "a\ne"},
        // Replacing a stretch holding breaks by a line of text.
        {"a\nb\rc", 0, 3, "x", "x\rc"},
    };
    for (const auto &c : cases) {
        ReadingView view;
        view.setText(c.text);
        view.setSelection(c.at, c.at + c.remove);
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
    view.setText(QStringLiteral("abc"));
    EXPECT_EQ(changes, 1); // the text it already holds
    view.setSelection(0, 2);
    view.colourSelection(Qt::red);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(view.formatAt(1).foreground().color(), QColor(Qt::red));
    EXPECT_NE(view.formatAt(2).foreground().color(), QColor(Qt::red));
}

TEST(ReadingView, LockedViewRefusesTypingButKeepsItsCaretAndCopies)
{
    ReadingView view;
    view.setText(QStringLiteral("abc"));
    view.setLocked(true);
    EXPECT_TRUE(view.isLocked());
    view.setCaret(2);
    EXPECT_EQ(view.caret(), 2);
    for (const int k :
         {int(Qt::Key_X), int(Qt::Key_Backspace), int(Qt::Key_Delete), int(Qt::Key_Return)})
        key(view, k, Qt::NoModifier, k == Qt::Key_X ? QStringLiteral("x") : QString());
    EXPECT_EQ(view.text(), QStringLiteral("abc"));
    key(view, Qt::Key_Left);
    EXPECT_EQ(view.caret(), 1);
    // Copy works on a locked view; cut and paste change nothing.
    key(view, Qt::Key_Right, Qt::ShiftModifier);
    QGuiApplication::clipboard()->setText(QStringLiteral("other"));
    key(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("b"));
    key(view, Qt::Key_X, Qt::ControlModifier);
    key(view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(view.text(), QStringLiteral("abc"));
    EXPECT_FALSE(view.inputMethodQuery(Qt::ImEnabled).toBool());
}

TEST(ReadingView, RichFileShowsItsRunsAsFormatSpans)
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
    // Every run with a format of its own is a span over exactly its text.
    qint64 at = 0;
    int formatted = 0;
    for (const qm::RtfRun &run : rtf.runs) {
        const QTextCharFormat f = view.formatAt(at + run.text.size() / 2);
        if (run.bold || run.color || run.underline) {
            ++formatted;
            EXPECT_EQ(f.fontWeight() == QFont::Bold, run.bold) << run.text.toStdString();
            EXPECT_EQ(f.fontUnderline(), run.underline) << run.text.toStdString();
            if (run.color) {
                EXPECT_EQ(f.foreground().color(), QColor(QRgb(*run.color)));
            }
        }
        at += run.text.size();
    }
    EXPECT_GE(formatted, 2);
    EXPECT_FALSE(view.formats().empty());
    const qsizetype red = text.indexOf(QStringLiteral("红色"));
    EXPECT_EQ(view.formatAt(red).foreground().color(), QColor(192, 0, 0));
    EXPECT_EQ(view.formatAt(0).fontWeight(), QFont::Bold);
    // The caret counts the plain text, CR LF as two.
    const qsizetype at2 = text.indexOf(QStringLiteral("繁體"));
    view.setCaret(at2);
    EXPECT_EQ(view.caret(), at2);
    // Plain text set afterwards has no spans left.
    view.setText(QStringLiteral("plain"));
    EXPECT_TRUE(view.formats().empty());
}

// ---- paging and scrolling ---------------------------------------------------

TEST_F(ShownView, PageDownAndUpTurnWholePagesAndComeBackToTheSameTopLine)
{
    const QString text = shortLines(200);
    view.setText(text);
    const qint64 end = view.length();
    enum class Pages { DownFirst, UpFirst };
    const struct {
        const char *where;
        std::function<void()> place;
        Pages order;
    } cases[] = {
        {"top",
         [&] {
             view.setCaret(0);
             view.scrollToTop(0);
         },
         Pages::DownFirst},
        {"middle",
         [&] {
             view.scrollToTop(startOfLine(text, 90));
             view.setCaret(startOfLine(text, 95) + 1);
         },
         Pages::DownFirst},
        {"last page",
         [&] {
             view.setCaret(end);
             view.setCaret(startOfLine(text, 198));
         },
         Pages::UpFirst},
        {"exact end", [&] { view.setCaret(end); }, Pages::UpFirst},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        c.place();
        const qint64 top = view.topPosition();
        const int caretY = view.caretRect().y();
        if (c.order == Pages::DownFirst) {
            key(view, Qt::Key_PageDown);
            EXPECT_GT(view.topPosition(), top);
            // The caret keeps its place on the screen.
            EXPECT_EQ(view.caretRect().y(), caretY);
            key(view, Qt::Key_PageUp);
        } else {
            // The end is on screen: Page Down scrolls no further.
            key(view, Qt::Key_PageDown);
            EXPECT_EQ(view.topPosition(), top);
            key(view, Qt::Key_PageUp);
            EXPECT_LT(view.topPosition(), top);
            key(view, Qt::Key_PageDown);
        }
        EXPECT_EQ(view.topPosition(), top);
    }
}

TEST_F(ShownView, PageDownOnTheLastPageTakesTheCaretToTheLastLineOnce)
{
    const QString text = shortLines(200);
    view.setText(text);
    const qint64 lastLine = text.lastIndexOf(u'\n') + 1;
    view.setCaret(view.length()); // scrolls the end into view
    view.setCaret(startOfLine(text, 197));
    key(view, Qt::Key_PageDown);
    EXPECT_EQ(view.caret(), lastLine); // the start of the last line, as x was 0
    key(view, Qt::Key_PageDown);
    EXPECT_EQ(view.caret(), lastLine); // unmoved: the page buttons step files
    // At the very end it stays at the very end.
    view.setCaret(view.length());
    key(view, Qt::Key_PageDown);
    EXPECT_EQ(view.caret(), view.length());
    // Page Up on the first page takes it to the first line.
    view.setCaret(startOfLine(text, 2) + 1);
    view.scrollToTop(0);
    key(view, Qt::Key_PageUp);
    EXPECT_EQ(view.caret(), 1);
    EXPECT_EQ(view.topPosition(), 0);
}

TEST_F(ShownView, WheelScrollsThreeLinesANotchAndStopsAtTheEnd)
{
    const QString text = shortLines(200);
    view.setText(text);
    const int lines = QApplication::wheelScrollLines();
    const auto wheel = [this](int delta) {
        const QPointF at(20, 20);
        QWheelEvent e(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view.viewport(), &e);
    };
    view.scrollToTop(startOfLine(text, 10));
    wheel(-120);
    EXPECT_EQ(view.topPosition(), startOfLine(text, 10 + lines));
    wheel(-240);
    EXPECT_EQ(view.topPosition(), startOfLine(text, 10 + 3 * lines));
    wheel(360);
    EXPECT_EQ(view.topPosition(), startOfLine(text, 10));
    // Half notches add up.
    wheel(-60);
    EXPECT_EQ(view.topPosition(), startOfLine(text, 10));
    wheel(-60);
    EXPECT_EQ(view.topPosition(), startOfLine(text, 10 + lines));
    // The caret stays where it was.
    EXPECT_EQ(view.caret(), 0);
    // At the end the last line stays at the bottom.
    view.setCaret(view.length());
    const qint64 endTop = view.topPosition();
    wheel(-120);
    EXPECT_EQ(view.topPosition(), endTop);
    wheel(120);
    EXPECT_LT(view.topPosition(), endTop);
}

TEST_F(ShownView, ScrollBarCountsCharactersAndItsThumbGoesAnywhereAtOnce)
{
    // About 16 MB of text as UTF-16: large enough that nothing may be laid
    // out beyond the screen for the thumb to work.
    QString text;
    const QString line = QStringLiteral("　　天地玄黄，宇宙洪荒，日月盈昃，辰宿列张。\r\n");
    text.reserve(line.size() * 350000);
    for (int i = 0; i < 350000; ++i)
        text += line;
    view.setText(text);
    QScrollBar *bar = view.verticalScrollBar();
    ASSERT_GT(bar->maximum(), text.size() / 2);
    EXPECT_EQ(bar->value(), 0);
    // A caret jump to the end takes the thumb to the bottom.
    view.setCaret(view.length());
    EXPECT_EQ(bar->value(), bar->maximum());
    const qint64 jumpedTop = view.topPosition();
    view.setCaret(0);
    EXPECT_EQ(bar->value(), 0);
    // Dragged to the end: the end of the text is on screen, at the bottom.
    bar->setSliderDown(true);
    bar->setSliderPosition(bar->maximum());
    bar->setSliderDown(false);
    const QRect endRect = view.offsetRect(view.length());
    ASSERT_FALSE(endRect.isNull());
    EXPECT_GT(endRect.bottom(), view.viewport()->height() - 2 * endRect.height());
    EXPECT_GT(view.topPosition(), text.size() - 2000);
    const qint64 endTop = view.topPosition();
    // Dragged to the middle: the line holding that offset is the top line.
    bar->setSliderDown(true);
    bar->setSliderPosition(bar->maximum() / 2);
    bar->setSliderDown(false);
    const qint64 middle = qint64(bar->maximum() / 2);
    EXPECT_LE(view.topPosition(), middle);
    EXPECT_GT(view.topPosition(), middle - line.size());
    EXPECT_EQ(bar->value(), view.topPosition());
    // A click beyond the thumb pages down, then back up.
    const qint64 before = view.topPosition();
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_GT(view.topPosition(), before);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(view.topPosition(), before);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(view.topPosition(), endTop);
    EXPECT_EQ(jumpedTop, endTop);
}

TEST_F(ShownView, LinesWrapAtTheViewWidthAndTheTopLineStaysThroughAWidthChange)
{
    const QString paragraph = QString(300, QChar(u'字'));
    const QString text = (paragraph + QStringLiteral("\r\n")).repeated(40);
    view.setText(text);
    for (const int width : {240, 480}) {
        SCOPED_TRACE(width);
        view.resize(width, 300);
        QCoreApplication::processEvents();
        const int right = view.viewport()->width();
        const qreal advance = QFontMetricsF(view.font()).horizontalAdvance(QChar(u'字'));
        int lines = 1;
        for (int i = 1; i < 300; ++i) {
            const QRect r = view.offsetRect(i);
            const QRect before = view.offsetRect(i - 1);
            ASSERT_FALSE(r.isNull());
            EXPECT_LE(before.right(), right); // nothing beyond the view's edge
            if (r.y() > before.y()) {
                ++lines;
                // The character that starts a line would not have fit before.
                EXPECT_GT(before.right() + advance, right - 8) << i;
            }
        }
        const int perLine = int(std::ceil(300.0 / lines));
        EXPECT_LE(perLine * advance, right) << lines;
        EXPECT_GT(lines, 1);
    }
    // The reader's place survives a narrower window: the first character on
    // screen is still on the top line.
    view.resize(480, 300);
    view.scrollToTop(20 * 302 + 150);
    const qint64 top = view.topPosition();
    view.resize(240, 300);
    QCoreApplication::processEvents();
    EXPECT_LE(view.topPosition(), top);
    EXPECT_GT(view.topPosition() + 40, top);
    EXPECT_EQ(view.offsetAt(QPoint(5, 6)), view.topPosition());
}

// ---- caret and selection ----------------------------------------------------

TEST_F(ShownView, KeysSelectAcrossACrLfBreak)
{
    view.setText(QStringLiteral("ab\r\ncd\r\nef"));
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        qint64 caret;
        QString selected;
    } steps[] = {
        {Qt::Key_Right, Qt::ShiftModifier, 2, "b"},
        {Qt::Key_Right, Qt::ShiftModifier, 4, "b\r\n"}, // over the break at once
        {Qt::Key_Right, Qt::ShiftModifier, 5, "b\r\nc"},
        {Qt::Key_Down, Qt::ShiftModifier, 9, "b\r\ncd\r\ne"},
        {Qt::Key_Left, Qt::ShiftModifier, 8, "b\r\ncd\r\n"},
        {Qt::Key_Left, Qt::ShiftModifier, 6, "b\r\ncd"},
        {Qt::Key_Home, Qt::ShiftModifier, 4, "b\r\n"},
        {Qt::Key_Up, Qt::ShiftModifier, 0, "a"}, // past the anchor at 1
        {Qt::Key_End, Qt::ShiftModifier, 2, "b"},
        {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, 10, "b\r\ncd\r\nef"},
        {Qt::Key_Left, Qt::NoModifier, 1, ""}, // collapses to the start
        {Qt::Key_Right, Qt::NoModifier, 2, ""},
        {Qt::Key_Right, Qt::NoModifier, 4, ""},
        {Qt::Key_Left, Qt::NoModifier, 2, ""},
        {Qt::Key_Home, Qt::ControlModifier, 0, ""},
    };
    view.setCaret(1);
    for (const auto &s : steps) {
        key(view, s.key, s.mods);
        EXPECT_EQ(view.caret(), s.caret) << "key " << s.key;
        EXPECT_EQ(view.selectedText(), s.selected) << "key " << s.key;
    }
    key(view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view.selectedText(), view.text());
}

TEST_F(ShownView, EndOfAWrappedLineStaysOnThatLine)
{
    view.setText(QString(300, QChar(u'字')) + QStringLiteral("\r\n下一段"));
    view.setCaret(0);
    const QRect first = view.caretRect();
    key(view, Qt::Key_End);
    const qint64 end = view.caret();
    ASSERT_GT(end, 0);
    ASSERT_LT(end, 300);
    // The end of the first line, not the start of the second one (the same
    // offset): the caret is drawn after the line's last character.
    EXPECT_EQ(view.caretRect().y(), first.y());
    EXPECT_GT(view.caretRect().x(), view.offsetRect(end - 1).x());
    EXPECT_EQ(view.offsetRect(end).y(),
              view.offsetRect(end - 1).y() + view.offsetRect(end).height());
    // Typing there goes after the line's last character.
    key(view, Qt::Key_Home);
    EXPECT_EQ(view.caret(), 0);
    key(view, Qt::Key_End);
    key(view, Qt::Key_Down);
    EXPECT_GT(view.caret(), end);
    key(view, Qt::Key_Up);
    EXPECT_EQ(view.caret(), end);
    EXPECT_EQ(view.caretRect().y(), first.y());
    // A click past the end of the line puts the caret there too.
    view.setCaret(0);
    mouse(view, QEvent::MouseButtonPress, QPoint(view.viewport()->width() - 2, first.center().y()),
          Qt::LeftButton);
    EXPECT_EQ(view.caret(), end);
    EXPECT_EQ(view.caretRect().y(), first.y());
    // Right from there goes over the line's end to the next line.
    key(view, Qt::Key_Right);
    EXPECT_EQ(view.caret(), end + 1);
    EXPECT_GT(view.caretRect().y(), first.y());
}

TEST_F(ShownView, MouseClickDragAndShiftClickSetCaretAndSelection)
{
    view.setText(QStringLiteral("第一行文字\r\n第二行文字\r\n第三行"));
    int pressed = 0;
    QObject::connect(&view, &ReadingView::mousePressed, [&] { ++pressed; });
    mouse(view, QEvent::MouseButtonPress, pointOf(view, 3), Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, pointOf(view, 3), Qt::NoButton);
    EXPECT_EQ(view.caret(), 3);
    EXPECT_FALSE(view.hasSelection());
    EXPECT_EQ(pressed, 1);
    // A drag from the second line into the third.
    mouse(view, QEvent::MouseButtonPress, pointOf(view, 8), Qt::LeftButton);
    mouse(view, QEvent::MouseMove, pointOf(view, 12), Qt::LeftButton);
    mouse(view, QEvent::MouseMove, pointOf(view, 16), Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, pointOf(view, 16), Qt::NoButton);
    EXPECT_EQ(view.anchor(), 8);
    EXPECT_EQ(view.caret(), 16);
    EXPECT_EQ(view.selectedText(), QStringLiteral("二行文字\r\n第三"));
    // Shift+click moves the caret end of the selection only.
    mouse(view, QEvent::MouseButtonPress, pointOf(view, 5), Qt::LeftButton, Qt::ShiftModifier);
    mouse(view, QEvent::MouseButtonRelease, pointOf(view, 5), Qt::NoButton, Qt::ShiftModifier);
    EXPECT_EQ(view.anchor(), 8);
    EXPECT_EQ(view.caret(), 5);
    // Beyond the end of a line: the line end, before its break.
    const QRect lineEnd = view.offsetRect(4);
    mouse(view, QEvent::MouseButtonPress,
          QPoint(view.viewport()->width() - 30, lineEnd.center().y()), Qt::LeftButton);
    EXPECT_EQ(view.caret(), 5);
    // Below the last line: that line, at the pointer's x.
    mouse(view, QEvent::MouseButtonPress,
          QPoint(pointOf(view, 15).x(), view.viewport()->height() - 5), Qt::LeftButton);
    EXPECT_EQ(view.caret(), 15);
    mouse(view, QEvent::MouseButtonPress,
          QPoint(view.viewport()->width() - 30, view.viewport()->height() - 5), Qt::LeftButton);
    EXPECT_EQ(view.caret(), view.length());
}

// ---- editing ----------------------------------------------------------------

TEST_F(ShownView, TypingEnterBackspaceDeleteUndoAndRedo)
{
    view.setText(QStringLiteral("第一行\r\n第二行"));
    int changes = 0;
    QObject::connect(&view, &ReadingView::changed, [&] { ++changes; });
    view.setCaret(3);
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        QString typed;
        QString text;
        qint64 caret;
    } steps[] = {
        {Qt::Key_unknown, Qt::NoModifier, "甲", "第一行甲\r\n第二行", 4},
        {Qt::Key_Return, Qt::NoModifier, "\r", "第一行甲\r\n\r\n第二行", 6},
        {Qt::Key_Backspace, Qt::NoModifier, {}, "第一行甲\r\n第二行", 4},
        {Qt::Key_Delete, Qt::NoModifier, {}, "第一行甲第二行", 4}, // the break goes whole
        {Qt::Key_Backspace, Qt::NoModifier, {}, "第一行第二行", 3},
        {Qt::Key_Z, Qt::ControlModifier, {}, "第一行甲第二行", 4},
        // An undo puts the caret after the text it brings back.
        {Qt::Key_Z, Qt::ControlModifier, {}, "第一行甲\r\n第二行", 6},
        {Qt::Key_Y, Qt::ControlModifier, {}, "第一行甲第二行", 4},
        {Qt::Key_Z, Qt::ControlModifier, {}, "第一行甲\r\n第二行", 6},
        {Qt::Key_Z, Qt::ControlModifier, {}, "第一行甲\r\n\r\n第二行", 6},
        {Qt::Key_Z, Qt::ControlModifier, {}, "第一行甲\r\n第二行", 4},
        {Qt::Key_Z, Qt::ControlModifier, {}, "第一行\r\n第二行", 3},
        {Qt::Key_Z, Qt::ControlModifier, {}, "第一行\r\n第二行", 3}, // nothing left to undo
    };
    int expectedChanges = 0;
    QString before = view.text();
    for (const auto &s : steps) {
        key(view, s.key, s.mods, s.typed);
        EXPECT_EQ(view.text(), s.text) << "key " << s.key;
        EXPECT_EQ(view.caret(), s.caret) << "key " << s.key;
        expectedChanges += view.text() != before;
        before = view.text();
    }
    EXPECT_EQ(changes, expectedChanges);
    // Cut and paste go through the clipboard; a pasted LF becomes CR LF.
    view.setSelection(0, 2);
    key(view, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(view.text(), QStringLiteral("行\r\n第二行"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("第一"));
    QGuiApplication::clipboard()->setText(QStringLiteral("甲\n乙"));
    view.setCaret(view.length());
    key(view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(view.text(), QStringLiteral("行\r\n第二行甲\r\n乙"));
    key(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view.text(), QStringLiteral("行\r\n第二行"));
}

void type(ReadingView &view, const QString &text)
{
    for (const QChar c : text)
        key(view, Qt::Key_unknown, Qt::NoModifier, QString(c));
}

void commitText(ReadingView &view, const QString &text)
{
    QInputMethodEvent e;
    e.setCommitString(text);
    QCoreApplication::sendEvent(&view, &e);
}

// What successive undos bring back, one text per undo, until nothing is left.
QStringList undoneTexts(ReadingView &view)
{
    QStringList texts;
    while (view.canUndo() && texts.size() < 20) {
        view.undo();
        texts << view.text();
    }
    return texts;
}

TEST(ReadingView, TypingIsUndoneARunAtATime)
{
    const struct {
        const char *name;
        std::function<void(ReadingView &)> typing;
        QStringList undone;
    } cases[] = {
        {"a blank ends a word's run",
         [](ReadingView &v) { type(v, "hello world"); },
         {"hello ", ""}},
        {"a caret move ends it",
         [](ReadingView &v) {
             type(v, "ab");
             key(v, Qt::Key_Left);
             key(v, Qt::Key_Right);
             type(v, "cd");
         },
         {"ab", ""}},
        {"a break ends it and is a step of its own",
         [](ReadingView &v) {
             type(v, "ab");
             key(v, Qt::Key_Return, Qt::NoModifier, "\r");
             type(v, "cd");
         },
         {"ab\r\n", "ab", ""}},
        {"a pause ends it",
         [](ReadingView &v) {
             type(v, "ab");
             QThread::msleep(ReadingView::kTypingPauseMs + 100);
             type(v, "cd");
         },
         {"ab", ""}},
        {"input method commits join like keys",
         [](ReadingView &v) {
             commitText(v, "你好");
             commitText(v, "世界");
         },
         {""}},
        {"a paste is a step of its own",
         [](ReadingView &v) {
             type(v, "ab");
             QGuiApplication::clipboard()->setText("XY");
             key(v, Qt::Key_V, Qt::ControlModifier);
             type(v, "cd");
         },
         {"abXY", "ab", ""}},
        {"a deletion ends it",
         [](ReadingView &v) {
             type(v, "abc");
             key(v, Qt::Key_Backspace);
             type(v, "d");
         },
         {"ab", "abc", ""}},
    };
    for (const auto &c : cases) {
        ReadingView view;
        c.typing(view);
        EXPECT_EQ(undoneTexts(view), c.undone) << c.name;
        // Redo brings the runs back the same way.
        int redos = 0;
        while (view.canRedo()) {
            view.redo();
            ++redos;
        }
        EXPECT_EQ(redos, c.undone.size()) << c.name;
    }
}

TEST(ReadingView, CopiedTextHasLfBreaksWhileTheDocumentKeepsItsOwn)
{
    const QString text = QStringLiteral("甲\r\n乙\r丙\n丁");
    ReadingView view;
    view.setText(text);
    view.selectAll();
    view.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("甲\n乙\n丙\n丁"));
    EXPECT_EQ(view.text(), text);
    view.setSelection(0, 4);
    view.cut();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("甲\n乙"));
    EXPECT_EQ(view.text(), QStringLiteral("\r丙\n丁"));
    // Pasted back, the text takes the document's breaks again (its first
    // break is a CR now).
    view.setCaret(0);
    view.paste();
    EXPECT_EQ(view.text(), QStringLiteral("甲\r乙\r丙\n丁"));
}

TEST_F(ShownView, UndoingAPasteAtTheEndKeepsAFullScreen)
{
    const QString text = shortLines(200);
    view.setText(text);
    view.setCaret(view.length());
    const qint64 endTop = view.topPosition();
    ASSERT_GT(endTop, 0);
    QGuiApplication::clipboard()->setText(shortLines(100));
    key(view, Qt::Key_V, Qt::ControlModifier);
    ASSERT_GT(view.topPosition(), text.size());
    key(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view.text(), text);
    EXPECT_EQ(view.caret(), view.length());
    // The last line at the bottom, a screen of lines above it, as before.
    EXPECT_EQ(view.topPosition(), endTop);
}

// The view as painted, without the caret (it blinks).
QImage painted(ReadingView &view)
{
    view.clearFocus();
    QCoreApplication::processEvents();
    return view.grab().toImage();
}

TEST_F(ShownView, AClickDuringAPreeditEndsItAndNothingOfItStaysPainted)
{
    const QString text = shortLines(80);
    view.setText(text);
    view.setCaret(startOfLine(text, 2) + 2);
    QInputMethodEvent preedit(QStringLiteral("ni hao"), {});
    QCoreApplication::sendEvent(&view, &preedit);
    ASSERT_EQ(view.preeditText(), QStringLiteral("ni hao"));
    const qint64 clicked = startOfLine(text, 5) + 1;
    mouse(view, QEvent::MouseButtonPress, pointOf(view, clicked), Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, pointOf(view, clicked), Qt::NoButton);
    EXPECT_TRUE(view.preeditText().isEmpty());
    EXPECT_EQ(view.caret(), clicked);
    EXPECT_EQ(view.text(), text);

    // The view looks as one that never had a pre-edit, here and after
    // paging away and back.
    ReadingView fresh;
    fresh.resize(view.size());
    fresh.show();
    fresh.setText(text);
    fresh.setCaret(clicked);
    QCoreApplication::processEvents();
    EXPECT_EQ(painted(view), painted(fresh));
    for (ReadingView *v : {&view, &fresh}) {
        key(*v, Qt::Key_PageDown);
        key(*v, Qt::Key_PageUp);
    }
    EXPECT_EQ(painted(view), painted(fresh));

    // A caret move by key ends it as well.
    view.setCaret(startOfLine(text, 2));
    QCoreApplication::sendEvent(&view, &preedit);
    key(view, Qt::Key_Down);
    EXPECT_TRUE(view.preeditText().isEmpty());
    fresh.setCaret(view.caret());
    EXPECT_EQ(painted(view), painted(fresh));
}

TEST_F(ShownView, PreeditShowsTheInputMethodsOwnFormats)
{
    view.setText(QStringLiteral("第一行"));
    view.setCaret(1);
    const auto redPixels = [this] {
        const QImage image = painted(view);
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += image.pixel(x, y) == qRgb(255, 0, 0);
        return red;
    };
    QTextCharFormat marked;
    marked.setBackground(QColor(255, 0, 0));
    QInputMethodEvent formatted(
        QStringLiteral("zhong"),
        {QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, 3, marked)});
    QCoreApplication::sendEvent(&view, &formatted);
    EXPECT_GT(redPixels(), 50);
    QInputMethodEvent plain(QStringLiteral("zhong"), {});
    QCoreApplication::sendEvent(&view, &plain);
    EXPECT_EQ(redPixels(), 0);
}

TEST_F(ShownView, InputMethodPreeditShowsAtTheCaretAndCommitInserts)
{
    view.setText(QStringLiteral("第一行\r\n第二行"));
    view.setCaret(3);
    EXPECT_TRUE(view.inputMethodQuery(Qt::ImEnabled).toBool());
    const QRectF before = view.inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    EXPECT_EQ(before.toRect().topLeft(), view.caretRect().topLeft() + view.viewport()->pos());
    EXPECT_EQ(view.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("第一行"));
    EXPECT_EQ(view.inputMethodQuery(Qt::ImCursorPosition).toInt(), 3);

    QInputMethodEvent preedit(QStringLiteral("zhong"), {});
    QCoreApplication::sendEvent(&view, &preedit);
    EXPECT_EQ(view.preeditText(), QStringLiteral("zhong"));
    EXPECT_EQ(view.text(), QStringLiteral("第一行\r\n第二行")); // not text yet
    EXPECT_EQ(view.caret(), 3);
    // The pre-edit text stands at the caret: the cursor the input method
    // sees has moved right by it.
    const QRectF during = view.inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    EXPECT_GT(during.left(), before.left() + 20);
    EXPECT_EQ(during.top(), before.top());

    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("中"));
    QCoreApplication::sendEvent(&view, &commit);
    EXPECT_TRUE(view.preeditText().isEmpty());
    EXPECT_EQ(view.text(), QStringLiteral("第一行中\r\n第二行"));
    EXPECT_EQ(view.caret(), 4);
    EXPECT_EQ(view.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("第一行中"));

    // A locked view takes no input.
    view.setLocked(true);
    QInputMethodEvent locked;
    locked.setCommitString(QStringLiteral("文"));
    QCoreApplication::sendEvent(&view, &locked);
    EXPECT_EQ(view.text(), QStringLiteral("第一行中\r\n第二行"));
}

// ---- the reading place of a locked view ------------------------------------

namespace
{

void wheel(ReadingView &view, int delta)
{
    const QPointF at(20, 20);
    QWheelEvent e(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.viewport(), &e);
}

void dragBar(ReadingView &view, int value)
{
    QScrollBar *bar = view.verticalScrollBar();
    bar->setSliderDown(true);
    bar->setSliderPosition(value);
    bar->setSliderDown(false);
}

} // namespace

TEST_F(ShownView, ALockedViewPagesOnFromTheScreenAfterWheelOrScrollBar)
{
    const QString text = shortLines(400);
    const struct {
        const char *how;
        std::function<void()> scroll;
    } cases[] = {
        {"ten wheel notches", [&] { wheel(view, -1200); }},
        {"scroll bar dragged to the middle",
         [&] { dragBar(view, view.verticalScrollBar()->maximum() / 2); }},
        {"scroll bar page",
         [&] {
             for (int i = 0; i < 3; ++i)
                 view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        view.setText(text);
        view.setLocked(true);
        int followed = 0;
        const auto link =
            QObject::connect(&view, &ReadingView::caretFollowedScroll, [&] { ++followed; });
        c.scroll();
        const qint64 top = view.topPosition();
        ASSERT_GT(top, startOfLine(text, 20));
        // The caret went with the screen: the reading place is the top line.
        EXPECT_EQ(view.caret(), top);
        EXPECT_EQ(view.readingPlace(), top);
        EXPECT_GE(followed, 1);
        QObject::disconnect(link);
        // Page Down turns from the page on screen to the next one.
        const qint64 bottom = view.offsetAt(QPoint(2, view.viewport()->height() - 2));
        key(view, Qt::Key_PageDown);
        EXPECT_GT(view.topPosition(), top);
        EXPECT_LE(view.topPosition(), bottom);
        key(view, Qt::Key_PageUp);
        EXPECT_EQ(view.topPosition(), top);
    }
}

TEST_F(ShownView, AnEditableViewsCaretStaysWhenTheScrollBarMoves)
{
    const QString text = shortLines(400);
    view.setText(text);
    view.setCaret(1);
    dragBar(view, view.verticalScrollBar()->maximum() / 2);
    EXPECT_GT(view.topPosition(), startOfLine(text, 20));
    EXPECT_EQ(view.caret(), 1);
    EXPECT_EQ(view.readingPlace(), 1);
}

TEST_F(ShownView, SelectAllKeepsTheTopLineAndTheReadingPlace)
{
    const QString text = shortLines(400);
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "editable");
        view.setText(text);
        view.setLocked(locked);
        view.setCaretAtTop(startOfLine(text, 150));
        const qint64 top = view.topPosition();
        ASSERT_EQ(top, startOfLine(text, 150));
        key(view, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(view.selectedText(), text);
        EXPECT_EQ(view.topPosition(), top);
        EXPECT_EQ(view.readingPlace(), locked ? top : view.length());
        if (locked) {
            // Reading on with the wheel keeps the selection and the place
            // follows the screen; Page Down turns from the screen too.
            wheel(view, -120);
            EXPECT_EQ(view.selectedText(), text);
            EXPECT_EQ(view.readingPlace(), view.topPosition());
            const qint64 scrolled = view.topPosition();
            key(view, Qt::Key_PageDown);
            EXPECT_GT(view.topPosition(), scrolled);
            EXPECT_LT(view.topPosition(), startOfLine(text, 250));
        }
    }
}

TEST_F(ShownView, CaretAtTopShowsItsLineAsTheTopLine)
{
    const QString text = shortLines(400);
    view.setText(text);
    view.setLocked(true);
    // From below the screen and from above it; mid-line too.
    for (const qint64 at : {startOfLine(text, 300) + 1, startOfLine(text, 40), qint64(0)}) {
        view.setCaretAtTop(at);
        EXPECT_EQ(view.caret(), at);
        EXPECT_EQ(view.topPosition(), startOfLine(text, text.left(at).count(u'\n')));
    }
}

// ---- a paragraph longer than a layout piece ---------------------------------

namespace
{

// A novel saved without line breaks: Chinese with its punctuation, quotes and
// now and then Latin words and digits, so lines end at many kinds of places.
QString oneParagraph(qsizetype size)
{
    static const QString words[] = {
        QStringLiteral("天地玄黄"),   QStringLiteral("，"),
        QStringLiteral("宇宙洪荒。"), QStringLiteral("“日月盈昃，辰宿列张！”"),
        QStringLiteral("Qt6 "),       QStringLiteral("寒来暑往"),
        QStringLiteral("秋收冬藏……"), QStringLiteral("2024年"),
        QStringLiteral("闰余成岁"),   QStringLiteral("（律吕调阳）"),
        QStringLiteral("、"),         QStringLiteral("云腾致雨"),
    };
    QString t;
    t.reserve(size + 16);
    quint32 seed = 12345;
    while (t.size() < size) {
        seed = seed * 1103515245u + 12345u;
        t += words[(seed >> 16) % std::size(words)];
    }
    t.truncate(size);
    return t;
}

} // namespace

TEST(LongParagraph, ShowsTheLinesOfOneLayoutOfTheWholeParagraphWithHomeAndEndOnThem)
{
    const QString text = oneParagraph(1050000);
    ReadingView view;
    view.setText(text);
    view.show();
    for (const int width : {360, 517}) {
        SCOPED_TRACE(width);
        view.resize(width, 300);
        QCoreApplication::processEvents();
        // One layout of the whole paragraph, as the view lays out a
        // paragraph (its font, wrapping anywhere, 4 pixels of margin each side).
        QTextLayout whole(text, view.font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        whole.setTextOption(option);
        whole.beginLayout();
        for (QTextLine line = whole.createLine(); line.isValid(); line = whole.createLine())
            line.setLineWidth(view.viewport()->width() - 8);
        whole.endLayout();
        ASSERT_GT(whole.lineCount(), 2000);

        // Every line of the view is a line of the whole layout: the line
        // holding a line's last character starts where that line starts.
        int wrong = 0;
        for (int i = 0; i < whole.lineCount() && wrong < 5; ++i) {
            const QTextLine line = whole.lineAt(i);
            view.scrollToTop(line.textStart() + line.textLength() - 1);
            if (view.topPosition() != line.textStart()) {
                ADD_FAILURE() << "line " << i << " starts at " << line.textStart()
                              << ", the view's at " << view.topPosition();
                ++wrong;
            }
        }

        // Home and End where pieces of a fixed size would end.
        for (qint64 k = 1; k * 4096 < text.size(); k += 17) {
            for (const qint64 at : {k * 4096 - 1, k * 4096, k * 4096 + 1}) {
                const QTextLine line = whole.lineForTextPosition(int(at));
                const qint64 start = line.textStart(), end = start + line.textLength();
                view.setCaret(at);
                const int y = view.caretRect().y();
                key(view, Qt::Key_End);
                EXPECT_EQ(view.caret(), end) << "End from " << at;
                EXPECT_EQ(view.caretRect().y(), y) << "End from " << at << " is drawn on its line";
                key(view, Qt::Key_Home);
                EXPECT_EQ(view.caret(), start) << "Home from " << at;
                EXPECT_EQ(view.caretRect().y(), y) << "Home from " << at;
            }
        }
    }
}

TEST(LongParagraph, AnEditInsideKeepsTheLinesOfTheWholeParagraph)
{
    QString text = oneParagraph(40000);
    ReadingView view;
    view.resize(400, 300);
    view.show();
    QCoreApplication::processEvents();
    view.setText(text);
    view.setCaretAtTop(30000); // the pieces up to there are found
    view.setCaret(10000);
    view.replaceSelection(QStringLiteral("新"));
    text.insert(10000, QStringLiteral("新"));
    QTextLayout whole(text, view.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    whole.setTextOption(option);
    whole.beginLayout();
    for (QTextLine line = whole.createLine(); line.isValid(); line = whole.createLine())
        line.setLineWidth(view.viewport()->width() - 8);
    whole.endLayout();
    for (int i = 0; i < whole.lineCount(); ++i) {
        const QTextLine line = whole.lineAt(i);
        view.scrollToTop(line.textStart() + line.textLength() - 1);
        ASSERT_EQ(view.topPosition(), line.textStart()) << "line " << i;
    }
}

TEST(LongParagraph, AJumpFarIntoAHugeParagraphPagesAndScrollsOnFromThere)
{
    // Far beyond the pieces found so far, the view goes on from a line
    // start near the place instead of laying out everything before it.
    const QString text = oneParagraph(5000000);
    ReadingView view;
    view.resize(400, 300);
    view.show();
    QCoreApplication::processEvents();
    view.setText(text);
    view.setLocked(true);
    const qint64 place = 4000000;
    view.setCaretAtTop(place);
    const qint64 top = view.topPosition();
    EXPECT_LE(top, place);
    EXPECT_GT(top, place - 200);
    key(view, Qt::Key_PageDown);
    EXPECT_GT(view.topPosition(), top);
    key(view, Qt::Key_PageUp);
    EXPECT_EQ(view.topPosition(), top);
    // Line by line backwards over where the pieces were found afresh: each
    // line starts before the one below it, none is skipped or repeated.
    qint64 below = view.topPosition();
    for (int i = 0; i < 600; ++i) {
        view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        const qint64 now = view.topPosition();
        ASSERT_LT(now, below) << "line " << i;
        ASSERT_GT(now, below - 200) << "line " << i;
        below = now;
    }
}

// ---- accessibility ----------------------------------------------------------

TEST(ReadingViewAccessible, EveryCharacterHasOneRangeWhateverBreaksTheTextHas)
{
    const QString text = QStringLiteral("a\r\nb\nc\rd\r\n\r\ne");
    ReadingView view;
    view.setText(text);
    QAccessibleTextInterface *t = QAccessible::queryAccessibleInterface(&view)->textInterface();
    ASSERT_NE(t, nullptr);
    for (int o = 0; o < text.size(); ++o) {
        SCOPED_TRACE(o);
        int start = -1, end = -1;
        t->textAtOffset(o, QAccessible::CharBoundary, &start, &end);
        EXPECT_LE(start, o);
        EXPECT_GT(end, o);
        int beforeStart = -1, beforeEnd = -1;
        t->textBeforeOffset(o, QAccessible::CharBoundary, &beforeStart, &beforeEnd);
        if (start > 0) {
            EXPECT_EQ(beforeEnd, start) << "before: " << beforeStart << ".." << beforeEnd;
        }
        int afterStart = -1, afterEnd = -1;
        t->textAfterOffset(o, QAccessible::CharBoundary, &afterStart, &afterEnd);
        if (end < text.size()) {
            EXPECT_EQ(afterStart, end) << "after: " << afterStart << ".." << afterEnd;
        }
    }
    // A CR LF is one character from either of its offsets.
    int start = -1, end = -1;
    EXPECT_EQ(t->textAtOffset(2, QAccessible::CharBoundary, &start, &end), QStringLiteral("\r\n"));
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
}

// ---- accessibility ----------------------------------------------------------

TEST_F(ShownView, AccessibleTextInterfaceGivesTextCaretSelectionAndLines)
{
    const QString text = QStringLiteral("第一行文字\r\n第二行\r\n第三行");
    view.setText(text);
    view.setLocked(true);
    view.setCaret(8);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    QAccessibleTextInterface *t = iface->textInterface();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->characterCount(), text.size());
    EXPECT_EQ(t->text(0, t->characterCount()), text);
    EXPECT_EQ(t->cursorPosition(), 8);
    EXPECT_TRUE(iface->state().readOnly);
    EXPECT_EQ(iface->editableTextInterface(), nullptr);

    int start = -1, end = -1;
    EXPECT_EQ(t->textAtOffset(8, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("第二行\r\n"));
    EXPECT_EQ(start, 7);
    EXPECT_EQ(end, 12);
    EXPECT_EQ(t->textAtOffset(8, QAccessible::CharBoundary, &start, &end), QStringLiteral("二"));
    EXPECT_EQ(t->textAfterOffset(8, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("第三行"));
    EXPECT_EQ(t->textBeforeOffset(8, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("第一行文字\r\n"));

    t->setSelection(0, 1, 4);
    EXPECT_EQ(view.selectedText(), QStringLiteral("一行文"));
    EXPECT_EQ(t->selectionCount(), 1);
    t->selection(0, &start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 4);
    t->setCursorPosition(12);
    EXPECT_EQ(view.caret(), 12);
    EXPECT_EQ(t->selectionCount(), 0);
    // A character's place on screen and back.
    const QRect r = t->characterRect(13);
    ASSERT_FALSE(r.isNull());
    EXPECT_EQ(t->offsetAtPoint(r.topLeft() + QPoint(1, r.height() / 2)), 13);

    // Unlocked, the text can be edited through the bus too.
    view.setLocked(false);
    EXPECT_FALSE(iface->state().readOnly);
    QAccessibleEditableTextInterface *e = iface->editableTextInterface();
    ASSERT_NE(e, nullptr);
    e->insertText(0, QStringLiteral("序"));
    EXPECT_TRUE(view.text().startsWith(QStringLiteral("序第一行")));
    e->deleteText(0, 1);
    EXPECT_EQ(view.text(), text);
}

TEST_F(ShownView, ContextMenuOffersTheUsualCommandsWhereTheyApply)
{
    view.setText(QStringLiteral("一二三"));
    QGuiApplication::clipboard()->setText(QStringLiteral("贴"));
    const auto enabled = [this] {
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(10, 10),
                            view.viewport()->mapToGlobal(QPoint(10, 10)));
        QCoreApplication::sendEvent(view.viewport(), &e);
        auto *menu = view.findChild<QMenu *>(QStringLiteral("readingViewMenu"));
        QStringList on;
        if (!menu)
            return on;
        for (QAction *a : menu->actions())
            if (!a->isSeparator() && a->isEnabled())
                on << a->text();
        QStringList all;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                all << a->text();
        EXPECT_EQ(all, (QStringList{"撤销(&U)", "重做(&R)", "剪切(&T)", "复制(&C)", "粘贴(&P)",
                                    "删除(&D)", "全选(&A)"}));
        delete menu;
        return on;
    };
    view.setLocked(true);
    view.setCaret(1);
    EXPECT_EQ(enabled(), QStringList{"全选(&A)"});
    view.setSelection(0, 2);
    EXPECT_EQ(enabled(), (QStringList{"复制(&C)", "全选(&A)"}));
    view.setLocked(false);
    EXPECT_EQ(enabled(), (QStringList{"剪切(&T)", "复制(&C)", "粘贴(&P)", "删除(&D)", "全选(&A)"}));
    view.deleteSelection();
    EXPECT_EQ(enabled(), (QStringList{"撤销(&U)", "粘贴(&P)", "全选(&A)"}));
    view.undo();
    view.setCaret(0);
    EXPECT_EQ(enabled(), (QStringList{"重做(&R)", "粘贴(&P)", "全选(&A)"}));
    // A locked view offers neither.
    view.setLocked(true);
    EXPECT_EQ(enabled(), QStringList{"全选(&A)"});
}

// ---- set aside and put back -------------------------------------------------

TEST_F(ShownView, StashRoundTripKeepsTextFormatsCaretAndTopLine)
{
    QString text;
    for (int i = 0; text.size() < 20000; ++i)
        text += QStringLiteral("　　第%1段").arg(i) +
                QStringLiteral("天地玄黄，宇宙洪荒。").repeated(8) + QStringLiteral("\r\n");
    qm::RtfRun bold, plain;
    bold.text = text.left(10);
    bold.bold = true;
    plain.text = text.mid(10);
    const QList<qm::RtfRun> runs{bold, plain};
    view.setFormattedText(text, runs);
    int changes = 0;
    QObject::connect(&view, &ReadingView::changed, [&] { ++changes; });
    for (int i = 0; i < 5; ++i)
        key(view, Qt::Key_PageDown);
    const qint64 caret = view.caret();
    const qint64 top = view.topPosition();
    ASSERT_GT(top, 0);
    ASSERT_NE(text.at(top - 1), u'\n'); // a wrapped line inside a paragraph
    auto stash = view.takeContent();
    EXPECT_EQ(view.length(), 0);
    EXPECT_EQ(stash->text(), text);
    view.putBackContent(std::move(stash));
    EXPECT_EQ(view.text(), text);
    EXPECT_EQ(view.caret(), caret);
    EXPECT_EQ(view.topPosition(), top);
    EXPECT_EQ(view.formatAt(3).fontWeight(), QFont::Bold);
    EXPECT_EQ(changes, 0);
}

TEST_F(ShownView, SizeStepOnAWholeNovelKeepsTheTopLineAndLaysOutOneScreen)
{
    // About 16 MB of text as UTF-16, the reader somewhere in the middle.
    QString text;
    const QString line = QStringLiteral("　　天地玄黄，宇宙洪荒，日月盈昃。\r\n");
    text.reserve(line.size() * 350000);
    for (int i = 0; i < 350000; ++i)
        text += line;
    view.setText(text);
    view.scrollToTop(startOfLine(text, 200000));
    QCoreApplication::processEvents();
    const qint64 top = view.topPosition();
    ASSERT_EQ(top, startOfLine(text, 200000));
    // What a screen holds at the smaller of the two sizes, as blocks.
    const int lineHeight = QFontMetrics(view.font()).height();
    const quint64 screen = quint64(view.viewport()->height() / lineHeight + 2);
    for (const double step : {3.0, -3.0, -3.0}) {
        SCOPED_TRACE(step);
        const double before = view.font().pointSizeF();
        const quint64 laid = view.layoutsMade();
        view.stepFontSize(step);
        QCoreApplication::processEvents(); // painted at the new size
        EXPECT_EQ(view.font().pointSizeF(), before + step);
        EXPECT_EQ(view.topPosition(), top);
        EXPECT_LE(view.layoutsMade() - laid, 2 * screen);
        EXPECT_GT(view.layoutsMade(), laid);
    }
}

TEST_F(ShownView, SizeStepMovesEveryRunsOwnSizeWithTheView)
{
    const auto run = [](const QString &t, double points) {
        qm::RtfRun r;
        r.text = t;
        r.pointSize = points;
        return r;
    };
    const QList<qm::RtfRun> runs{run(QStringLiteral("标题\r\n"), 24),
                                 run(QStringLiteral("正文"), 0), run(QStringLiteral("小字"), 2),
                                 run(QStringLiteral("注"), 9)};
    QString text;
    for (const qm::RtfRun &r : runs)
        text += r.text;
    view.setFormattedText(text, runs);
    // The view's own size, then the sizes at 0 (标), 4 (正), 6 (小) and 8 (注).
    struct Step {
        double step;
        double view, heading, small, note;
    } steps[] = {
        {3, 21, 27, 5, 12},
        {-3, 18, 24, 2, 9},
        {-3, 15, 21, 2, 6}, // 2 points cannot go lower: that run alone stays
        {3, 18, 24, 5, 9},
    };
    for (const Step &s : steps) {
        view.stepFontSize(s.step);
        EXPECT_EQ(view.font().pointSizeF(), s.view);
        EXPECT_EQ(view.formatAt(0).fontPointSize(), s.heading);
        EXPECT_EQ(view.formatAt(4).font().pointSizeF(), s.view); // the view's own size
        EXPECT_EQ(view.formatAt(6).fontPointSize(), s.small);
        EXPECT_EQ(view.formatAt(8).fontPointSize(), s.note);
    }
    EXPECT_EQ(view.text(), text);
}

} // namespace
