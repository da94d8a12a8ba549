// The "格式(&O)" menu driven through the main window as the reader drives
// it: the size steps, bold, the colour and font dialogs (answered by the
// fake dialogs) and what Options.ini keeps of them.
#include "answerdialogs.h"
#include "core/codepage.h"
#include "core/documentread.h"
#include "mainwindowfixture.h"
#include "mainwindowparts.h"
#include "textview/fonts.h"
#include "textview/readingview.h"

#include <QAction>
#include <QColorDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>

using namespace qm;
using namespace qm::test;

namespace
{

class AppearanceTest : public MainWindowFixture
{
protected:
    void writeIni(const QString &lines)
    {
        writeGbk(programFile(QStringLiteral("Options.ini")),
                 QStringLiteral("[OPTION]\r\n") + lines);
    }
    QString iniText() const
    {
        return codepage::decode(readBytes(programFile(QStringLiteral("Options.ini"))));
    }
    void trigger(const char *name)
    {
        ui::part<QAction>(*form, QString::fromLatin1(name))->trigger();
    }
    // Builds the window anew, as the next run of the program.
    void restart(const QString &iniLines = {})
    {
        form.reset();
        if (!iniLines.isEmpty())
            writeIni(iniLines);
        start();
    }
    FloatingBar *bar() { return ui::floatingBar(*form); }
    // The character count is shown again: the text set while the view is
    // locked does not refresh it by itself.
    void putTextWithoutCount(const QString &text)
    {
        ui::plainView(*form)->setText(text);
        ASSERT_NE(ui::charCountLabel(*form)->text(), charCountCaption(text.size()));
    }
    QString countFor(const QString &text) const { return charCountCaption(text.size()); }
    static QColor textColour(const QWidget *w, QPalette::ColorRole role = QPalette::WindowText)
    {
        return w->palette().color(role);
    }
};

TEST_F(AppearanceTest, SizeStepsReachBothViewsAndTheBarsTextButNotItsCloseMarker)
{
    struct Case {
        const char *name;
        QString ini;
        const char *action;
        double plain, rich;
    } cases[] = {
        {"up from 18", {}, "fontLargerAction", 21, 21},
        {"down from 18", {}, "fontSmallerAction", 15, 15},
        {"up from 10.5",
         QStringLiteral("textFontSize=10.5\r\nTxtlocked=True\r\nSaveVisible=False\r\n"),
         "fontLargerAction", 13.5, 13.5},
        // A size the font cannot take is skipped; the bar copies the size kept.
        {"down from 2", QStringLiteral("textFontSize=2\r\nTxtlocked=True\r\nSaveVisible=False\r\n"),
         "fontSmallerAction", 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restart(c.ini);
        const double marker = bar()->handleLabel->font().pointSizeF();
        putTextWithoutCount(QStringLiteral("一二三四五"));
        trigger(c.action);
        EXPECT_EQ(ui::plainView(*form)->font().pointSizeF(), c.plain);
        EXPECT_EQ(ui::richView(*form)->font().pointSizeF(), c.rich);
        for (const QLabel *l : {bar()->pauseLabel, bar()->lineOneLabel, bar()->lineTwoLabel}) {
            EXPECT_EQ(l->font().pointSizeF(), c.plain) << l->objectName().toStdString();
            // The label takes the room its text needs at that size.
            EXPECT_GE(l->width(), QFontMetrics(l->font()).horizontalAdvance(l->text()) - 1);
        }
        EXPECT_EQ(bar()->handleLabel->font().pointSizeF(), marker);
        EXPECT_EQ(ui::charCountLabel(*form)->text(), countFor(QStringLiteral("一二三四五")));
    }
}

TEST_F(AppearanceTest, SizeStepOnARichDocumentMovesEveryRunWithTheView)
{
    start();
    const QString rtf = doc(QStringLiteral("字号.rtf"));
    // A heading at 24 points, text in the view's own size, a note at 9.
    writeBytes(rtf, "{\\rtf1\\ansi\\ansicpg936{\\fs48 Title}\\par Body {\\fs18 note}}");
    ui::documentLoader(*form)->openDocument(rtf);
    ReadingView *rich = ui::richView(*form);
    ASSERT_FALSE(rich->isHidden());
    const qint64 body = rich->text().indexOf(QStringLiteral("Body"));
    const qint64 note = rich->text().indexOf(QStringLiteral("note"));
    ASSERT_EQ(rich->formatAt(0).fontPointSize(), 24);
    ASSERT_EQ(rich->formatAt(note).fontPointSize(), 9);
    struct Step {
        const char *action;
        double view, heading, note;
    } steps[] = {
        {"fontLargerAction", 21, 27, 12},
        {"fontSmallerAction", 18, 24, 9},
        {"fontSmallerAction", 15, 21, 6},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.view);
        trigger(s.action);
        EXPECT_EQ(rich->font().pointSizeF(), s.view);
        EXPECT_EQ(rich->formatAt(0).fontPointSize(), s.heading);
        EXPECT_EQ(rich->formatAt(body).font().pointSizeF(), s.view);
        EXPECT_EQ(rich->formatAt(note).fontPointSize(), s.note);
        EXPECT_EQ(ui::plainView(*form)->font().pointSizeF(), s.view);
    }
    EXPECT_EQ(ui::charCountLabel(*form)->text(), countFor(rich->text()));
}

TEST_F(AppearanceTest, BoldTwiceReturnsToWhereItStarted)
{
    start();
    QAction *bold = ui::boldAction(*form);
    ASSERT_FALSE(bold->isChecked());
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        putTextWithoutCount(on ? QStringLiteral("粗体") : QStringLiteral("细体字"));
        bold->trigger();
        EXPECT_EQ(bold->isChecked(), on);
        EXPECT_EQ(ui::plainView(*form)->font().bold(), on);
        EXPECT_EQ(ui::richView(*form)->font().bold(), on);
        for (const QLabel *l : {bar()->pauseLabel, bar()->lineOneLabel, bar()->lineTwoLabel})
            EXPECT_EQ(l->font().bold(), on) << l->objectName().toStdString();
        EXPECT_FALSE(bar()->handleLabel->font().bold());
        EXPECT_EQ(ui::charCountLabel(*form)->text(), ui::plainView(*form)->text().isEmpty()
                                                         ? QString()
                                                         : countFor(ui::plainView(*form)->text()));
    }
}

TEST_F(AppearanceTest, TextColourOnTheRichViewColoursOnlyTheSelectionButAlwaysTheBarAndFields)
{
    start();
    ui::documentLoader(*form)->openDocument(largeDocument(QStringLiteral("长篇.txt")));
    ReadingView *rich = ui::richView(*form);
    ASSERT_FALSE(rich->isHidden());
    const QColor own = rich->formatAt(0).foreground().color();
    const QColor plainOwn = ui::plainView(*form)->foreColor();
    const QColor red(200, 0, 0), blue(0, 0, 200);

    // Nothing selected: the text already there keeps its colour.
    dialogs.colorAnswers.push_back(red);
    trigger("textColourAction");
    for (const qint64 at : {qint64(0), qint64(7), rich->length() / 2, rich->length() - 1})
        EXPECT_EQ(rich->formatAt(at).foreground().color(), own) << at;
    EXPECT_EQ(ui::plainView(*form)->foreColor(), plainOwn);
    for (const QLabel *l :
         {bar()->pauseLabel, bar()->lineOneLabel, bar()->lineTwoLabel, bar()->handleLabel})
        EXPECT_EQ(textColour(l), red) << l->objectName().toStdString();
    for (const QLineEdit *field : {ui::chunkSizeField(*form), ui::intervalField(*form)})
        EXPECT_EQ(textColour(field, QPalette::Text), red) << field->objectName().toStdString();

    // A selection takes the colour, the text around it does not.
    rich->setSelection(2, 6);
    dialogs.colorAnswers.push_back(blue);
    trigger("textColourAction");
    EXPECT_EQ(rich->formatAt(2).foreground().color(), blue);
    EXPECT_EQ(rich->formatAt(5).foreground().color(), blue);
    EXPECT_EQ(rich->formatAt(6).foreground().color(), own);
    EXPECT_EQ(textColour(bar()->handleLabel), blue);

    // Cancel changes nothing.
    trigger("textColourAction");
    EXPECT_EQ(textColour(bar()->lineOneLabel), blue);
    EXPECT_EQ(rich->formatAt(6).foreground().color(), own);
}

TEST_F(AppearanceTest, TextColourOnThePlainViewIsItsTextColour)
{
    start();
    ASSERT_FALSE(ui::plainView(*form)->isHidden());
    const QColor green(0, 120, 0);
    dialogs.colorAnswers.push_back(green);
    trigger("textColourAction");
    EXPECT_EQ(ui::plainView(*form)->foreColor(), green);
    EXPECT_EQ(ui::plainView(*form)->formatAt(0).foreground().color(), green);
    EXPECT_EQ(textColour(bar()->pauseLabel), green);
}

TEST_F(AppearanceTest, BackColourReachesTheViewsAndTheBarButNotTheStealthFields)
{
    start();
    const QColor fieldBase = textColour(ui::chunkSizeField(*form), QPalette::Base);
    const QColor fieldText = textColour(ui::chunkSizeField(*form), QPalette::Text);
    const QColor plainBack = ui::plainView(*form)->backColor();
    // Cancel first: nothing changes.
    trigger("backColourAction");
    EXPECT_EQ(ui::plainView(*form)->backColor(), plainBack);

    const QColor paper(250, 240, 200);
    dialogs.colorAnswers.push_back(paper);
    trigger("backColourAction");
    EXPECT_EQ(ui::plainView(*form)->backColor(), paper);
    EXPECT_EQ(ui::richView(*form)->backColor(), paper);
    EXPECT_EQ(textColour(bar(), QPalette::Window), paper);
    for (const QLineEdit *field : {ui::chunkSizeField(*form), ui::intervalField(*form)}) {
        EXPECT_EQ(textColour(field, QPalette::Base), fieldBase);
        EXPECT_EQ(textColour(field, QPalette::Text), fieldText);
    }
    EXPECT_EQ(ui::plainView(*form)->foreColor(), QColor(Qt::black));
}

TEST_F(AppearanceTest, FontDialogGivesFaceAndSizeButNotItsWeightOrEffects)
{
    struct Case {
        const char *name;
        bool boldMark;
        QFont chosen;
        double applied;
    } cases[] = {
        {"bold chosen, no mark", false, QFont(QStringLiteral("DejaVu Sans"), 24, QFont::Bold), 24},
        {"regular chosen, mark on", true, QFont(QStringLiteral("DejaVu Serif"), 16), 16},
        {"above the dialog's range", false, QFont(QStringLiteral("DejaVu Sans"), 96), 72},
        {"below the dialog's range", false, QFont(QStringLiteral("DejaVu Sans"), 8), 10},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        if (c.boldMark)
            ui::boldAction(*form)->trigger();
        c.chosen.setItalic(true);
        c.chosen.setUnderline(true);
        c.chosen.setStrikeOut(true);
        const double barSize = bar()->lineOneLabel->font().pointSizeF();
        const QColor fore = ui::plainView(*form)->foreColor();
        dialogs.fontAnswers.push_back(c.chosen);
        trigger("fontAction");
        for (const ReadingView *view : {ui::plainView(*form), ui::richView(*form)}) {
            const QFont f = view->font();
            EXPECT_EQ(f.family(), c.chosen.family());
            EXPECT_EQ(f.pointSizeF(), c.applied);
            EXPECT_EQ(f.bold(), c.boldMark);
            EXPECT_FALSE(f.italic());
            EXPECT_FALSE(f.underline());
            EXPECT_FALSE(f.strikeOut());
        }
        EXPECT_EQ(ui::boldAction(*form)->isChecked(), c.boldMark);
        EXPECT_EQ(ui::plainView(*form)->foreColor(), fore);
        // The bar takes the look at the next start of a feed, not now.
        EXPECT_EQ(bar()->lineOneLabel->font().pointSizeF(), barSize);
    }
    // Cancel changes nothing.
    const QFont before = ui::plainView(*form)->font();
    trigger("fontAction");
    EXPECT_EQ(ui::plainView(*form)->font(), before);
}

TEST_F(AppearanceTest, SizeColoursAndBoldOfThePlainViewComeBackButNotTheFace)
{
    start();
    dialogs.fontAnswers.push_back(QFont(QStringLiteral("DejaVu Sans"), 20));
    trigger("fontAction");
    trigger("fontLargerAction");
    trigger("boldAction");
    dialogs.colorAnswers.push_back(QColor(0x12, 0x34, 0x56));
    trigger("textColourAction");
    dialogs.colorAnswers.push_back(QColor(0xF0, 0xE0, 0xD0));
    trigger("backColourAction");
    ASSERT_TRUE(quit());
    const QString ini = iniText();
    for (const char *line :
         {"textBackColor=13689072", "textFontSize=23", "textforeColor=5649426", "Fcuti=True"})
        EXPECT_TRUE(
            ini.contains(QStringLiteral("\r\n") + QLatin1String(line) + QStringLiteral("\r\n")))
            << line;

    restart();
    for (const ReadingView *view : {ui::plainView(*form), ui::richView(*form)}) {
        EXPECT_EQ(view->font().pointSizeF(), 23);
        EXPECT_TRUE(view->font().bold());
        EXPECT_EQ(view->font().family(), songtiFamilies().first());
    }
    EXPECT_TRUE(ui::boldAction(*form)->isChecked());
    EXPECT_EQ(ui::plainView(*form)->foreColor(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(ui::plainView(*form)->backColor(), QColor(0xF0, 0xE0, 0xD0));
}

// The same commands answered through Qt's own dialogs, as the reader
// answers them.
TEST_F(AppearanceTest, QtsOwnDialogsAnswerTheCommands)
{
    QtDialogs real;
    MainWindow window(real, windows, *trayHost);
    window.useDesktopServices(browser, monitorPower, sessionLock);
    window.start(QString());
    {
        Answerer<QFontDialog> answer([](QFontDialog *d) {
            QFont f = d->currentFont();
            f.setPointSize(30);
            f.setBold(true);
            d->setCurrentFont(f);
            d->accept();
        });
        ui::part<QAction>(window, QStringLiteral("fontAction"))->trigger();
    }
    EXPECT_EQ(ui::plainView(window)->font().pointSizeF(), 30);
    EXPECT_EQ(ui::richView(window)->font().pointSizeF(), 30);
    EXPECT_FALSE(ui::plainView(window)->font().bold());
    {
        Answerer<QColorDialog> answer([](QColorDialog *d) {
            d->setCurrentColor(QColor(0, 64, 0));
            static_cast<QDialog *>(d)->accept();
        });
        ui::part<QAction>(window, QStringLiteral("textColourAction"))->trigger();
    }
    EXPECT_EQ(ui::plainView(window)->foreColor(), QColor(0, 64, 0));
    {
        Answerer<QColorDialog> answer([](QColorDialog *d) { d->reject(); });
        ui::part<QAction>(window, QStringLiteral("backColourAction"))->trigger();
    }
    EXPECT_EQ(ui::plainView(window)->backColor(), QColor(0xC0, 0xC0, 0xFF));
}

} // namespace
