#include "gui/options/settingsdialog.h"

#include "core/numbers.h"
#include "core/readerstate.h"
#include "core/twips.h"
#include "core/webaddresses.h"
#include "gui/controls/aerobutton.h"
#include "gui/controls/twipsplaces.h"
#include "gui/controls/windowontop.h"
#include "gui/navigation/navigation.h"
#include "gui/options/reminders.h"
#include "platform/browser.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "textview/fonts.h"
#include "textview/readingview.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>

#include <utility>

namespace qm
{

namespace
{

const QString kFrameStyle = QStringLiteral("QGroupBox { border: 1px solid #9ab; margin-top: 0; }");
const QColor kLinkBorder(90, 200, 240);
constexpr int kLinkBorderWidth = 4;
// The icon preview's design size; a larger picture is shown scaled into it.
constexpr int kPreviewTw = 495;

void named(QWidget *w, const char *name, const QString &accessible = {})
{
    w->setObjectName(QString::fromLatin1(name));
    if (!accessible.isEmpty())
        w->setAccessibleName(accessible);
}

// The pictures Qt reads besides icons, for the icon dialog's second filter.
QString imageFilter()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("图片文件 (") + patterns.join(u' ') + u')';
}

} // namespace

LinkFrame::LinkFrame(QWidget *parent) : QWidget(parent)
{
    // Only a picture: the mouse reaches the dialog beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LinkFrame::setFill(const QColor &c)
{
    if (c == m_fill)
        return;
    m_fill = c;
    update();
}

void LinkFrame::setBorder(const QColor &c, int width)
{
    m_border = c;
    m_borderWidth = width;
    update();
}

void LinkFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_border, m_borderWidth, Qt::DotLine);
    p.setPen(pen);
    p.setBrush(m_fill);
    const qreal half = m_borderWidth / 2.0;
    const QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
    const qreal radius = qMin(r.width(), r.height()) / 4;
    p.drawRoundedRect(r, radius, radius);
}

SettingsDialog::SettingsDialog(const SettingsLinks &links, QWidget *owner)
    // A fixed dialog of the main window: above it, out of the task bar, a
    // close box and no minimise or maximise box.
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_links(links)
{
    setObjectName(QStringLiteral("SettingsDialog"));
    setWindowTitle(QStringLiteral("个性化设置"));
    setModal(false);
    build();
    load();
}

void SettingsDialog::place(QWidget *w, int leftTw, int topTw, int widthTw, int heightTw)
{
    if (widthTw < 0) {
        w->adjustSize();
        w->move(twips::toPixels(leftTw), twips::toPixels(topTw));
    } else {
        w->setGeometry(twips::toPixels(leftTw), twips::toPixels(topTw), twips::toPixels(widthTw),
                       twips::toPixels(heightTw));
    }
}

void SettingsDialog::build()
{
    setFont(songti(10.5));
    setFixedSize(twips::toPixels(6135), twips::toPixels(3945));
    setMouseTracking(true);

    auto frame = [this](const char *name, int l, int t, int w, int h) {
        auto *f = new QGroupBox(this);
        named(f, name);
        f->setStyleSheet(kFrameStyle);
        place(f, l, t, w, h);
        return f;
    };
    auto box = [this](QWidget *parent, const char *name, const QString &caption,
                      const QString &tip = {}) {
        auto *b = new QCheckBox(caption, parent);
        named(b, name);
        if (!tip.isEmpty())
            b->setToolTip(tip);
        return b;
    };

    m_pageFrame = frame("pageFrame", 180, 120, 2955, 915);
    m_pageButtonsBox = box(m_pageFrame, "pageButtonsBox", QStringLiteral("显示上下翻页按钮"));
    place(m_pageButtonsBox, 120, 120, 2355, 375);
    m_smartNextBox = box(m_pageFrame, "smartNextBox", QStringLiteral("智能加载下一文件"));
    m_smartNextBox->setFont(songti(9));
    place(m_smartNextBox, 180, 480, 2115, 375);

    m_editFrame = frame("editFrame", 180, 1080, 2955, 1155);
    m_editingBox = box(m_editFrame, "editingBox", QStringLiteral("开启编辑+保存功能"),
                       QStringLiteral("文件若有改动，退出时将提示保存"));
    place(m_editingBox, 120, 120, 2175, 375);
    m_arrowKeysBox = box(m_editFrame, "arrowKeysBox", QStringLiteral("开启→键加载下一文件"),
                         QStringLiteral("← →键加载文件"));
    place(m_arrowKeysBox, 120, 420, 2535, 375);
    m_lockBox = box(m_editFrame, "lockBox", QStringLiteral("禁止修改文字"),
                    QStringLiteral("锁定文字，禁止修改"));
    place(m_lockBox, 120, 780, 2175, 315);

    m_reminderFrame = frame("reminderFrame", 180, 2280, 2955, 795);
    m_reminderBox = box(m_reminderFrame, "reminderBox", QStringLiteral("防眼疲劳提醒"));
    place(m_reminderBox, 120, 300, 1575, 315);
    m_minutesField = new QLineEdit(m_reminderFrame);
    named(m_minutesField, "minutesField", QStringLiteral("分钟"));
    m_minutesField->setAlignment(Qt::AlignCenter);
    m_minutesField->setFont(songti(12, true));
    {
        QPalette p = m_minutesField->palette();
        p.setColor(QPalette::Text, QColor(128, 0, 0));
        m_minutesField->setPalette(p);
    }
    place(m_minutesField, 1800, 255, 585, 360);
    m_minutesField->installEventFilter(this);
    m_minutesLabel = new QLabel(QStringLiteral("分钟"), m_reminderFrame);
    named(m_minutesLabel, "minutesLabel");
    m_minutesLabel->setAttribute(Qt::WA_TranslucentBackground);
    place(m_minutesLabel, 2400, 360);

    m_readModeFrame = frame("readModeFrame", 3240, 120, 2715, 915);
    const QString readTip = QStringLiteral("乱码时，请更改文件读取方式");
    m_readWholeOption = new QRadioButton(QStringLiteral("二进制方式读取文件"), m_readModeFrame);
    named(m_readWholeOption, "readWholeOption");
    m_readWholeOption->setToolTip(readTip);
    place(m_readWholeOption, 180, 180, 2295, 375);
    m_readLinesOption = new QRadioButton(QStringLiteral("顺序方式读取文件"), m_readModeFrame);
    named(m_readLinesOption, "readLinesOption");
    m_readLinesOption->setToolTip(readTip);
    place(m_readLinesOption, 180, 540, 2295, 315);

    m_iconFrame = frame("iconFrame", 3240, 1080, 2715, 1155);
    m_customIconBox = box(m_iconFrame, "customIconBox", QStringLiteral("自定义图标"),
                          QStringLiteral("自定义窗口图标，图标格式ico"));
    place(m_customIconBox, 120, 240, 1395, 375);
    m_customIconBox->installEventFilter(this);
    m_iconPreview = new QLabel(m_iconFrame);
    named(m_iconPreview, "iconPreview", QStringLiteral("自定义图标"));
    place(m_iconPreview, 1620, 240, kPreviewTw, kPreviewTw);
    m_iconPreview->hide();
    m_iconStyleBox = box(m_iconFrame, "iconStyleBox", QStringLiteral("使用透明图标"),
                         QStringLiteral("程序重启后有效"));
    place(m_iconStyleBox, 120, 720, 1575, 255);
    m_iconStyleBox->installEventFilter(this);

    m_okButton = new AeroButton(QStringLiteral("确 定"), this);
    named(m_okButton, "settingsOkButton", QStringLiteral("确 定"));
    m_quitButton = new AeroButton(QStringLiteral("退 出"), this);
    named(m_quitButton, "settingsQuitButton", QStringLiteral("退 出"));
    for (AeroButton *b : {m_okButton, m_quitButton}) {
        b->setFont(songti(14.25));
        b->setForeColor(Qt::black);
        b->setAutoDefault(false);
    }
    place(m_okButton, 3360, 2400, 1095, 615);
    place(m_quitButton, 4680, 2400, 1095, 615);

    m_linkFrame = new LinkFrame(this);
    named(m_linkFrame, "linkFrame");
    place(m_linkFrame, 720, 3180, 4395, 645);
    m_linkFrame->setBorder(kLinkBorder, kLinkBorderWidth);
    m_homepageLink = new QLabel(QStringLiteral("→访问作者主页！进行留言。"), this);
    named(m_homepageLink, "homepageLink", QStringLiteral("→访问作者主页！进行留言。"));
    m_homepageLink->setFont(songti(14.25, true));
    m_homepageLink->setStyleSheet(QStringLiteral("color: rgb(0,0,255); background: transparent;"));
    m_homepageLink->setCursor(Qt::PointingHandCursor);
    m_homepageLink->setMouseTracking(true);
    m_homepageLink->installEventFilter(this);
    place(m_homepageLink, 1140, 3360);
    m_homepageLink->raise();

    // The keyboard starts at the first box.
    QWidget *previous = nullptr;
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_pageButtonsBox, m_smartNextBox, m_editingBox, m_arrowKeysBox, m_lockBox,
             m_reminderBox, m_minutesField, m_readWholeOption, m_readLinesOption, m_customIconBox,
             m_iconStyleBox, m_okButton, m_quitButton}) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }

    connect(m_pageButtonsBox, &QCheckBox::clicked, this, &SettingsDialog::pageButtonsClicked);
    connect(m_smartNextBox, &QCheckBox::clicked, this, &SettingsDialog::smartNextClicked);
    connect(m_editingBox, &QCheckBox::clicked, this, &SettingsDialog::editingClicked);
    connect(m_lockBox, &QCheckBox::clicked, this, &SettingsDialog::lockClicked);
    connect(m_arrowKeysBox, &QCheckBox::clicked, this, &SettingsDialog::arrowKeysClicked);
    connect(m_reminderBox, &QCheckBox::clicked, this, &SettingsDialog::reminderClicked);
    connect(m_readWholeOption, &QRadioButton::clicked, this,
            [this] { m_links.state->readWhole = true; });
    connect(m_readLinesOption, &QRadioButton::clicked, this,
            [this] { m_links.state->readWhole = false; });
    // A toggle by the left button or the keyboard; the other buttons'
    // releases come through the event filter.
    connect(m_customIconBox, &QCheckBox::clicked, this, &SettingsDialog::customIconReleased);
    connect(m_iconStyleBox, &QCheckBox::clicked, this, &SettingsDialog::iconStyleReleased);
    connect(m_okButton, &QPushButton::clicked, this, &SettingsDialog::accept);
    connect(m_quitButton, &QPushButton::clicked, this, &SettingsDialog::quit);
}

void SettingsDialog::load()
{
    if (m_links.windowIcon)
        setWindowIcon(m_links.windowIcon());
    const qint16 rest = m_links.state->restMinutes;
    m_minutesField->setText(QString::number(rest));
    m_reminderBox->setChecked(rest != 0);
    m_minutesField->setEnabled(rest != 0);
    m_iconStyleBox->setChecked(false);
    m_customIconBox->setChecked(false);
    m_iconPreview->clear();
    m_iconPreview->hide();
    applyColours();
    m_loaded = true;
}

void SettingsDialog::applyColours()
{
    if (m_links.formBack) {
        const QColor back = m_links.formBack();
        for (QWidget *w : std::initializer_list<QWidget *>{
                 this, m_pageFrame, m_editFrame, m_reminderFrame, m_readModeFrame, m_iconFrame,
                 m_pageButtonsBox, m_smartNextBox, m_editingBox, m_arrowKeysBox, m_lockBox,
                 m_reminderBox, m_customIconBox, m_iconStyleBox, m_readWholeOption,
                 m_readLinesOption})
            paintBack(w, back);
        m_linkFrame->setFill(back);
    }
    m_linkFrame->setBorder(kLinkBorder, kLinkBorderWidth);
    if (m_links.buttonBack) {
        m_okButton->setBackColor(m_links.buttonBack());
        m_quitButton->setBackColor(m_okButton->backColour());
    }
}

void SettingsDialog::showSettings()
{
    if (m_links.windowIcon)
        setWindowIcon(m_links.windowIcon());
    if (!m_loaded)
        load();
    // Above every window while the reader was started so.
    keepOnTop(this, m_links.state->alwaysOnTop);
    if (isHidden() && parentWidget()) {
        const QRect owner = parentWidget()->frameGeometry();
        move(owner.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    activateWindow();
    fill();
    // A dialog given the focus hands it to the first box.
    if (!focusWidget() || !isAncestorOf(focusWidget()) || !focusWidget()->isEnabled())
        m_pageButtonsBox->setFocus(Qt::OtherFocusReason);
}

void SettingsDialog::fill()
{
    const ReaderState &state = *m_links.state;
    // A box that changes here acts as a click would; each takes the value of
    // what it acts on, so nothing else changes.
    auto set = [](QAbstractButton *b, bool on, auto &&behaviour) {
        if (b->isChecked() == on)
            return;
        b->setChecked(on);
        behaviour();
    };

    const bool reminder = state.restMinutes != 0;
    m_minutesField->setEnabled(reminder);
    m_minutesField->setText(reminder ? QString::number(state.restMinutes) : QStringLiteral("30"));
    set(m_reminderBox, reminder, [this] { reminderClicked(); });

    Navigation *nav = m_links.navigation;
    const bool pageButtons = !nav->nextPageButton()->isHidden();
    set(m_pageButtonsBox, pageButtons, [this] { pageButtonsClicked(); });
    nav->setPageButtonsMark(pageButtons ? PageButtonsMark::Shown : PageButtonsMark::Hidden);
    m_smartNextBox->setEnabled(pageButtons);
    set(m_smartNextBox, state.nextPageOpensNextFile, [this] { smartNextClicked(); });

    set(m_lockBox, m_links.plainView->isLocked(), [this] { lockClicked(); });
    const bool editing = m_links.saveAction->isVisible();
    set(m_editingBox, editing, [this] { editingClicked(); });
    m_lockBox->setEnabled(!editing);
    m_arrowKeysBox->setEnabled(!editing);

    const bool icon = !state.iconFile.isEmpty() && pathExists(state.iconFile);
    m_customIconBox->setChecked(icon);
    if (icon) {
        showIcon(QIcon(state.iconFile));
        m_iconPreview->show();
    } else {
        m_iconPreview->hide();
    }

    set(m_arrowKeysBox, state.arrowsOpenFiles, [this] { arrowKeysClicked(); });
    if (state.readWhole)
        m_readWholeOption->setChecked(true);
    else
        m_readLinesOption->setChecked(true);
    m_iconStyleBox->setChecked(state.customIcon);
}

void SettingsDialog::pageButtonsClicked()
{
    const bool on = m_pageButtonsBox->isChecked();
    m_links.navigation->showPageButtons(on);
    m_links.navigation->setPageButtonsMark(on ? PageButtonsMark::Shown : PageButtonsMark::Hidden);
    m_smartNextBox->setEnabled(on);
}

void SettingsDialog::smartNextClicked()
{
    m_links.state->nextPageOpensNextFile = m_smartNextBox->isChecked();
}

void SettingsDialog::editingClicked()
{
    const bool on = m_editingBox->isChecked();
    m_lockBox->setEnabled(!on);
    m_arrowKeysBox->setEnabled(!on);
    m_links.saveAction->setVisible(on);
    const bool locked = on ? false : m_lockBox->isChecked();
    m_links.plainView->setLocked(locked);
    m_links.richView->setLocked(locked);
    m_links.editMenuAction->setVisible(m_links.saveAction->isVisible());
}

void SettingsDialog::lockClicked()
{
    const bool locked = m_lockBox->isChecked();
    m_links.plainView->setLocked(locked);
    m_links.richView->setLocked(locked);
}

void SettingsDialog::arrowKeysClicked()
{
    m_links.state->arrowsOpenFiles = m_arrowKeysBox->isChecked();
}

void SettingsDialog::reminderClicked()
{
    if (m_reminderBox->isChecked()) {
        m_minutesField->setEnabled(true);
        m_minutesField->setFocus(Qt::OtherFocusReason);
        m_minutesField->selectAll();
        return;
    }
    m_minutesField->setEnabled(false);
    m_links.state->restMinutes = 0;
    m_links.reminders->setMinutesLeft(0);
}

void SettingsDialog::minutesLeft()
{
    ReaderState &state = *m_links.state;
    if (m_reminderBox->isChecked()) {
        // A number beyond what the interval holds leaves it as it was.
        if (const auto minutes = roundToInt16(leadingNumber(trimBlanks(m_minutesField->text()))))
            state.restMinutes = *minutes;
    } else {
        state.restMinutes = 0;
    }
    m_links.reminders->setMinutesLeft(state.restMinutes);
}

void SettingsDialog::accept()
{
    ReaderState &state = *m_links.state;
    if (m_reminderBox->isChecked()) {
        if (leadingNumber(trimBlanks(m_minutesField->text())) < 0) {
            MessageRequest m;
            m.text = QStringLiteral("时间设定不可以小于0");
            m.title = QStringLiteral("提醒");
            m.systemModal = true;
            m_links.dialogs->message(this, m);
            return;
        }
        m_links.reminders->setReminderRunning(true);
        minutesLeft();
    } else {
        m_links.reminders->setReminderRunning(false);
        state.restMinutes = 0;
    }
    state.readWhole = m_readWholeOption->isChecked();
    state.customIcon = m_iconStyleBox->isChecked();
    hide();
    if (m_links.focusMainWindow)
        m_links.focusMainWindow();
}

void SettingsDialog::quit()
{
    close();
    if (m_links.focusMainWindow)
        m_links.focusMainWindow();
}

void SettingsDialog::reject()
{
    QDialog::reject();
    // The next opening starts from the state, dropping what only the
    // dialog held (the icon style until "确 定").
    m_loaded = false;
}

void SettingsDialog::unloadAtShutdown()
{
    hide();
    m_loaded = false;
}

void SettingsDialog::dropCustomIcon()
{
    m_links.state->iconFile.clear();
    m_iconPreview->hide();
    const QIcon icon = m_links.startupIcon ? m_links.startupIcon() : QIcon();
    if (m_links.setWindowIcons)
        m_links.setWindowIcons(icon);
    setWindowIcon(m_links.windowIcon ? m_links.windowIcon() : icon);
}

void SettingsDialog::showIcon(const QIcon &icon)
{
    const int side = twips::toPixels(kPreviewTw);
    const QList<QSize> sizes = icon.availableSizes();
    QSize size = sizes.isEmpty() ? QSize(side, side) : sizes.constLast();
    size = size.boundedTo(QSize(side, side));
    m_iconPreview->setPixmap(icon.pixmap(size));
    m_iconPreview->resize(size);
}

void SettingsDialog::customIconReleased()
{
    if (!m_customIconBox->isChecked()) {
        dropCustomIcon();
        return;
    }
    FileDialogRequest request;
    request.title = QStringLiteral("打开文件");
    request.filterName = QStringLiteral("图标文件(*.ico)");
    request.pattern = QStringLiteral("*.ico");
    request.moreFilters = {imageFilter()};
    request.initialFolder = programFolder();
    const QString chosen = m_links.dialogs->openFile(this, request);
    if (chosen.isEmpty()) {
        m_customIconBox->setChecked(false);
        dropCustomIcon();
        return;
    }
    // A copy in the program folder, where the settings find it by its name;
    // a file of that name already there is kept (it may be one of the
    // program's own).
    const QString name = trimBlanks(chosen.mid(chosen.lastIndexOf(u'/') + 1));
    const QString kept = programFolder() + name;
    QFile::copy(chosen, kept);
    m_links.state->iconFile = kept;
    // A file that is no picture leaves the icons as they were.
    if (const QIcon icon(kept); !icon.pixmap(16).isNull()) {
        showIcon(icon);
        if (m_links.setWindowIcons)
            m_links.setWindowIcons(icon);
        setWindowIcon(icon);
    }
    m_iconPreview->show();
    activateWindow();
}

void SettingsDialog::iconStyleReleased()
{
    MessageRequest m;
    m.text = QStringLiteral("软件下次启动生效！");
    m.title = QStringLiteral("敬告！");
    m.icon = MsgIcon::Warning;
    m.systemModal = true;
    m_links.dialogs->message(this, m);
}

void SettingsDialog::mouseMoveEvent(QMouseEvent *event)
{
    const QRect r = m_linkFrame->geometry();
    const QPoint p = event->position().toPoint();
    const bool inside =
        p.x() > r.left() && p.x() < r.right() + 1 && p.y() > r.top() && p.y() < r.bottom() + 1;
    const QColor back = palette().color(QPalette::Window);
    if (inside && m_linkFrame->fill() == back) {
        m_linkFrame->setFill(linkHoverFill());
        m_linkFrame->setBorder(kLinkBorder, 2);
    } else if (!inside && m_linkFrame->fill() != back) {
        m_linkFrame->setFill(back);
        m_linkFrame->setBorder(kLinkBorder, kLinkBorderWidth);
    }
    QDialog::mouseMoveEvent(event);
}

bool SettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_minutesField && type == QEvent::FocusOut) {
        minutesLeft();
    } else if (watched == m_homepageLink &&
               (type == QEvent::MouseMove || type == QEvent::MouseButtonPress ||
                type == QEvent::MouseButtonRelease)) {
        // Only mouse events are looked at as such: the link sees polish,
        // paint and others too.
        auto *mouse = static_cast<QMouseEvent *>(event);
        switch (type) {
        case QEvent::MouseMove:
            if (mouse->buttons() != Qt::LeftButton)
                m_linkFrame->setFill(linkHoverFill());
            break;
        case QEvent::MouseButtonPress:
            m_linkPressed = true;
            m_linkFrame->setFill(linkPressedFill());
            break;
        case QEvent::MouseButtonRelease:
            m_linkFrame->setFill(linkHoverFill());
            if (std::exchange(m_linkPressed, false) &&
                m_homepageLink->rect().contains(mouse->position().toPoint()) && m_links.browser)
                m_links.browser->openUrl(QUrl(homepageAddress()));
            break;
        default:
            break;
        }
    } else if ((watched == m_customIconBox || watched == m_iconStyleBox) &&
               type == QEvent::MouseButtonRelease) {
        // The left button toggles the box and comes through its click; any
        // other button released over it repeats what its state stands for.
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *box = static_cast<QWidget *>(watched);
        if (mouse->button() != Qt::LeftButton &&
            box->rect().contains(mouse->position().toPoint())) {
            if (watched == m_customIconBox)
                customIconReleased();
            else
                iconStyleReleased();
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qm
