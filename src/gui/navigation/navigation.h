#pragma once
// Moving through the reading: the page buttons and their hover, page turns,
// steps through a numbered series, the keys and double-click that hide the
// reader at once, and the caret tracking of the two reading views.

#include "core/options.h"
#include "core/readerstate.h"

#include <QObject>
#include <optional>

class QAction;
class QWidget;

namespace qm
{

class AeroButton;
class DocumentLoader;
class HistoryMenu;
class ReadingView;
class TwipsPlaces;

// The window's parts navigation works with; it owns none of them.
struct NavigationParts {
    QWidget *client = nullptr; // the page buttons' parent
    ReadingView *plainView = nullptr;
    ReadingView *richView = nullptr;
    QAction *saveAction = nullptr; // visible while editing is on
    QAction *previousFileAction = nullptr;
    QAction *nextFileAction = nullptr;
    QAction *pageButtonsAction = nullptr;
};

class Navigation final : public QObject
{
    Q_OBJECT
public:
    Navigation(ReaderState &state, DocumentLoader &loader, const HistoryMenu &history,
               TwipsPlaces &places, const NavigationParts &parts, QWidget *window);

    AeroButton *nextPageButton() const { return m_next; }
    AeroButton *previousPageButton() const { return m_previous; }

    // The caret recorded at the last page turn; "下一页" moves on to the
    // next file when the caret has not moved since.
    std::optional<qint64> endMark() const { return m_endMark; }
    // What the page buttons' visibility is remembered as, for the settings.
    PageButtonsMark pageButtonsMark() const { return m_mark; }
    void setPageButtonsMark(PageButtonsMark mark) { m_mark = mark; }

    // Both page buttons shown or hidden, the menu item's check and the mark
    // following.
    void showPageButtons(bool shown);
    // The page buttons at rest, at the bottom right of a window `frameWidth`
    // twips wide.
    void restPageButtons(int frameWidth);

public slots:
    void nextPage();           // "下一页"
    void previousPage();       // "上一页"
    void stepSeries(int step); // -1 previous, +1 next file of the series
    // A key that reached the window itself, while no control holds the focus.
    void windowKeyPressed(int key);

signals:
    // The history is to be written and read back before a step looks in it.
    void historyRefreshWanted();
    // A step lands on a history entry: it opens as that item's click does.
    void historyEntryWanted(int index);
    // The keys and the double-click that hide the reader at once.
    void minimiseWanted();

private:
    void wireHover();
    void focusView();
    void turnPage(ReadingView *view, void (ReadingView::*turn)());
    // Delivers an arrow key that opened a file to the view now showing it.
    void passKeyOn(ReadingView *from, int key, Qt::KeyboardModifiers mods);

    ReaderState &state;
    DocumentLoader &loader;
    const HistoryMenu &history;
    TwipsPlaces &places;
    NavigationParts parts;
    QWidget *m_window;
    AeroButton *m_next;
    AeroButton *m_previous;
    std::optional<qint64> m_endMark;
    PageButtonsMark m_mark = PageButtonsMark::Unset;
    bool m_passingKeyOn = false;
};

} // namespace qm
