#include "gui/find/findbar.h"

#include "core/textfind.h"
#include "textview/readingview.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qm
{

namespace
{

// How much of the text above a match is shown with it: up to this many
// lines, and never so much that the match itself would leave the screen.
constexpr int kContextLines = 3;
constexpr qint64 kContextChars = 400;

} // namespace

FindBar::FindBar(std::function<ReadingView *()> shownView, QWidget *parent)
    : QWidget(parent), m_shownView(std::move(shownView))
{
    setObjectName(QStringLiteral("findBar"));
    setAutoFillBackground(true);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("findField"));
    m_field->setAccessibleName(QStringLiteral("查找"));
    m_previous = new QPushButton(QStringLiteral("上一个"), this);
    m_previous->setObjectName(QStringLiteral("findPreviousButton"));
    m_next = new QPushButton(QStringLiteral("下一个"), this);
    m_next->setObjectName(QStringLiteral("findNextButton"));
    m_caseSensitive = new QCheckBox(QStringLiteral("区分大小写"), this);
    m_caseSensitive->setObjectName(QStringLiteral("caseSensitiveBox"));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("findCountLabel"));
    m_closeButton = new QPushButton(QStringLiteral("关闭"), this);
    m_closeButton->setObjectName(QStringLiteral("findCloseButton"));
    for (QPushButton *b : {m_previous, m_next, m_closeButton}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
    }

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(m_field, 1);
    row->addWidget(m_previous);
    row->addWidget(m_next);
    row->addWidget(m_caseSensitive);
    row->addWidget(m_count);
    row->addWidget(m_closeButton);

    connect(m_next, &QPushButton::clicked, this, &FindBar::findNext);
    connect(m_previous, &QPushButton::clicked, this, &FindBar::findPrevious);
    connect(m_closeButton, &QPushButton::clicked, this, &FindBar::close);
    connect(m_field, &QLineEdit::textEdited, this, &FindBar::phraseEdited);
    connect(m_caseSensitive, &QCheckBox::toggled, this, &FindBar::phraseEdited);
    m_field->installEventFilter(this);
    installEventFilter(this);
    hide();
}

QString FindBar::phrase() const
{
    return m_field->text();
}

void FindBar::setPhrase(const QString &phrase)
{
    m_field->setText(phrase);
    m_count->clear();
}

void FindBar::setCaseSensitive(bool on)
{
    m_caseSensitive->setChecked(on);
}

QString FindBar::countText() const
{
    return m_count->text();
}

void FindBar::open()
{
    ReadingView *view = m_shownView();
    const QString selected = view->selectedText();
    if (!selected.isEmpty() && !selected.contains(u'\r') && !selected.contains(u'\n'))
        m_field->setText(selected);
    for (QWidget *w : parentWidget()->findChildren<ReadingView *>(Qt::FindDirectChildrenOnly))
        w->installEventFilter(this);
    placeOverView();
    show();
    raise();
    m_field->setFocus();
    m_field->selectAll();
}

void FindBar::close()
{
    hide();
    // The text found is not held once the bar is gone.
    m_searchedText.clear();
    m_searched = false;
    m_matches.clear();
    m_matches.shrink_to_fit();
    m_shownView()->setFocus();
}

void FindBar::placeOverView()
{
    const ReadingView *view = m_shownView();
    const int h = sizeHint().height();
    setGeometry(view->x(), view->y() + view->height() - h, view->width(), h);
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ShiftModifier)
                findPrevious();
            else
                findNext();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
        (watched == m_field || watched == this)) {
        close();
        return true;
    }
    if (watched != m_field && watched != this && isVisible() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
         event->type() == QEvent::Show)) {
        placeOverView();
        raise();
    }
    return QWidget::eventFilter(watched, event);
}

const std::vector<qint64> &FindBar::matches()
{
    const QString text = m_shownView()->text();
    const QString phrase = m_field->text();
    const Qt::CaseSensitivity cs =
        m_caseSensitive->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool sameText =
        m_searchedText.constData() == text.constData() && m_searchedText.size() == text.size();
    if (!m_searched || !sameText || phrase != m_searchedPhrase || cs != m_searchedCase) {
        m_matches = textfind::findAll(text, phrase, cs);
        m_searchedText = text;
        m_searchedPhrase = phrase;
        m_searchedCase = cs;
        m_searched = true;
    }
    return m_matches;
}

bool FindBar::findNext()
{
    return step(true);
}

bool FindBar::findPrevious()
{
    return step(false);
}

bool FindBar::step(bool forward)
{
    ReadingView *view = m_shownView();
    const std::vector<qint64> &found = matches();
    const textfind::Step s = forward ? textfind::nextMatch(found, view->selectionEnd())
                                     : textfind::previousMatch(found, view->selectionStart());
    if (s.index < 0) {
        m_count->setText(textfind::countCaption(-1, 0));
        return false;
    }
    select(view, s.index);
    return true;
}

void FindBar::phraseEdited()
{
    // Typing refines the phrase where the reader is: the first match from
    // the start of the selection on.
    ReadingView *view = m_shownView();
    const std::vector<qint64> &found = matches();
    if (m_field->text().isEmpty()) {
        m_count->clear();
        return;
    }
    const textfind::Step s = textfind::nextMatch(found, view->selectionStart());
    if (s.index < 0) {
        m_count->setText(textfind::countCaption(-1, 0));
        return;
    }
    select(view, s.index);
}

void FindBar::select(ReadingView *view, qsizetype index)
{
    const qint64 start = m_matches[std::size_t(index)];
    const qint64 end = start + m_searchedPhrase.size();
    view->setSelection(start, end);
    bringIntoView(view, start, end);
    m_count->setText(textfind::countCaption(index, qsizetype(m_matches.size())));
}

void FindBar::bringIntoView(ReadingView *view, qint64 start, qint64 end)
{
    // The bar covers the bottom of the view: a match must show above it.
    const int visibleBottom =
        isVisible() ? view->viewport()->height() - height() : view->viewport()->height();
    auto shown = [&] {
        const QRect a = view->offsetRect(start), b = view->offsetRect(end);
        // A line of what comes before shows above the match, unless the
        // text starts on screen.
        const bool roomAbove = a.top() >= a.height() || view->topPosition() == 0;
        return roomAbove && b.bottom() <= visibleBottom;
    };
    if (shown())
        return;
    // A few lines of what comes before, so the match is read in context;
    // within a long paragraph, the match's own line goes to the top.
    const QString &text = m_searchedText;
    auto isBreak = [&](qint64 i) { return text[i] == u'\n' || text[i] == u'\r'; };
    auto lineStart = [&](qint64 from) { // -1: further back than the context reaches
        qint64 i = from;
        while (i > 0 && !isBreak(i - 1)) {
            if (start - i > kContextChars)
                return qint64(-1);
            --i;
        }
        return i;
    };
    const qint64 own = lineStart(start);
    qint64 top = own < 0 ? start : own;
    for (int line = 0; own >= 0 && line < kContextLines && top > 0; ++line) {
        qint64 lineEnd = top - 1; // the break before `top`
        if (text[lineEnd] == u'\n' && lineEnd > 0 && text[lineEnd - 1] == u'\r')
            --lineEnd;
        const qint64 previous = lineStart(lineEnd);
        if (previous < 0)
            break;
        top = previous;
    }
    view->scrollToTop(top);
    if (!shown())
        view->scrollToTop(start);
}

} // namespace qm
