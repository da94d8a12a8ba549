#include "core/document.h"

#include "core/documentread.h"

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

} // namespace

Document documentFromBytes(const QString &path, const QByteArray &bytes, bool readWhole,
                           std::optional<codepage::Encoding> chosen)
{
    Document read;
    read.path = path;
    read.readWhole = readWhole;
    read.fileSize = bytes.size();
    if (fileExtension(path) == QLatin1String("rtf")) {
        if (looksLikeRtf(bytes)) {
            RtfDocument rtf = parseRtf(bytes);
            read.text = rtf.plainText();
            read.runs = std::move(rtf.runs);
        } else if (chosen) {
            read.encoding = codepage::withMarkOf(bytes, *chosen);
            read.text = codepage::decodeAs(bytes, read.encoding);
        } else {
            read.text = codepage::decodeDocument(bytes, &read.encoding);
        }
    } else if (chosen) {
        read.encoding = codepage::withMarkOf(bytes, *chosen);
        read.text = readWhole ? codepage::decodeAs(bytes, read.encoding)
                              : decodeLines(bytes, read.encoding);
        trimBlanksInPlace(read.text);
    } else {
        read.text = decodeDocumentBytes(bytes, readWhole, &read.encoding);
        trimBlanksInPlace(read.text);
    }
    return read;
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
    case ReadError::Pipe:
        return QStringLiteral("这是一个管道（FIFO），不是普通文件");
    case ReadError::Socket:
        return QStringLiteral("这是一个套接字，不是普通文件");
    case ReadError::Device:
        return QStringLiteral("这是一个设备文件，不是普通文件");
    case ReadError::NotText:
        return QStringLiteral("文件内容不是文本（含有二进制数据）");
    }
    return {};
}

} // namespace qm
