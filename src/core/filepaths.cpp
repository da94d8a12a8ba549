#include "core/filepaths.h"

#include "core/documentread.h"

#include <QFileInfo>

namespace qm
{

bool pathExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString absolutePathIn(const QString &path, const QString &workingFolder)
{
    if (path.isEmpty())
        return QString();
    const bool absolute = path.startsWith(u'/');
    if (!absolute && !workingFolder.startsWith(u'/'))
        return QString();
    const QString joined = absolute ? path : workingFolder + u'/' + path;
    QString out;
    out.reserve(joined.size());
    for (const QStringView part : QStringView(joined).split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        out += u'/';
        out += part;
    }
    return out.isEmpty() ? QStringLiteral("/") : out;
}

QString commandLineDocument(const QString &commandLine, const QString &workingFolder)
{
    QString path = commandLine;
    if (path.startsWith(u'"'))
        path.remove(0, 1);
    if (path.endsWith(u'"'))
        path.chop(1);
    // Any name: the desktop offers the reader for every text file
    // (README, notes.TXT); whether the content is text is the loader's.
    return absolutePathIn(path, workingFolder);
}

bool insideHiddenFolder(const QString &path)
{
    for (const QStringView part : QStringView(path).split(u'/', Qt::SkipEmptyParts))
        if (part.startsWith(u'.') && part != u"." && part != u"..")
            return true;
    return false;
}

} // namespace qm
