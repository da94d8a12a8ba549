#include "core/textmerge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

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
    : m_folder(folder), m_names(names), m_moveJoined(moveJoined), m_output(outputPath)
{
}

bool MergeJob::begin()
{
    m_outputOk = m_output.open(QIODevice::WriteOnly);
    return m_outputOk;
}

void MergeJob::step()
{
    if (atEnd())
        return;
    QFile source(QDir(m_folder).filePath(m_names[m_next++]));
    if (!source.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = source.readAll();
    if (m_outputOk && m_output.write(bytes) != bytes.size())
        m_outputOk = false;
}

MergeJob::Result MergeJob::finish()
{
    Result result;
    if (m_moveJoined) {
        const QDir folder(m_folder);
        const QString backup = folder.filePath(kBackupFolderName);
        if (!QFileInfo::exists(backup))
            folder.mkdir(kBackupFolderName);
        for (qsizetype i = 0; i < m_next; ++i) {
            const QString from = folder.filePath(m_names[i]);
            // rename() refuses to replace a file of that name in txtbak.
            if (!QFile::rename(from, QDir(backup).filePath(m_names[i])) && QFileInfo::exists(from))
                result.stayed << m_names[i];
        }
    }
    // commit() ignores a failed flush while closing; flush and check first.
    if (m_outputOk && m_output.flush()) {
        result.written = m_output.commit();
    } else if (m_output.isOpen()) {
        m_output.cancelWriting();
        m_output.commit(); // discards the file aside
    }
    return result;
}

void MergeJob::cancel()
{
    if (m_output.isOpen()) {
        m_output.cancelWriting();
        m_output.commit(); // discards the file aside
    }
    m_outputOk = false;
}

} // namespace qm
