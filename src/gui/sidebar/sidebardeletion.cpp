#include "gui/sidebar/sidebardeletion.h"

#include "gui/sidebar/filelist.h"
#include "gui/sidebar/folderlist.h"
#include "platform/dialogs.h"
#include "platform/trash.h"

#include <QDir>
#include <QFileInfo>

namespace qm
{

namespace
{
QString refusal(const QString &path, const QString &why)
{
    return QStringLiteral("\r\n\r\n") + QDir::toNativeSeparators(path) + QStringLiteral("\r\n") +
           why;
}
} // namespace

SideBarDeletion::SideBarDeletion(Dialogs &dialogs, FolderList *folderList, FileList *fileList,
                                 QWidget *owner, QObject *parent)
    : QObject(parent), m_dialogs(dialogs), m_folderList(folderList), m_fileList(fileList),
      m_owner(owner)
{
}

void SideBarDeletion::deleteFile()
{
    const MsgResult answer = m_dialogs.message(
        m_owner, question(QStringLiteral("确实要删除文件么？"), MsgButtons::YesNo, MsgResult::No));
    if (answer != MsgResult::Yes)
        return;
    const QList<int> rows = m_fileList->selectedRows();
    QString refused;
    if (!rows.isEmpty()) {
        const QString path = m_fileList->filePath(rows.first());
        QString why;
        if (!recycleFile(path, &why))
            refused = refusal(path, why);
    }
    m_fileList->refresh();
    if (!refused.isEmpty())
        m_dialogs.message(m_owner,
                          notice(QStringLiteral("文件无法移到回收站，仍在原处：") + refused));
}

void SideBarDeletion::deleteFolder()
{
    // The folder the file list shows, not the row under the pointer.
    const QString folder = m_folderList->path();
    const MsgResult answer = m_dialogs.message(
        m_owner, question(QStringLiteral("确实要删除文件夹") + QDir::toNativeSeparators(folder) +
                              QStringLiteral("么？"),
                          MsgButtons::YesNo, MsgResult::No));
    if (answer != MsgResult::Yes)
        return;
    // The files directly inside (links as themselves, hidden ones too), each
    // to the trash, from where the user can take it back.
    QString refused;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden |
                                                           QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &file : files) {
        QString why;
        if (!recycleFile(file.filePath(), &why))
            refused += refusal(file.filePath(), why);
    }
    // Only an empty folder goes: subfolders stay, and so do their files.
    const bool removed = QDir().rmdir(folder);
    // A removed folder moves the folder list up, and the file list with it.
    m_folderList->refresh();
    m_fileList->refresh();

    QString said;
    if (!refused.isEmpty())
        said = QStringLiteral("下列文件无法移到回收站，仍在原处：") + refused;
    if (!removed && QFileInfo(folder).isDir()) {
        if (!said.isEmpty())
            said += QStringLiteral("\r\n\r\n");
        said += QStringLiteral("文件夹中还有子文件夹或文件，文件夹未删除：\r\n") +
                QDir::toNativeSeparators(folder);
    }
    if (!said.isEmpty())
        m_dialogs.message(m_owner, notice(said));
}

} // namespace qm
