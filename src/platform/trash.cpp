#include "platform/trash.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace qm
{

bool recycleFile(const QString &path)
{
    // Without the user's data folder Qt puts the trash's "files" and "info"
    // into the current folder, where nobody would look for them.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || !QDir().mkpath(data))
        return false;
    return QFile::moveToTrash(path);
}

} // namespace qm
