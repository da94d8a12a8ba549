#pragma once
// The two reading views (`plainView` plain, `richView` rich) are one widget: a
// QPlainTextEdit, which lays out lazily and stays smooth on whole novels,
// wrapped so that its text and caret offsets mean exactly what they mean in
// the loaded file: CR, LF and CR LF are kept, and an offset counts every
// character of that text (CR LF is two). QTextDocument turns every line
// break into one block separator, so the kind of each break is kept in the
// view's own list, one entry a line, and offsets are mapped through it.

#include "core/rtfreader.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <memory>
#include <vector>

namespace qm
{

// A view's whole content set aside: the document with its formatting, its
// text, where the caret stood and which line was at the top of the view.
struct ViewStash {
    std::unique_ptr<QTextDocument> document;
    std::vector<quint8> breaks;
    QString text;
    qint64 caret = 0;
    int topPosition = 0; // document position of the first character on screen
};

class ReadingView : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit ReadingView(QWidget *parent = nullptr);

    // The whole text, line breaks as loaded (a break typed by the user is CR LF).
    QString text() const;
    void setText(const QString &text);
    qsizetype length() const;

    // Caret offset into text(). A value beyond the end puts the caret at the
    // end; a negative value is refused and the caret stays.
    qint64 caret() const;
    void setCaret(qint64 offset);

    QString selectedText() const;
    void replaceSelection(const QString &text);
    void colourSelection(const QColor &color);

    bool isLocked() const { return m_locked; }
    void setLocked(bool locked);

    void setBackColor(const QColor &color);
    void setForeColor(const QColor &color);
    QColor backColor() const;
    QColor foreColor() const;

    // Shows `text` with the character formats of `runs` (whose text together
    // is `text`); text() is then that plain text. Without runs this is
    // setText().
    void setFormattedText(const QString &text, const QList<RtfRun> &runs);

    // Files dropped on the view are handed out by filesDropped instead of
    // being inserted as text (the form opens them).
    void setAcceptFileDrops(bool accept);

    // Sets the content aside, leaving the view empty, and puts it back
    // unchanged (formatting, text, caret, the lines on screen). Neither is a
    // change of the text.
    std::unique_ptr<ViewStash> takeContent();
    void putBackContent(std::unique_ptr<ViewStash> stash);

    // Document position of the first character of the top line on screen,
    // and scrolling so that the line holding a position is the top line.
    int topPosition() const;
    void scrollToTop(int docPosition);

    // Offsets between text() and the document's own positions.
    qint64 toTextOffset(int docPosition) const;
    int toDocPosition(qint64 textOffset) const;

signals:
    void changed();
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    void mousePressed();
    void focusGained();
    void focusLost();
    void doubleClicked();
    void filesDropped(const QStringList &paths);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void onContentsChange(int position, int added);
    void watchDocument();
    void markBreaks(const QString &text);
    void ensureMap() const;
    int crlfBefore(int blockNumber) const;

    bool m_locked = false;
    bool m_fileDrops = false;
    quint64 m_generation = 0;  // counts the documents put in the view
    bool m_loading = false;    // the program is filling the view; caches are set directly
    bool m_formatting = false; // a colour change or a stash is not a change of the text
    // Cached exact text; rebuilt from the document after an edit.
    mutable QString m_text;
    mutable bool m_textValid = true;
    // Offset map: crlfBefore[b] = number of two-character breaks before block b.
    enum class MapKind { NoCrlf, AllCrlf, Mixed };
    mutable MapKind m_mapKind = MapKind::NoCrlf;
    // The kind of line break ending each line of the document (the last
    // line's entry stands for no break), kept in step with every edit.
    std::vector<quint8> m_breaks = std::vector<quint8>(1, 3);
    mutable std::vector<int> m_crlfBefore;
    mutable qsizetype m_crlfTotal = 0;
    mutable bool m_mapValid = true;
};

} // namespace qm
