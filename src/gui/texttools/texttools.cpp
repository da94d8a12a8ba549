#include "gui/texttools/texttools.h"

#include "core/readerstate.h"
#include "gui/texttools/texttoolswindow.h"
#include "gui/texttools/workprogress.h"
#include "textview/readingview.h"

#include <array>
#include <optional>

namespace qm
{

namespace
{
// Characters converted per step and core: a few dozen milliseconds of
// OpenCC's work, so the window keeps answering.
constexpr qsizetype kPieceSize = 1 << 15;
} // namespace

TextTools::TextTools(const TextToolsLinks &links, ReadingView *plainView, ReadingView *richView,
                     QWidget *owner)
    : QObject(owner), m_state(*links.state), m_plainView(plainView), m_richView(richView),
      m_owner(owner), m_window(new TextToolsWindow(links, owner))
{
}

TextTools::~TextTools() = default;

void TextTools::openWindow()
{
    m_window->open();
}

ScriptConverter &TextTools::converter(Script target)
{
    auto &slot = target == Script::Traditional ? m_toTraditional : m_toSimplified;
    // Loading the tables takes a moment: once a run, and again only after a
    // failure (the data may have been installed since).
    if (!slot || !slot->isReady())
        slot = std::make_unique<ScriptConverter>(target);
    return *slot;
}

bool TextTools::convertViews(Script target)
{
    const ScriptConverter &tables = converter(target);
    if (!tables.isReady())
        return false;
    const std::array<ReadingView *, 2> views{m_plainView, m_richView};
    std::array<QString, 2> texts;
    qint64 total = 0;
    for (size_t i = 0; i < views.size(); ++i) {
        texts[i] = views[i]->text();
        total += texts[i].size();
    }
    std::array<QString, 2> converted;
    {
        WorkProgress progress(m_owner,
                              target == Script::Traditional ? QStringLiteral("正在转换为繁体……")
                                                            : QStringLiteral("正在转换为简体……"),
                              total);
        qint64 done = 0;
        // Each step is cut again at line breaks and converted on every core.
        const qsizetype step = kPieceSize * tables.workers();
        for (size_t i = 0; i < views.size(); ++i) {
            const QStringView text = texts[i];
            converted[i].reserve(text.size());
            for (qsizetype from = 0; from < text.size();) {
                const qsizetype to = ScriptConverter::nextPiece(text, from, step);
                const std::optional<QString> piece = tables.convert(text.mid(from, to - from));
                if (!piece)
                    return false;
                converted[i] += *piece;
                done += to - from;
                from = to;
                if (!progress.advance(done))
                    return false;
            }
        }
    }
    bool any = false;
    for (size_t i = 0; i < views.size(); ++i) {
        if (texts[i].isEmpty())
            continue;
        // The reader stays at the same point of the text: the top line and
        // the caret where they were (in proportion, should the length change).
        const qint64 oldLength = texts[i].size(), newLength = converted[i].size();
        const auto same = [&](qint64 at) {
            return oldLength == newLength ? at : qint64(double(at) * newLength / oldLength);
        };
        const qint64 top = same(views[i]->topPosition());
        const qint64 caret = same(views[i]->caret());
        views[i]->setText(converted[i]);
        views[i]->setCaret(caret);
        views[i]->scrollToTop(top);
        any = true;
    }
    if (any)
        m_state.document.changed = true;
    return true;
}

} // namespace qm
