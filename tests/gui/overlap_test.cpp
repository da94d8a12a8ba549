// Every window, at its usual size and squeezed small: no control that shows
// a caption or text lies over another one that does, so every caption can be
// read whole.
#include "mainwindowfixture.h"

#include "gui/controls/aerobutton.h"
#include "gui/stealth/floatingbar.h"
#include "gui/stealth/stealthcontroller.h"
#include "textview/readingview.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>

using namespace qm;
using namespace qm::test;

namespace
{

// What a widget shows to be read; empty for one that shows nothing of its own.
QString caption(const QWidget *w)
{
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (auto *g = qobject_cast<const QGroupBox *>(w))
        return g->title();
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text().isEmpty() ? QStringLiteral(" ") : e->text();
    if (auto *v = qobject_cast<const ReadingView *>(w))
        return v->text().isEmpty() ? QStringLiteral(" ") : v->text().left(20);
    return {};
}

QString nameOf(const QWidget *w)
{
    return QStringLiteral("%1 \"%2\" %3,%4 %5x%6")
        .arg(w->objectName(), caption(w).left(12))
        .arg(w->x())
        .arg(w->y())
        .arg(w->width())
        .arg(w->height());
}

bool isField(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const ReadingView *>(w);
}

// Where a widget's caption is drawn, in its parent's coordinates: a field's
// whole box; a button's line of text across its middle; a label's text where
// its alignment puts it; a frame's title line at its top.
QRect captionRect(const QWidget *w)
{
    if (isField(w))
        return w->geometry();
    const QFontMetrics fm(w->font());
    QRect r;
    if (auto *l = qobject_cast<const QLabel *>(w)) {
        // The ink of a one-line label's text where its alignment puts the line.
        const QRect line = fm.boundingRect(l->contentsRect(), int(l->alignment()), l->text());
        const QRect ink = fm.tightBoundingRect(l->text());
        r = QRect(line.left() + ink.left(), line.top() + fm.ascent() + ink.top(), ink.width(),
                  ink.height());
    } else if (qobject_cast<const QGroupBox *>(w))
        r = QRect(0, 0, w->width(), fm.height());
    else if (qobject_cast<const QRadioButton *>(w) || qobject_cast<const QCheckBox *>(w)) {
        // The mark, then the text beside it.
        const bool radio = qobject_cast<const QRadioButton *>(w);
        const QStyle *st = w->style();
        const int lead =
            st->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth,
                            nullptr, w) +
            st->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing
                                  : QStyle::PM_CheckBoxLabelSpacing,
                            nullptr, w);
        r = QRect(0, (w->height() - fm.height()) / 2, lead + fm.horizontalAdvance(caption(w)),
                  fm.height());
    } else {
        // A push button centres its text (the ink of it: a "×" needs less
        // than the font's line).
        const QRect ink = fm.tightBoundingRect(caption(w));
        const int width = qMin(w->width(), ink.width());
        r = QRect((w->width() - width) / 2, (w->height() - ink.height()) / 2, width, ink.height());
    }
    return r.translated(w->pos());
}

// A widget that puts something on the screen over what lies under it.
bool opaque(const QWidget *w)
{
    if (!caption(w).isEmpty() || w->autoFillBackground())
        return true;
    for (const QObject *o : w->children()) {
        auto *c = qobject_cast<const QWidget *>(o);
        if (c && !c->isWindow() && !c->isHidden() && opaque(c))
            return true;
    }
    return false;
}

// Two rects share more than a line of pixels (a glyph's anti-aliased edge
// touching a neighbour's border is no cover).
bool meets(const QRect &a, const QRect &b)
{
    const QRect both = a & b;
    return both.width() > 1 && both.height() > 1;
}

// Captions under `root` that a visible sibling covers, or that their
// parent cuts off. `floating` holds the pairs that lie over each other by
// design.
QStringList faults(const QWidget *root,
                   const std::function<bool(const QWidget *, const QWidget *)> &floating)
{
    QStringList found;
    QList<const QWidget *> shown;
    for (const QObject *o : root->children()) {
        auto *w = qobject_cast<const QWidget *>(o);
        if (!w || w->isWindow() || w->isHidden())
            continue;
        found += faults(w, floating);
        shown.append(w);
    }
    for (const QWidget *a : shown) {
        if (caption(a).isEmpty())
            continue;
        const QRect text = captionRect(a);
        if (!isField(a) && !root->rect().adjusted(-1, -1, 1, 1).contains(text) &&
            !floating(a, root))
            found += nameOf(a) + QStringLiteral("  cut off by  ") + nameOf(root);
        for (const QWidget *b : shown) {
            if (b == a || floating(a, b) || floating(b, a))
                continue;
            // Later children lie above earlier ones: one above covers the
            // caption with whatever it paints; two captions clash either way.
            const bool above = shown.indexOf(b) > shown.indexOf(a);
            if (above && opaque(b) && meets(text, b->geometry()))
                found += nameOf(a) + QStringLiteral("  covered by  ") + nameOf(b);
            else if (!above && !caption(b).isEmpty() && meets(text, captionRect(b)))
                found += nameOf(a) + QStringLiteral("  clashes with  ") + nameOf(b);
        }
    }
    return found;
}

constexpr WindowHandle kWindow = 0x5100001;

class OverlapTest : public MainWindowFixture
{
};

TEST_F(OverlapTest, NoCaptionCoversAnotherInAnyWindow)
{
    const QList<QSize> sizes{QSize(), QSize(420, 300)}; // the start-up size, and small
    const struct {
        const char *what;
        std::function<void(MainWindow &)> show;
        bool bar; // the floating bar rather than the main window
    } cases[] = {
        {"main window, file browser", [](MainWindow &) {}, false},
        {"main window, recent list", [](MainWindow &f) { ui::recentOption(f)->click(); }, false},
        {"main window, side bar folded", [](MainWindow &f) { ui::sideBarAction(f)->trigger(); },
         false},
        {"main window, page buttons", [](MainWindow &f) { ui::pageButtonsAction(f)->trigger(); },
         false},
        {"stealth panel, title of the focused window",
         [](MainWindow &f) { ui::stealthAction(f)->trigger(); }, false},
        {"stealth panel, text bar and its line choice",
         [](MainWindow &f) {
             ui::stealthAction(f)->trigger();
             ui::targetOptions(f)[2]->click();
         },
         false},
        // The bar as a feed shows it, from the start button.
        {"floating bar, one line",
         [](MainWindow &f) {
             ui::stealthAction(f)->trigger();
             ui::targetOptions(f)[2]->click();
             ui::singleLineOption(f)->click();
             ui::startButton(f)->click();
         },
         true},
        {"floating bar, two lines",
         [](MainWindow &f) {
             ui::stealthAction(f)->trigger();
             ui::targetOptions(f)[2]->click();
             ui::doubleLineOption(f)->click();
             ui::startButton(f)->click();
             ui::stealthController(f)->feedStep(); // the second line fills from the second step
         },
         true},
        {"floating bar, control strip",
         [](MainWindow &f) {
             ui::stealthAction(f)->trigger();
             ui::targetOptions(f)[0]->click();
             ui::startButton(f)->click();
         },
         true},
    };
    for (const auto &c : cases) {
        for (const QSize &size : sizes) {
            windows.titles[kWindow] = QStringLiteral("甲窗口");
            windows.foreground = kWindow;
            MainWindow &f = start();
            ui::plainView(f)->setText(
                QStringLiteral("天地玄黄，宇宙洪荒。日月盈昃，辰宿列张。").repeated(20));
            ui::plainView(f)->setCaret(0);
            if (size.isValid())
                f.resize(size);
            settle();
            c.show(f);
            settle();
            // By design the page buttons and the stealth panel float over
            // the text, and the character count lies under the text and the
            // toggle while the side bar is folded away. A resting page button
            // shows only its top strip below the client's edge (its caption
            // comes with the hover).
            const auto floating = [&f](const QWidget *a, const QWidget *b) {
                if (b == ui::client(f) &&
                    (a == ui::nextPageButton(f) || a == ui::previousPageButton(f)))
                    return true;
                const bool view = b == ui::plainView(f) || b == ui::richView(f);
                return (view && (a == ui::nextPageButton(f) || a == ui::previousPageButton(f) ||
                                 a == ui::stealthPanel(f))) ||
                       (a == ui::charCountLabel(f) && !f.sideBarShown());
            };
            const QWidget *root = c.bar ? static_cast<QWidget *>(ui::floatingBar(f)) : &f;
            ASSERT_TRUE(root->isVisible()) << c.what;
            const QStringList found = faults(root, floating);
            EXPECT_TRUE(found.isEmpty())
                << c.what << " at " << f.width() << "x" << f.height() << ":\n"
                << found.join(u'\n').toStdString();
            ui::stopButton(f)->click(); // a feed ends before the window goes
            form.reset();
        }
    }
}

} // namespace
