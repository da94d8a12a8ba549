#pragma once
// The menus' links out of the reader: 工具 → 找小说 opens search and novel
// sites in the browser, 帮助 → 内容 opens the help text read.txt in the
// reader, 帮助 → 访问主页-留言 opens the program's homepage.

#include <QObject>

class QWidget;

namespace qm
{

class Browser;
class Dialogs;
class DocumentLoader;
struct ReaderState;

class WebCommands : public QObject
{
    Q_OBJECT
public:
    WebCommands(Browser &browser, Dialogs &dialogs, DocumentLoader &loader, ReaderState &state,
                QWidget *owner, QObject *parent = nullptr);

    void setBrowser(Browser &browser);

    // The site of row `index` of the web table (0 to 6).
    void openSite(int index);
    void openHomepage();
    // Opens read.txt (program folder, beside the program, installed data
    // folder) like any document; without one, nothing happens. True when
    // the help is on screen.
    bool openHelp();

signals:
    // The help text is on screen; the keyboard may go to it.
    void helpShown();

private:
    void openAddress(const QString &address);

    Browser *m_browser;
    Dialogs &m_dialogs;
    DocumentLoader &m_loader;
    ReaderState &m_state;
    QWidget *m_owner;
};

} // namespace qm
