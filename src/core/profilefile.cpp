#include "core/profilefile.h"

#include "core/codepage.h"
#include "core/savefile.h"

#include <QFile>
#include <QFileInfo>

namespace qm
{

namespace
{

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimSpace(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(QStringView text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

} // namespace

ProfileFile::ProfileFile(const QString &path) : m_path(path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return;
    m_existed = true;
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        m_readFailed = true;
        return;
    }
    m_original = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_readFailed = true;
        return;
    }
    parse(m_original);
}

ProfileFile ProfileFile::fromBytes(const QByteArray &bytes)
{
    ProfileFile profile;
    profile.m_original = bytes;
    profile.parse(bytes);
    return profile;
}

void ProfileFile::parse(const QByteArray &bytes)
{
    bool styleFound = false;
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = start;
        while (end < n && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        Line line;
        line.raw = bytes.mid(start, end - start);
        qsizetype next = end;
        if (end < n) {
            next = end + 1;
            if (bytes[end] == '\r' && next < n && bytes[next] == '\n')
                ++next;
            line.eol = bytes.mid(end, next - end);
            if (!styleFound) {
                m_eol = line.eol;
                styleFound = true;
            }
        }
        classify(line, m_lines.isEmpty());
        m_lines.append(std::move(line));
        start = next;
    }
}

void ProfileFile::classify(Line &line, bool first)
{
    QByteArrayView raw(line.raw);
    // An editor may have put a UTF-8 byte-order mark in front; it is no part
    // of the first line's text.
    if (first && raw.startsWith(kUtf8Bom))
        raw = raw.sliced(kUtf8Bom.size());
    const QString text = codepage::decode(raw);
    const QStringView t = trimSpace(text);
    if (t.isEmpty()) {
        line.kind = Kind::Blank;
    } else if (t.front() == u';' || t.front() == u'#') {
        line.kind = Kind::Comment;
    } else if (t.front() == u'[') {
        const qsizetype close = t.indexOf(u']');
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = trimSpace(t.sliced(1, close - 1)).toString();
        }
    } else if (const qsizetype eq = t.indexOf(u'='); eq > 0) {
        const QStringView name = trimSpace(t.first(eq));
        if (!name.isEmpty()) {
            line.kind = Kind::Key;
            line.name = name.toString();
            line.value = trimSpace(t.sliced(eq + 1)).toString();
        }
    }
}

qsizetype ProfileFile::findKey(QStringView section, QStringView key) const
{
    const QStringView s = trimSpace(section);
    const QStringView k = trimSpace(key);
    bool inSection = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        if (line.kind == Kind::Section)
            inSection = sameName(line.name, s);
        else if (inSection && line.kind == Kind::Key && sameName(line.name, k))
            return i;
    }
    return -1;
}

QString ProfileFile::value(QStringView section, QStringView key) const
{
    const qsizetype i = findKey(section, key);
    return i < 0 ? QString() : m_lines[i].value;
}

bool ProfileFile::contains(QStringView section, QStringView key) const
{
    return findKey(section, key) >= 0;
}

void ProfileFile::insertLine(qsizetype at, Line line)
{
    // The line before may be an unterminated last line.
    if (at > 0 && m_lines[at - 1].eol.isEmpty())
        m_lines[at - 1].eol = m_eol;
    line.eol = m_eol;
    classify(line, at == 0);
    m_lines.insert(at, std::move(line));
}

bool ProfileFile::setValue(QStringView section, QStringView key, QStringView value)
{
    const QStringView s = trimSpace(section);
    const QStringView k = trimSpace(key);
    if (s.isEmpty() || s.contains(u']') || hasLineBreak(s))
        return false;
    if (k.isEmpty() || k.contains(u'=') || hasLineBreak(k) || k.front() == u'[' ||
        k.front() == u';' || k.front() == u'#')
        return false;
    if (const qsizetype nul = value.indexOf(QChar(0)); nul >= 0)
        value = value.first(nul);
    if (hasLineBreak(value))
        return false;

    const QByteArray encoded = codepage::encode(value);
    if (const qsizetype i = findKey(s, k); i >= 0) {
        // Only the key's spelling stays: blanks kept from the old line would
        // add to the value's own on every save.
        Line &line = m_lines[i];
        QByteArrayView before = QByteArrayView(line.raw).first(line.raw.indexOf('='));
        while (!before.isEmpty() && (before.front() == ' ' || before.front() == '\t'))
            before = before.sliced(1);
        while (!before.isEmpty() && (before.back() == ' ' || before.back() == '\t'))
            before.chop(1);
        line.raw = before.toByteArray() + '=' + encoded;
        line.value = trimSpace(value).toString();
        return true;
    }

    Line keyLine;
    keyLine.raw = codepage::encode(k) + '=' + encoded;

    qsizetype header = -1;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Kind::Section && sameName(m_lines[i].name, s)) {
            header = i;
            break;
        }
    }
    if (header >= 0) {
        // After the section's last key (or other content), before the blank
        // lines and comments that lead to the next section.
        qsizetype at = header + 1;
        for (qsizetype i = header + 1; i < m_lines.size(); ++i) {
            const Kind kind = m_lines[i].kind;
            if (kind == Kind::Section)
                break;
            if (kind == Kind::Key || kind == Kind::Other)
                at = i + 1;
        }
        insertLine(at, std::move(keyLine));
        return true;
    }

    if (!m_lines.isEmpty() && m_lines.last().kind != Kind::Blank)
        insertLine(m_lines.size(), Line{});
    Line headerLine;
    headerLine.raw = '[' + codepage::encode(s) + ']';
    insertLine(m_lines.size(), std::move(headerLine));
    insertLine(m_lines.size(), std::move(keyLine));
    return true;
}

QByteArray ProfileFile::toBytes() const
{
    qsizetype size = 0;
    for (const Line &line : m_lines)
        size += line.raw.size() + line.eol.size();
    QByteArray bytes;
    bytes.reserve(size);
    for (const Line &line : m_lines) {
        bytes += line.raw;
        bytes += line.eol;
    }
    return bytes;
}

bool ProfileFile::save()
{
    if (m_path.isEmpty())
        return false;
    if (m_readFailed) {
        // Replacing a file that could not be read would lose what it holds.
        noteWriteFailure(m_path, QStringLiteral("文件无法读取"));
        return false;
    }
    const QByteArray bytes = toBytes();
    if (m_existed && bytes == m_original && QFileInfo(m_path).isFile())
        return true;
    if (!saveWholeFile(m_path, bytes))
        return false;
    m_original = bytes;
    m_existed = true;
    return true;
}

QString readIniKey(const QString &file, const QString &section, const QString &key)
{
    return ProfileFile(file).value(section, key);
}

bool writeIniKey(const QString &file, const QString &section, const QString &key,
                 const QString &value)
{
    ProfileFile profile(file);
    return profile.setValue(section, key, value) && profile.save();
}

} // namespace qm
