#include "core/documentsave.h"

#include "core/savefile.h"

#include <QFileInfo>

namespace qm
{

QString withTxtExtension(const QString &chosen)
{
    return chosen.endsWith(QLatin1String(".txt")) ? chosen : chosen + QLatin1String(".txt");
}

bool savesInPlace(const QString &currentFile)
{
    return !currentFile.isEmpty() && QFileInfo(currentFile).isFile();
}

bool saveDocumentText(const QString &path, QStringView text, codepage::Encoding encoding,
                      QString *reason)
{
    return replaceWholeFile(path, codepage::encodeDocument(text, encoding), reason);
}

} // namespace qm
