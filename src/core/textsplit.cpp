#include "core/textsplit.h"

#include "core/documentread.h"
#include "core/numbers.h"
#include "core/webaddresses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>

namespace qm
{

QString splitBanner()
{
    return QStringLiteral(
               "<<<Quillmere为您分割，安全第一，方便快捷，实用至上。“Kestrin”精心制作！") +
           homepageAddress() + QStringLiteral(">>>");
}

PartSize choosePartSize(double typed, qsizetype textLength)
{
    if (std::isnan(typed) || typed > double(textLength))
        return {PartSizeVerdict::LargerThanText, 0};
    if (!(typed >= 1))
        return {PartSizeVerdict::BelowOne, 0};
    return {PartSizeVerdict::Split, qsizetype(std::floor(typed))};
}

QString partFolderName(const QString &entryName)
{
    return entryName.left(qMax<qsizetype>(0, entryName.size() - 4));
}

QString partFileName(qsizetype number)
{
    return QString::number(number) + QStringLiteral(".txt");
}

QString partFileText(QStringView body)
{
    const QString banner = splitBanner();
    QString text;
    text.reserve(body.size() + banner.size() + 4);
    text.append(body);
    text.append(QStringLiteral("\r\n"));
    text.append(banner);
    text.append(QStringLiteral("\r\n"));
    return text;
}

PartCutter::PartCutter(QStringView text, qsizetype partSize)
    : m_text(trimBlanks(text).toString()), m_size(qMax<qsizetype>(1, partSize)),
      m_last(text.size() / m_size)
{
}

QString PartCutter::nextBody()
{
    if (atEnd())
        return QString();
    const qsizetype start = m_next * m_size;
    const QStringView chunk =
        trimBlanks(start < m_text.size() ? QStringView(m_text).mid(start, m_size) : QStringView());
    // The carried text and the share of this part, blanks trimmed.
    const auto joined = [this](QStringView share) {
        QString text = m_carried;
        text.append(share);
        return trimBlanks(text);
    };
    QString body;
    if (m_next < m_last) {
        // Position after the last mark, 0 when there is none.
        const qsizetype cut = chunk.lastIndexOf(QChar(kCutMark)) + 1;
        if (chunk.size() - cut <= kCutWindow) {
            body = joined(chunk.left(cut));
            m_carried = trimBlanks(chunk.mid(cut)).toString();
        } else {
            body = joined(chunk);
            m_carried.clear();
        }
    } else {
        body = joined(chunk);
        m_carried.clear();
    }
    ++m_next;
    return body;
}

std::optional<SplitSource> readSplitSource(const QString &path, bool readWhole)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    SplitSource source;
    source.text = decodeDocumentBytes(bytes, readWhole, &source.encoding);
    return source;
}

QString makePartFolder(const QString &folder, const QString &name, QString *whyNot)
{
    const QString path = QDir(folder).filePath(name);
    QString reason;
    if (!QFileInfo::exists(path)) {
        errno = 0;
        if (!QDir(folder).mkdir(name))
            reason = errno != 0 ? qt_error_string(errno) : QStringLiteral("无法建立文件夹");
    }
    if (reason.isEmpty() && !QFileInfo(path).isDir())
        reason = QStringLiteral("已有同名文件，无法建立同名文件夹");
    if (whyNot)
        *whyNot = reason;
    return path;
}

bool writePart(const QString &partFolder, qsizetype number, QStringView body,
               codepage::Encoding encoding, QString *whyNot)
{
    // A plain rewrite, not a safe save: a part is made again by splitting
    // again, and syncing every one of a thousand parts to disk would make a
    // split many times slower. Every write is still checked.
    const QByteArray bytes = codepage::encodeDocument(partFileText(body), encoding);
    QFile file(QDir(partFolder).filePath(partFileName(number)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (whyNot)
            *whyNot = file.errorString();
        return false;
    }
    // A short write leaves errno with the reason; the device's own words
    // after a failed flush say only "Unknown error".
    errno = 0;
    bool written = file.write(bytes) == bytes.size() && file.flush();
    const int err = errno;
    file.close();
    written = written && file.error() == QFileDevice::NoError;
    if (!written) {
        if (whyNot)
            *whyNot = err != 0 ? qt_error_string(err) : file.errorString();
        file.remove();
    }
    return written;
}

} // namespace qm
