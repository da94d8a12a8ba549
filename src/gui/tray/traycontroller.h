#pragma once
// The tray icon and its menu, hiding the main window into the tray on
// minimise, and the way back ("打开") and out ("退出"). While the window is
// hidden, the rich view's content is set aside and the tray is watched: the
// window comes back should the tray go away.

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <memory>
#include <optional>

class QAction;
class QMainWindow;
class QMenu;
class QSystemTrayIcon;
class QTimer;

namespace qm
{

class Dialogs;
class ReadingView;
class TrayHost;
struct ReaderState;
struct ViewStash;

class TrayController final : public QObject
{
    Q_OBJECT
public:
    TrayController(QMainWindow *window, TrayHost &host, Dialogs &dialogs, ReaderState &state,
                   ReadingView *plainView, ReadingView *richView);
    ~TrayController() override;

    QMenu *menu() const { return m_menu; }
    // The icon comes up with the window's icon (once).
    void showIcon();
    // A tray holds the icon now, so the window can go there.
    bool trayAvailable() const;
    // The rich view's text while the window is hidden in the tray.
    QString stashedRichViewText() const;

public slots:
    void minimizeToTray();
    void restoreFromTray();
    // While the window is hidden in the tray: brings it back should the
    // tray have gone away.
    void checkTrayStillThere();
    // Into the tray as minimising does; without a tray an ordinary minimised
    // window, never out of reach. A window already out of sight stays so.
    void minimiseWindow();
    // Out of sight at once: hidden with a tray, minimised without one.
    void hideWindow();
    // The rich view's content comes back from its stash, formatting and
    // caret included.
    void putBackRichText();
    // A reading place decided while the rich view is set aside: its caret
    // moves there (within its text) and is the recorded one.
    void moveStashedCaret(qint64 caret);
    // "退出" of the tray menu: asks first, with the window out of sight.
    void exitChosen();
    // Shutdown: the icon goes, the watch ends.
    void answerShutdown();

signals:
    // The window is back on screen; the keyboard belongs in the view.
    void restored();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMainWindow *m_window;
    TrayHost &host;
    Dialogs &dialogs;
    ReaderState &state;
    ReadingView *m_plainView;
    ReadingView *m_richView;
    QMenu *m_menu;
    QAction *m_openAction;
    QAction *m_exitAction;
    QSystemTrayIcon *m_icon = nullptr;
    QTimer *m_watch;
    // Since the window last came back from the tray: a window manager may
    // still report the old minimise for a moment after that.
    QElapsedTimer m_sinceRestore;
    std::unique_ptr<ViewStash> m_stash;
    // Where the window stood when it last left the screen, so it comes back
    // there rather than where the window manager would place a new window.
    std::optional<QRect> m_placeBeforeHide;
    bool m_shutDown = false;
};

} // namespace qm
