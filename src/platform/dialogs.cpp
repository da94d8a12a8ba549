#include "platform/dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>

namespace qm
{

namespace
{
QMessageBox::StandardButton toStandard(MsgResult r)
{
    switch (r) {
    case MsgResult::Ok:
        return QMessageBox::Ok;
    case MsgResult::Yes:
        return QMessageBox::Yes;
    case MsgResult::No:
        return QMessageBox::No;
    case MsgResult::Cancel:
        return QMessageBox::Cancel;
    }
    return QMessageBox::NoButton;
}
} // namespace

MsgResult QtDialogs::message(QWidget *owner, const MessageRequest &request)
{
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
    switch (request.buttons) {
    case MsgButtons::Ok:
        buttons = QMessageBox::Ok;
        break;
    case MsgButtons::YesNo:
        buttons = QMessageBox::Yes | QMessageBox::No;
        break;
    case MsgButtons::YesNoCancel:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case MsgButtons::OkCancel:
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    }
    box.setStandardButtons(buttons);
    if (request.defaultButton)
        box.setDefaultButton(toStandard(*request.defaultButton));
    if (request.systemModal) {
        box.setWindowModality(Qt::ApplicationModal);
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MsgResult::Yes;
    case QMessageBox::No:
        return MsgResult::No;
    case QMessageBox::Cancel:
        return MsgResult::Cancel;
    default:
        // Escape on a Yes/No box means No.
        return request.buttons == MsgButtons::YesNo ? MsgResult::No
               : request.buttons == MsgButtons::Ok  ? MsgResult::Ok
                                                    : MsgResult::Cancel;
    }
}

static QString filterOf(const FileDialogRequest &request)
{
    if (request.filterName.isEmpty())
        return {};
    // Qt reads the pattern from the parentheses; keep the caption as given
    // and make sure the pattern is there.
    if (request.filterName.contains(u'('))
        return request.filterName;
    return request.filterName + QStringLiteral(" (") + request.pattern + u')';
}

QString QtDialogs::openFile(QWidget *owner, const FileDialogRequest &request)
{
    return QFileDialog::getOpenFileName(owner, request.title, request.initialFolder,
                                        filterOf(request));
}

QString QtDialogs::saveFile(QWidget *owner, const FileDialogRequest &request)
{
    QString start = request.initialFolder;
    if (!request.initialName.isEmpty())
        start = start.isEmpty() ? request.initialName : start + request.initialName;
    // Overwrite is confirmed by the caller's own rules, not by the dialog.
    return QFileDialog::getSaveFileName(owner, request.title, start, filterOf(request), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

std::optional<QFont> QtDialogs::chooseFont(QWidget *owner, const QFont &initial)
{
    bool ok = false;
    QFont f = QFontDialog::getFont(&ok, initial, owner);
    if (!ok)
        return std::nullopt;
    return f;
}

std::optional<QColor> QtDialogs::chooseColor(QWidget *owner, const QColor &initial)
{
    QColor c = QColorDialog::getColor(initial, owner);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

} // namespace qm
