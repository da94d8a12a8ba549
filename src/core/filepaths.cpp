#include "core/filepaths.h"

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

} // namespace qm
