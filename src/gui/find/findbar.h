#pragma once
// The find bar: a strip over the bottom of the reading view that shows the
// document, with the phrase, 上一个/下一个, 区分大小写 and the count of
// matches. Enter steps forward, Shift+Enter back, Esc closes it. A match is
// selected and brought into view with some lines of context above it;
// finding never changes the text, so it works in a locked view too.
//
// The matches of a phrase are found once over the whole text (a 50 MB novel
// takes a few tens of milliseconds) and kept while the text, the phrase and
// the case rule stay the same.

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qm
{

class ReadingView;

class FindBar : public QWidget
{
    Q_OBJECT
public:
    // `shownView` names the view that shows the document now; the bar lies
    // in the views' parent, `parent`.
    FindBar(std::function<ReadingView *()> shownView, QWidget *parent);

    // Ctrl+F: shows the bar over the shown view with the field ready; a
    // selection of one line becomes the phrase.
    void open();
    void close();

    // 下一个 / 上一个: selects the next (previous) match, wrapping around the
    // text. False when there is none.
    bool findNext();
    bool findPrevious();

    QString phrase() const;
    void setPhrase(const QString &phrase);
    void setCaseSensitive(bool on);
    // "第 3 / 41 处"
    QString countText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The matches of the phrase in the shown view's text, found anew when
    // the text, the phrase or the case rule changed.
    const std::vector<qint64> &matches();
    bool step(bool forward);
    void select(ReadingView *view, qsizetype index);
    void bringIntoView(ReadingView *view, qint64 start, qint64 end);
    void phraseEdited();
    void placeOverView();

    std::function<ReadingView *()> m_shownView;
    QLineEdit *m_field;
    QPushButton *m_previous, *m_next, *m_closeButton;
    QCheckBox *m_caseSensitive;
    QLabel *m_count;

    // What the matches were found in: the text is kept (shared, not copied),
    // so a changed text is told by its data.
    QString m_searchedText;
    QString m_searchedPhrase;
    Qt::CaseSensitivity m_searchedCase = Qt::CaseInsensitive;
    bool m_searched = false;
    std::vector<qint64> m_matches;
};

} // namespace qm
