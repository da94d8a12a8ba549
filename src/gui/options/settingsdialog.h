#pragma once
// The settings dialog "个性化设置": page buttons and smart loading, editing,
// the lock, the arrow keys, the eye-rest reminder, the read mode, a custom
// window icon and the icon style, and a link to the maker's homepage.
// Modeless and owned by the main window. Most boxes act the moment they
// change; "确 定" applies the reminder, the read mode and the icon style and
// hides the dialog; "退 出" and the close box close it, and the next opening
// loads it afresh. The dialog writes no file: the settings saved at
// shutdown take what it changed.

#include <QColor>
#include <QDialog>
#include <QIcon>
#include <QWidget>
#include <functional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace qm
{

class AeroButton;
class Browser;
class Dialogs;
class Navigation;
class ReadingView;
class Reminders;
struct ReaderState;

// What the dialog reads and changes in the main window.
struct SettingsLinks {
    ReaderState *state = nullptr;
    Dialogs *dialogs = nullptr;
    Browser *browser = nullptr;
    Navigation *navigation = nullptr; // the page buttons
    QAction *saveAction = nullptr;    // shown while editing is on
    QAction *editMenuAction = nullptr;
    ReadingView *plainView = nullptr;
    ReadingView *richView = nullptr;
    Reminders *reminders = nullptr;
    // Taken each time the dialog loads: the main window's back and its
    // next-page button's face.
    std::function<QColor()> formBack;
    std::function<QColor()> buttonBack;
    // The main window's icon now, and the icon it had from start-up (the
    // custom one when start-up loaded it, else the built-in one).
    std::function<QIcon()> windowIcon;
    std::function<QIcon()> startupIcon;
    // Gives the main window and the text-management window this icon.
    std::function<void(const QIcon &)> setWindowIcons;
    std::function<void()> focusMainWindow;
};

// The rounded, dotted frame around the homepage link, whose fill follows
// the mouse.
class LinkFrame final : public QWidget
{
    Q_OBJECT
public:
    explicit LinkFrame(QWidget *parent);
    QColor fill() const { return m_fill; }
    int borderWidth() const { return m_borderWidth; }
    void setFill(const QColor &c);
    void setBorder(const QColor &c, int width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_border;
    int m_borderWidth = 1;
};

class SettingsDialog final : public QDialog
{
    Q_OBJECT
public:
    // Tests hand in their own browser.
    void setBrowser(Browser &browser) { m_links.browser = &browser; }
    SettingsDialog(const SettingsLinks &links, QWidget *owner);

    // "设置(&O)...": shows the dialog filled from the state now, loading it
    // first when it was closed.
    void showSettings();
    // The program ends.
    void unloadAtShutdown();

    // The colours of the link's frame.
    static QColor linkHoverFill() { return QColor(179, 240, 240); }
    static QColor linkPressedFill() { return QColor(129, 240, 240); }

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void load();
    void fill();
    void applyColours();
    void place(QWidget *w, int leftTw, int topTw, int widthTw = -1, int heightTw = -1);

    // The immediate behaviours.
    void pageButtonsClicked();
    void smartNextClicked();
    void editingClicked();
    void lockClicked();
    void arrowKeysClicked();
    void reminderClicked();
    void minutesLeft();
    void customIconReleased();
    void iconStyleReleased();
    // "确 定" and "退 出".
    void accept() override;
    void quit();
    // Escape and the close box close the dialog as "退 出" does.
    void reject() override;

    void dropCustomIcon();
    void showIcon(const QIcon &icon);

    SettingsLinks m_links;
    bool m_loaded = false;

    QGroupBox *m_pageFrame, *m_editFrame, *m_reminderFrame, *m_readModeFrame, *m_iconFrame;
    QCheckBox *m_pageButtonsBox, *m_smartNextBox;
    QCheckBox *m_editingBox, *m_arrowKeysBox, *m_lockBox;
    QCheckBox *m_reminderBox;
    QLineEdit *m_minutesField;
    QLabel *m_minutesLabel;
    QRadioButton *m_readWholeOption, *m_readLinesOption;
    QCheckBox *m_customIconBox, *m_iconStyleBox;
    QLabel *m_iconPreview;
    AeroButton *m_okButton, *m_quitButton;
    LinkFrame *m_linkFrame;
    QLabel *m_homepageLink;
    bool m_linkPressed = false;
};

} // namespace qm
