#include "platform/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPointer>

#include <cstdio>
#include <vector>

namespace qm
{

namespace
{

// Our answers and the buttons that give them, in one table, so that the
// buttons put on a box and the answer read back from it cannot disagree.
struct ButtonAnswer {
    MsgResult result;
    QMessageBox::StandardButton button;
};
constexpr ButtonAnswer kButtons[] = {
    {MsgResult::Ok, QMessageBox::Ok},
    {MsgResult::Yes, QMessageBox::Yes},
    {MsgResult::No, QMessageBox::No},
    {MsgResult::Cancel, QMessageBox::Cancel},
};

QMessageBox::StandardButton toStandard(MsgResult r)
{
    for (const ButtonAnswer &b : kButtons)
        if (b.result == r)
            return b.button;
    return QMessageBox::NoButton;
}

std::optional<MsgResult> fromStandard(QMessageBox::StandardButton button)
{
    for (const ButtonAnswer &b : kButtons)
        if (b.button == button)
            return b.result;
    return std::nullopt;
}

std::vector<MsgResult> answersOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return {MsgResult::Ok};
    case MsgButtons::YesNo:
        return {MsgResult::Yes, MsgResult::No};
    case MsgButtons::YesNoCancel:
        return {MsgResult::Yes, MsgResult::No, MsgResult::Cancel};
    case MsgButtons::OkCancel:
        return {MsgResult::Ok, MsgResult::Cancel};
    }
    return {MsgResult::Ok};
}

// What a box closed without a button (Escape where no button is the escape
// button, the window manager's close) answers: the choice that does nothing.
MsgResult closedAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgResult::Ok;
    case MsgButtons::YesNo:
        return MsgResult::No;
    case MsgButtons::YesNoCancel:
    case MsgButtons::OkCancel:
        return MsgResult::Cancel;
    }
    return MsgResult::Cancel;
}

bool g_askingStopped = false;

// A text on one line of standard error: its line breaks become blanks.
QByteArray oneLine(const QString &text)
{
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar &c : line)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return line.simplified().toLocal8Bit();
}

} // namespace

void stopAskingAnyone()
{
    g_askingStopped = true;
    // Innermost first: a menu, then the modal windows from the top. Each
    // close ends the event loop its caller waits in once control returns
    // there. The bound guards against a window that will not go.
    for (int guard = 0; guard < 64; ++guard) {
        QWidget *w = QApplication::activePopupWidget();
        if (!w)
            w = QApplication::activeModalWidget();
        if (!w)
            break;
        if (auto *dialog = qobject_cast<QDialog *>(w))
            dialog->reject();
        else
            w->close();
        if (w->isVisible())
            w->hide();
    }
}

MessageRequest notice(const QString &text, const QString &title)
{
    MessageRequest r;
    r.text = text;
    r.title = title;
    r.icon = MsgIcon::Warning;
    r.systemModal = true;
    return r;
}

MessageRequest question(const QString &text, MsgButtons buttons,
                        std::optional<MsgResult> defaultButton)
{
    MessageRequest r = notice(text, QStringLiteral("Quillmere"));
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    return r;
}

namespace
{
// When a dialog closes, the window it belongs to asks for the keyboard
// back: some window managers leave the focus nowhere (or elsewhere), and
// the reader's next key would then be lost.
class KeyboardBackToOwner
{
public:
    explicit KeyboardBackToOwner(QWidget *owner) : m_window(owner ? owner->window() : nullptr) {}
    ~KeyboardBackToOwner()
    {
        if (m_window && m_window->isVisible() && !m_window->isMinimized())
            m_window->activateWindow();
    }
    KeyboardBackToOwner(const KeyboardBackToOwner &) = delete;
    KeyboardBackToOwner &operator=(const KeyboardBackToOwner &) = delete;

private:
    QPointer<QWidget> m_window;
};
} // namespace

MsgResult QtDialogs::message(QWidget *owner, const MessageRequest &request)
{
    if (g_askingStopped) {
        std::fprintf(stderr, "quillmere: %s: %s\n", oneLine(request.title).constData(),
                     oneLine(request.text).constData());
        return closedAnswer(request.buttons);
    }
    const KeyboardBackToOwner back(owner);
    QMessageBox box(owner);
    box.setText(request.text);
    box.setWindowTitle(request.title);
    switch (request.icon) {
    case MsgIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    QMessageBox::StandardButtons buttons;
    for (MsgResult r : answersOf(request.buttons))
        buttons |= toStandard(r);
    box.setStandardButtons(buttons);
    if (request.defaultButton)
        box.setDefaultButton(toStandard(*request.defaultButton));
    if (request.systemModal) {
        box.setWindowModality(Qt::ApplicationModal);
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    box.exec();
    // The button pressed, not exec()'s code: that is the button's own value
    // only for some of them.
    if (QAbstractButton *pressed = box.clickedButton())
        if (const auto r = fromStandard(box.standardButton(pressed)))
            return *r;
    return closedAnswer(request.buttons);
}

static QString filterOf(const FileDialogRequest &request)
{
    if (request.filterName.isEmpty())
        return {};
    // Qt reads the pattern from the parentheses; keep the caption as given
    // and make sure the pattern is there.
    QString filter = request.filterName;
    if (!filter.contains(u'('))
        filter += QStringLiteral(" (") + request.pattern + u')';
    for (const QString &more : request.moreFilters)
        filter += QStringLiteral(";;") + more;
    return filter;
}

QString QtDialogs::openFile(QWidget *owner, const FileDialogRequest &request)
{
    if (g_askingStopped)
        return {};
    const KeyboardBackToOwner back(owner);
    return QFileDialog::getOpenFileName(owner, request.title, request.initialFolder,
                                        filterOf(request));
}

QString QtDialogs::saveFile(QWidget *owner, const FileDialogRequest &request)
{
    if (g_askingStopped)
        return {};
    const KeyboardBackToOwner back(owner);
    QString start = request.initialFolder;
    if (!request.initialName.isEmpty())
        start = start.isEmpty() ? request.initialName : start + request.initialName;
    // Overwrite is confirmed by the caller's own rules, not by the dialog.
    return QFileDialog::getSaveFileName(owner, request.title, start, filterOf(request), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

std::optional<QFont> QtDialogs::chooseFont(QWidget *owner, const QFont &initial)
{
    if (g_askingStopped)
        return std::nullopt;
    const KeyboardBackToOwner back(owner);
    bool ok = false;
    QFont f = QFontDialog::getFont(&ok, initial, owner);
    if (!ok)
        return std::nullopt;
    return f;
}

std::optional<QColor> QtDialogs::chooseColor(QWidget *owner, const QColor &initial)
{
    if (g_askingStopped)
        return std::nullopt;
    const KeyboardBackToOwner back(owner);
    QColor c = QColorDialog::getColor(initial, owner);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

} // namespace qm
