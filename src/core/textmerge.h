#pragma once
// Joining text files of one folder into one, byte for byte in list order,
// and moving the joined files into the backup folder "txtbak".

#include <QList>
#include <QSaveFile>
#include <QString>
#include <QStringList>

namespace qm
{

inline const QString kBackupFolderName = QStringLiteral("txtbak");

// The rows a command acts on (join, delete), in list order: every row of the list with `takeAll`,
// else the selected ones (in any order given; duplicates and rows outside
// the list dropped).
QList<int> chosenRows(int rowCount, const QList<int> &selectedRows, bool takeAll);

// The output file for a name chosen in the save dialog: ".txt" is appended
// unless the name already ends in ".txt". Empty for an empty choice.
QString mergeOutputPath(const QString &chosen);

// One merge, a source at a time, so a caller can show progress and stop.
// The output is built aside (a temporary file beside it) and put in place
// only by finish(), after every source was read, so an output that names
// one of the sources loses nothing, and a cancelled merge changes no file.
// The sources move into txtbak only once the output is in place: a merge
// whose output could not be written moves nothing.
class MergeJob
{
public:
    // `names` are file names in `folder`, in the order to join them.
    MergeJob(const QString &folder, const QStringList &names, const QString &outputPath,
             bool moveJoined);

    // Opens the output aside. False when the merge cannot go on; nothing
    // was written then and failure() says why. Refused before anything is
    // written: an output that is one of the sources while that source would
    // stay in place (txtbak holds its name already, or txtbak is no
    // folder), since the output would then replace it.
    bool begin();
    qsizetype sourceCount() const { return m_names.size(); }
    qsizetype sourcesDone() const { return m_next; }
    bool atEnd() const { return m_next >= m_names.size(); }
    // Appends the next source's bytes; a source that cannot be read adds
    // nothing.
    void step();

    struct Result {
        bool written = false; // the output holds the joined bytes
        QString failure;      // why not, when it does not; nothing moved then
        QStringList stayed;   // sources that could not be moved into txtbak
    };
    // Puts the output in place, then moves the joined sources into txtbak
    // (when asked; a source whose name txtbak holds already stays where it
    // is). A source that the output replaces is kept in txtbak first (a
    // second name for the same file, or a copy), and only if that worked.
    Result finish();
    // Drops the output aside; no file is changed.
    void cancel();
    // Why begin() or finish() failed; empty when it did not.
    QString failure() const { return m_failure; }

private:
    QString sourcePath(qsizetype i) const;
    // The source the output would replace: its index, or -1.
    qsizetype replacedSource() const;
    void dropOutput();

    QString m_folder;
    QStringList m_names;
    QString m_outputPath;
    bool m_moveJoined;
    QSaveFile m_output;
    bool m_outputOk = false;
    qsizetype m_next = 0;
    QString m_failure;
};

} // namespace qm
