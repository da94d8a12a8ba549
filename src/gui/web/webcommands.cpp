#include "gui/web/webcommands.h"

#include "core/filepaths.h"
#include "core/readerstate.h"
#include "core/webaddresses.h"
#include "gui/mainwindow/documentloader.h"
#include "platform/browser.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "textview/readingview.h"

#include <QUrl>

namespace qm
{

WebCommands::WebCommands(Browser &browser, Dialogs &dialogs, DocumentLoader &loader,
                         ReaderState &state, QWidget *owner, QObject *parent)
    : QObject(parent), m_browser(&browser), m_dialogs(dialogs), m_loader(loader), m_state(state),
      m_owner(owner)
{
}

void WebCommands::setBrowser(Browser &browser)
{
    m_browser = &browser;
}

void WebCommands::openSite(int index)
{
    const auto &sites = novelSites();
    if (index < 0 || index >= int(sites.size()))
        return;
    openAddress(sites[std::size_t(index)].address);
}

void WebCommands::openHomepage()
{
    openAddress(homepageAddress());
}

void WebCommands::openAddress(const QString &address)
{
    if (m_browser->openUrl(QUrl(address, QUrl::StrictMode)))
        return;
    // A click that does nothing at all leaves the reader guessing.
    m_dialogs.message(m_owner,
                      notice(QStringLiteral("无法打开浏览器，请手动访问：\r\n") + address));
}

bool WebCommands::openHelp()
{
    const QString path = helpTextPath();
    if (!pathExists(path))
        return false;
    m_state.recordedCaret = m_loader.visibleView()->readingPlace();
    if (m_loader.openDocument(path) != DocumentLoader::Opened::Shown)
        return false;
    emit helpShown();
    return true;
}

} // namespace qm
