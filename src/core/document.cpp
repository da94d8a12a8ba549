#include "core/document.h"

#include "core/documentread.h"

#include <QFile>
#include <QFileInfo>

namespace qm
{

namespace
{
// Blanks off a whole novel's text without copying it.
void trimBlanksInPlace(QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    text.truncate(end);
    qsizetype begin = 0;
    while (begin < text.size() && text.at(begin) == u' ')
        ++begin;
    text.remove(0, begin);
}

ReadError openError(const QString &path, const QFile &f)
{
    const QFileInfo info(path);
    if (!info.exists())
        return ReadError::Missing;
    if (info.isDir())
        return ReadError::Folder;
    if (f.error() == QFileDevice::PermissionsError || !info.isReadable())
        return ReadError::NoPermission;
    return ReadError::Io;
}
} // namespace

ReadError readDocumentFile(const QString &path, bool readWhole, Document &doc)
{
    // QFile opens a folder for reading on some systems and reads it as empty.
    if (QFileInfo(path).isDir())
        return ReadError::Folder;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return openError(path, f);
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return ReadError::Io;
    f.close();

    Document read;
    read.path = path;
    read.readWhole = readWhole;
    if (fileExtension(path) == QLatin1String("rtf")) {
        if (looksLikeRtf(bytes)) {
            RtfDocument rtf = parseRtf(bytes);
            read.text = rtf.plainText();
            read.runs = std::move(rtf.runs);
        } else {
            read.text = codepage::decodeDocument(bytes, &read.encoding);
        }
    } else {
        read.text = decodeDocumentBytes(bytes, readWhole, &read.encoding);
        trimBlanksInPlace(read.text);
    }
    doc = std::move(read);
    return ReadError::None;
}

QString readErrorText(ReadError error)
{
    switch (error) {
    case ReadError::None:
        return {};
    case ReadError::Missing:
        return QStringLiteral("文件不存在或已被移走");
    case ReadError::Folder:
        return QStringLiteral("这是一个文件夹，不是文件");
    case ReadError::NoPermission:
        return QStringLiteral("没有读取这个文件的权限");
    case ReadError::Io:
        return QStringLiteral("读取文件时出错");
    }
    return {};
}

} // namespace qm
