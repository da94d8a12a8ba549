#pragma once
// Helpers the reading view's source files share.

#include "core/fontsize.h"
#include "textview/fonts.h"
#include "textview/readingview.h"
#include "textview/readingviewaccessible.h"
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QTextLine>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace qm
{

namespace readingview_detail
{

// A paragraph longer than this is laid out in pieces of at most this size.
constexpr qint64 kPiece = 4096;
// Characters laid out past a piece's end to find where its last line ends.
constexpr qint64 kPieceLook = 256;
// How many pieces ahead of those found a place may lie before the pieces
// are found afresh near it instead of one after the other (about a second).
constexpr qint64 kFarPieces = 512;
constexpr qreal kMarginX = 4;
constexpr qreal kMarginTop = 2;
// Layouts kept: a few screens' worth, and the last page (for the scroll bar).
constexpr size_t kCachedLayouts = 400;
// Above this many characters a change is not handed to the accessibility
// bus as text (a screen reader asks for what it needs).
constexpr qint64 kAccessibleTextEventLimit = 1 << 20;
// No place on or near the screen.
constexpr qreal kNoY = -1e18;

// qBound for offsets, whatever mix of int and qint64 it is given.
inline qint64 bound(qint64 low, qint64 value, qint64 high)
{
    return std::clamp(value, low, high);
}

// A blank ends a run of typing (it is undone with the word before it).
inline bool endsInBlank(const QString &text)
{
    return !text.isEmpty() && text.back().isSpace();
}

inline QTextCharFormat charFormatOf(const CharFormat &f)
{
    QTextCharFormat out;
    if (f.bold)
        out.setFontWeight(QFont::Bold);
    if (f.italic)
        out.setFontItalic(true);
    if (f.underline)
        out.setFontUnderline(true);
    if (f.pointSize > 0)
        out.setFontPointSize(f.pointSize);
    if (f.color)
        out.setForeground(QColor(QRgb(*f.color)));
    if (!f.fontFamily.isEmpty()) {
        QStringList families{f.fontFamily};
        families += songtiFamilies();
        out.setFontFamilies(families);
    }
    return out;
}

inline QStringList localFiles(const QMimeData *mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl &url : mime->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

} // namespace readingview_detail
} // namespace qm
