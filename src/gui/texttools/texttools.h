#pragma once
// The text tools of the main window: the text-management window and the
// simplified/traditional conversion of the two reading views.

#include "platform/scriptconverter.h"

#include <QObject>
#include <memory>

class QWidget;

namespace qm
{

class ReadingView;
class TextToolsWindow;
struct ReaderState;
struct TextToolsLinks;

class TextTools : public QObject
{
    Q_OBJECT
public:
    // `views`: the plain view, then the rich view; `owner`: the main window.
    TextTools(const TextToolsLinks &links, ReadingView *plainView, ReadingView *richView,
              QWidget *owner);
    ~TextTools() override;

    TextToolsWindow *window() const { return m_window; }

    // "文本管理(&A)..." and the side bar's "文件管理".
    void openWindow();
    // "中文简体转繁体" / "中文繁体转简体": the plain view, then the rich
    // view, whichever shows the document, locked or not. The caret goes to
    // the start and the document counts as changed. A conversion that fails
    // or is cancelled leaves both texts as they were. False then.
    bool convertViews(Script target);

private:
    ScriptConverter &converter(Script target);

    ReaderState &m_state;
    ReadingView *m_plainView;
    ReadingView *m_richView;
    QWidget *m_owner;
    TextToolsWindow *m_window;
    std::unique_ptr<ScriptConverter> m_toTraditional, m_toSimplified;
};

} // namespace qm
