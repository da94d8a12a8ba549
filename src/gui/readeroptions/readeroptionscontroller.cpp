#include "gui/readeroptions/readeroptionscontroller.h"

#include "core/profilefile.h"
#include "gui/readeroptions/autoturn.h"
#include "gui/readeroptions/readeroptionswindow.h"
#include "gui/stealth/floatingbar.h"
#include "platform/dialogs.h"

#include <QKeySequence>
#include <QMessageBox>
#include <QWidget>

namespace qm
{

namespace
{
const QString kKeyInUse = QStringLiteral("老板键 %1 已被其他程序占用,本程序无法使用它。"
                                         "请在“工具 → 阅读选项”中换一个键。");
} // namespace

ReaderOptionsController::ReaderOptionsController(const ReaderOptionsParts &parts_,
                                                 std::unique_ptr<GlobalHotkey> hotkey,
                                                 QObject *parent)
    : QObject(parent), parts(parts_)
{
    setObjectName(QStringLiteral("readerOptions"));
    useHotkey(std::move(hotkey));
}

ReaderOptionsController::~ReaderOptionsController() = default;

void ReaderOptionsController::useHotkey(std::unique_ptr<GlobalHotkey> hotkey)
{
    if (m_hotkey)
        m_hotkey->release();
    m_hotkey = std::move(hotkey);
    connect(m_hotkey.get(), &GlobalHotkey::pressed, this, &ReaderOptionsController::bossKeyPressed);
    takeKey();
}

void ReaderOptionsController::load(const QString &path)
{
    m_path = path;
    m_options = readReaderOptions(ProfileFile(path));
    parts.autoTurn->setSeconds(m_options.autoTurnSeconds);
    parts.autoTurn->setSmooth(m_options.autoTurnSmooth);
    takeKey();
    if (m_grab == GlobalHotkey::Grab::InUse)
        showKeyInUse();
}

void ReaderOptionsController::showKeyInUse()
{
    // Not modal: the reader goes on at once, without the key (another reader
    // started from another folder holds it, say).
    if (!m_keyInUseBox) {
        m_keyInUseBox = new QMessageBox(QMessageBox::Warning, QStringLiteral("提醒"), QString(),
                                        QMessageBox::Ok, parts.window);
        m_keyInUseBox->setObjectName(QStringLiteral("bossKeyInUseNotice"));
        m_keyInUseBox->setWindowModality(Qt::NonModal);
    }
    m_keyInUseBox->setText(kKeyInUse.arg(m_options.bossKey));
    m_keyInUseBox->show();
}

void ReaderOptionsController::takeKey()
{
    m_grab = m_hotkey->grab(QKeySequence(m_options.bossKey, QKeySequence::PortableText));
}

void ReaderOptionsController::showWindow()
{
    if (!m_optionsWindow) {
        m_optionsWindow = new ReaderOptionsWindow(parts.window);
        connect(m_optionsWindow, &ReaderOptionsWindow::chosenOptions, this,
                &ReaderOptionsController::optionsChosen);
    }
    m_optionsWindow->showOptions(m_options);
    m_optionsWindow->setKeyNote(QString());
    m_optionsWindow->setKeyUnavailable(!m_hotkey->available());
    if (m_grab == GlobalHotkey::Grab::InUse)
        m_optionsWindow->setKeyNote(kKeyInUse.arg(m_options.bossKey));
    m_optionsWindow->show();
    m_optionsWindow->raise();
    m_optionsWindow->activateWindow();
}

void ReaderOptionsController::optionsChosen(const ReaderOptions &chosen)
{
    const QString keyBefore = m_options.bossKey;
    m_options = chosen;
    if (m_hotkey->available()) {
        takeKey();
        if (m_grab == GlobalHotkey::Grab::InUse || m_grab == GlobalHotkey::Grab::Invalid) {
            m_optionsWindow->setKeyNote(
                m_grab == GlobalHotkey::Grab::InUse
                    ? kKeyInUse.arg(chosen.bossKey)
                    : QStringLiteral("%1 不能用作老板键,请换一个。").arg(chosen.bossKey));
            // The key held before stays in force until one that works is chosen.
            m_options.bossKey = keyBefore;
            takeKey();
            return;
        }
    }
    parts.autoTurn->setSeconds(m_options.autoTurnSeconds);
    parts.autoTurn->setSmooth(m_options.autoTurnSmooth);
    if (!m_path.isEmpty()) {
        ProfileFile file(m_path);
        writeReaderOptions(file, m_options);
        if (!file.save() && parts.dialogs)
            parts.dialogs->message(m_optionsWindow,
                                   notice(QStringLiteral("无法保存设置到 %1。").arg(m_path)));
    }
    m_optionsWindow->accept();
}

void ReaderOptionsController::bossKeyPressed()
{
    const bool outOfSight = !parts.window->isVisible() || parts.window->isMinimized();
    if (outOfSight) {
        parts.restore();
        if (m_feedPaused && parts.feed)
            parts.feed->setFeedRunning(true);
        m_feedPaused = false;
        return;
    }
    if (parts.feed && parts.feed->feedRunning()) {
        parts.feed->setFeedRunning(false);
        m_feedPaused = true;
    }
    parts.hide();
}

void ReaderOptionsController::answerShutdown()
{
    m_hotkey->release();
}

} // namespace qm
