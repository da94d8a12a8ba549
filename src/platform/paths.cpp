#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace qm
{

namespace
{
QString &folderOverride()
{
    static QString value;
    return value;
}

QString withSlash(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}
} // namespace

QString specialFolderPath(int csidl)
{
    if (csidl != 5)
        return {};
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty() || !QFileInfo(docs).isDir())
        docs = QDir::homePath();
    return docs;
}

FolderKind folderKind(const QString &exeFolder, bool holdsOptions, bool writable)
{
    if (QFileInfo(QDir::cleanPath(exeFolder)).fileName() == QLatin1String("bin"))
        return FolderKind::Installed;
    return holdsOptions || writable ? FolderKind::Portable : FolderKind::Installed;
}

ProgramFolders programFoldersFor(const QString &exeFolder, const QString &configHome,
                                 const QString &dataHome)
{
    const QString exeDir = withSlash(exeFolder);
    const bool holdsOptions = QFileInfo(exeDir + QStringLiteral("Options.ini")).isFile();
    const bool writable = QFileInfo(exeFolder).isDir() && QFileInfo(exeFolder).isWritable();
    if (folderKind(exeFolder, holdsOptions, writable) == FolderKind::Portable)
        return {exeDir, exeDir, FolderKind::Portable};
    return {withSlash(configHome) + QStringLiteral("quillmere/"),
            withSlash(dataHome) + QStringLiteral("quillmere/"), FolderKind::Installed};
}

void adoptEarlierFiles(const ProgramFolders &folders, const QString &exeFolder)
{
    if (folders.kind != FolderKind::Installed)
        return;
    const QString exeDir = withSlash(exeFolder);
    const QString options = QStringLiteral("Options.ini");
    if (!QFileInfo::exists(folders.settings + options) && QFileInfo(exeDir + options).isFile())
        QFile::copy(exeDir + options, folders.settings + options);

    const QString history = QStringLiteral("Lishi.ly");
    const QString companion = QStringLiteral("Lishi.ly.paths");
    if (QFileInfo::exists(folders.history + history))
        return;
    for (const QString &from : {exeDir, folders.settings}) {
        if (from == folders.history || !QFileInfo(from + history).isFile())
            continue;
        // The companion belongs to its own Lishi.ly: both come from one place.
        if (QFileInfo(from + companion).isFile())
            QFile::copy(from + companion, folders.history + companion);
        QFile::copy(from + history, folders.history + history);
        return;
    }
}

namespace
{
const ProgramFolders &foldersOfThisRun()
{
    static const ProgramFolders folders = [] {
        const auto base = [](QStandardPaths::StandardLocation location, const char *fallback) {
            const QString found = QStandardPaths::writableLocation(location);
            return found.isEmpty() ? QDir::homePath() + QLatin1String(fallback) : found;
        };
        ProgramFolders f =
            programFoldersFor(QCoreApplication::applicationDirPath(),
                              base(QStandardPaths::GenericConfigLocation, "/.config"),
                              base(QStandardPaths::GenericDataLocation, "/.local/share"));
        // Nothing is asked: the folders simply come into being. A folder that
        // cannot be made shows up as a failed write, reported as such.
        if (f.kind == FolderKind::Installed) {
            QDir().mkpath(f.settings);
            QDir().mkpath(f.history);
        }
        return f;
    }();
    return folders;
}
} // namespace

QString programFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return foldersOfThisRun().settings;
}

QString historyFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return foldersOfThisRun().history;
}

QString helpTextPath(const QString &programFolder, const QString &exeFolder)
{
    const QString name = QStringLiteral("read.txt");
    const QString inProgramFolder = withSlash(programFolder) + name;
    const QString exeDir = withSlash(exeFolder);
    const QString candidates[] = {
        inProgramFolder,
        exeDir + name,
        QDir::cleanPath(exeDir + QStringLiteral(QM_DATA_FROM_BIN) + u'/' + name),
    };
    for (const QString &path : candidates) {
        if (QFileInfo(path).isFile())
            return path;
    }
    return inProgramFolder;
}

QString helpTextPath()
{
    return helpTextPath(programFolder(), QCoreApplication::applicationDirPath());
}

void setProgramFolderOverride(const QString &folder)
{
    folderOverride() = folder.isEmpty() ? QString() : withSlash(folder);
}

} // namespace qm
