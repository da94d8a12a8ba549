#include "core/filepaths.h"

#include <QFileInfo>

namespace qm
{

short FileExists(const QString &path)
{
    if (path.isEmpty())
        return 0;
    return QFileInfo::exists(path) ? -1 : 0;
}

QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash + 1);
}

} // namespace qm
