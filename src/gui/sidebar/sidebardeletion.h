#pragma once
// The side bar's pop-up menu deletions: 删除文件 sends the chosen file of the
// file list to the trash; 删除文件夹 sends every file of the folder list's
// current folder there, then removes the folder when nothing is left in it.
// Both ask first; what could not be deleted is reported.

#include <QObject>

class QWidget;

namespace qm
{

class Dialogs;
class FileList;
class FolderList;

class SideBarDeletion : public QObject
{
    Q_OBJECT
public:
    SideBarDeletion(Dialogs &dialogs, FolderList *folderList, FileList *fileList, QWidget *owner,
                    QObject *parent = nullptr);

    void deleteFile();
    void deleteFolder();

private:
    Dialogs &m_dialogs;
    FolderList *m_folderList;
    FileList *m_fileList;
    QWidget *m_owner;
};

} // namespace qm
