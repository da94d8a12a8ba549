#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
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

QString programFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    static const QString folder = [] {
        const QString exeDir = QCoreApplication::applicationDirPath();
        if (!exeDir.isEmpty() && QFileInfo(exeDir).isWritable())
            return withSlash(exeDir);
        QString cfg = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        if (cfg.isEmpty())
            cfg = QDir::homePath() + QStringLiteral("/.config");
        cfg += QStringLiteral("/quillmere");
        QDir().mkpath(cfg);
        return withSlash(cfg);
    }();
    return folder;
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
