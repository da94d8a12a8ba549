#include "core/textmerge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace qm
{

QList<int> chosenRows(int rowCount, const QList<int> &selectedRows, bool takeAll)
{
    QList<int> rows;
    if (takeAll) {
        rows.reserve(rowCount);
        for (int row = 0; row < rowCount; ++row)
            rows << row;
        return rows;
    }
    for (int row : selectedRows)
        if (row >= 0 && row < rowCount)
            rows << row;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QString mergeOutputPath(const QString &chosen)
{
    if (chosen.isEmpty() || chosen.endsWith(QStringLiteral(".txt")))
        return chosen;
    return chosen + QStringLiteral(".txt");
}

MergeJob::MergeJob(const QString &folder, const QStringList &names, const QString &outputPath,
                   bool moveJoined)
    : m_folder(folder), m_names(names), m_outputPath(outputPath), m_moveJoined(moveJoined),
      m_output(outputPath)
{
}

QString MergeJob::sourcePath(qsizetype i) const
{
    return QDir(m_folder).filePath(m_names[i]);
}

qsizetype MergeJob::replacedSource() const
{
    // The output's save replaces the file its path leads to (links
    // followed), whatever name the list shows for it.
    const QString output = QFileInfo(m_outputPath).canonicalFilePath();
    if (output.isEmpty())
        return -1;
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (QFileInfo(sourcePath(i)).canonicalFilePath() == output)
            return i;
    }
    return -1;
}

bool MergeJob::begin()
{
    m_failure.clear();
    if (m_moveJoined) {
        if (const qsizetype replaced = replacedSource(); replaced >= 0) {
            const QString backup = QDir(m_folder).filePath(kBackupFolderName);
            const QFileInfo kept(QDir(backup).filePath(m_names[replaced]));
            const QFileInfo backupInfo(backup);
            if ((backupInfo.exists() && !backupInfo.isDir()) || kept.exists() || kept.isSymLink()) {
                m_failure =
                    QStringLiteral(
                        "合并文件与原文件“%1”同名，而“%1”无法移入txtbak（txtbak中已有"
                        "同名文件，或txtbak不是文件夹），合并文件会替换掉它。请另选文件名。")
                        .arg(m_names[replaced]);
                return false;
            }
        }
    }
    m_outputOk = m_output.open(QIODevice::WriteOnly);
    if (!m_outputOk)
        m_failure = m_output.errorString();
    return m_outputOk;
}

void MergeJob::step()
{
    if (atEnd())
        return;
    QFile source(sourcePath(m_next++));
    if (!source.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = source.readAll();
    if (!m_outputOk)
        return;
    errno = 0;
    if (m_output.write(bytes) != bytes.size()) {
        m_outputOk = false;
        m_failure = errno != 0 ? qt_error_string(errno) : m_output.errorString();
    }
}

namespace
{

// Gives `from` the second name `to` (a new name in the same file system),
// else copies it there. Never replaces anything at `to`. Empty when it
// worked, else the system's words.
QString keepUnderSecondName(const QString &from, const QString &to)
{
    namespace fs = std::filesystem;
    const fs::path source(QFile::encodeName(from).toStdString());
    const fs::path target(QFile::encodeName(to).toStdString());
    std::error_code linkError;
    fs::create_hard_link(source, target, linkError);
    if (!linkError)
        return QString();
    if (linkError == std::errc::file_exists)
        return QString::fromStdString(linkError.message());
    // A file system without hard links: a copy holds the same bytes.
    std::error_code copyError;
    if (fs::copy_file(source, target, fs::copy_options::none, copyError))
        return QString();
    if (copyError != std::errc::file_exists) {
        std::error_code ignored;
        fs::remove(target, ignored); // what a failed copy left
    }
    return QString::fromStdString(copyError.message());
}

} // namespace

void MergeJob::dropOutput()
{
    if (m_output.isOpen()) {
        m_output.cancelWriting();
        m_output.commit(); // discards the file aside
    }
    m_outputOk = false;
}

MergeJob::Result MergeJob::finish()
{
    Result result;
    // commit() ignores a failed flush while closing; flush and check first.
    errno = 0;
    if (m_outputOk && !m_output.flush()) {
        m_outputOk = false;
        m_failure = errno != 0 ? qt_error_string(errno) : m_output.errorString();
    }
    if (!m_outputOk) {
        dropOutput();
        result.failure = m_failure;
        return result;
    }

    const QDir folder(m_folder);
    const QString backup = folder.filePath(kBackupFolderName);
    bool madeBackup = false;
    const auto backupFolder = [&] {
        if (!QFileInfo::exists(backup))
            madeBackup = folder.mkdir(kBackupFolderName);
        return QFileInfo(backup).isDir();
    };

    // The file the output replaces goes into txtbak before the output takes
    // its place, as a second name that the rename of the output leaves.
    const qsizetype replaced = m_moveJoined ? replacedSource() : -1;
    QString keptCopy;
    if (replaced >= 0) {
        const QString copy = QDir(backup).filePath(m_names[replaced]);
        const QString why =
            backupFolder()
                ? keepUnderSecondName(QFileInfo(sourcePath(replaced)).canonicalFilePath(), copy)
                : QStringLiteral("无法建立文件夹txtbak");
        if (!why.isEmpty()) {
            dropOutput();
            if (madeBackup)
                folder.rmdir(kBackupFolderName);
            m_failure =
                QStringLiteral("无法把原文件“%1”保存到txtbak：%2").arg(m_names[replaced], why);
            result.failure = m_failure;
            return result;
        }
        keptCopy = copy;
    }

    if (!m_output.commit()) {
        m_failure = m_output.errorString();
        m_outputOk = false;
        if (!keptCopy.isEmpty())
            QFile::remove(keptCopy);
        if (madeBackup)
            folder.rmdir(kBackupFolderName);
        result.failure = m_failure;
        return result;
    }
    result.written = true;

    if (m_moveJoined) {
        backupFolder();
        const QString output = QDir::cleanPath(QFileInfo(m_outputPath).absoluteFilePath());
        for (qsizetype i = 0; i < m_next; ++i) {
            const QString from = sourcePath(i);
            // Its old bytes are in txtbak already; its name now holds the output.
            if (i == replaced && QDir::cleanPath(QFileInfo(from).absoluteFilePath()) == output)
                continue;
            // rename() refuses to replace a file of that name in txtbak.
            if (!QFile::rename(from, QDir(backup).filePath(m_names[i])) && QFileInfo::exists(from))
                result.stayed << m_names[i];
        }
    }
    return result;
}

void MergeJob::cancel()
{
    dropOutput();
}

} // namespace qm
