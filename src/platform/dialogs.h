#pragma once
// Every question and file/font/colour dialog goes through this interface so
// tests can answer them.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace qm
{

enum class MsgButtons { Ok, YesNo, YesNoCancel, OkCancel };
enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class MsgResult { Ok, Yes, No, Cancel };

struct MessageRequest {
    QString text;
    QString title;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    std::optional<MsgResult> defaultButton;
    bool systemModal = false; // application-modal and kept on top
};

// The program's two usual boxes, system-modal with the warning icon: a notice
// with its OK button (titled "提醒" unless said otherwise) and a question
// titled "Quillmere".
MessageRequest notice(const QString &text, const QString &title = QStringLiteral("提醒"));
MessageRequest question(const QString &text, MsgButtons buttons,
                        std::optional<MsgResult> defaultButton = std::nullopt);

struct FileDialogRequest {
    QString title;
    QString filterName; // e.g. "文本文件(*.txt)"
    QString pattern;    // e.g. "*.txt"
    // Further choices after the first, each a name with its patterns in
    // parentheses, e.g. "图片文件 (*.png *.bmp)".
    QStringList moreFilters;
    QString initialFolder; // empty: the dialog's own choice
    QString initialName;
};

class Dialogs
{
public:
    virtual ~Dialogs() = default;
    virtual MsgResult message(QWidget *owner, const MessageRequest &request) = 0;
    // Empty result: cancelled.
    virtual QString openFile(QWidget *owner, const FileDialogRequest &request) = 0;
    virtual QString saveFile(QWidget *owner, const FileDialogRequest &request) = 0;
    virtual std::optional<QFont> chooseFont(QWidget *owner, const QFont &initial) = 0;
    virtual std::optional<QColor> chooseColor(QWidget *owner, const QColor &initial) = 0;
};

// Nobody will answer any more (the program ends on a quit signal): every
// box, dialog and menu that is up closes as if closed without a button, so
// whatever waits on one goes on; from then on QtDialogs shows nothing and
// answers at once the same way (a message's text goes to standard error,
// one line).
void stopAskingAnyone();

// The real dialogs: QMessageBox, QFileDialog, QFontDialog, QColorDialog.
class QtDialogs final : public Dialogs
{
public:
    MsgResult message(QWidget *owner, const MessageRequest &request) override;
    QString openFile(QWidget *owner, const FileDialogRequest &request) override;
    QString saveFile(QWidget *owner, const FileDialogRequest &request) override;
    std::optional<QFont> chooseFont(QWidget *owner, const QFont &initial) override;
    std::optional<QColor> chooseColor(QWidget *owner, const QColor &initial) override;
};

} // namespace qm
