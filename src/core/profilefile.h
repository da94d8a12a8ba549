#pragma once
// Profile (INI) files as the program keeps Options.ini: "[section]" lines,
// "key=value" lines, section and key names matched regardless of letter case,
// text in the ANSI code page. Reading is forgiving and writing changes only
// the lines it has to: everything else (comments, blank lines, odd spacing,
// lines it cannot make sense of, the line-end style) stays byte for byte.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

namespace qm
{

class ProfileFile
{
public:
    // Reads the file once. A missing file reads as empty; save() creates it.
    explicit ProfileFile(const QString &path);

    // A profile made from bytes in memory (it has no file; save() fails).
    static ProfileFile fromBytes(const QByteArray &bytes);

    const QString &path() const { return m_path; }

    // False when the file exists but could not be read; save() then refuses
    // to replace it, so nothing it held is lost.
    bool isReadable() const { return !m_readFailed; }

    // The value of `key` in `section`, leading and trailing blanks and tabs
    // removed, whole however long; empty when the section or key is missing.
    QString value(QStringView section, QStringView key) const;
    bool contains(QStringView section, QStringView key) const;

    // Sets the value in memory: an existing key is changed in place (the
    // first one when the file holds it twice), a missing key is added after
    // the last key of its section, a missing section is added at the end.
    // Returns false and changes nothing when the names or the value cannot be
    // stored in a profile line (an empty name, a line break, "=" in a key, "]"
    // in a section). A value ends at its first NUL character.
    bool setValue(QStringView section, QStringView key, QStringView value);

    // The bytes save() writes.
    QByteArray toBytes() const;

    // Writes the whole file in one go through QSaveFile, so a failed write
    // leaves the old file as it was. Content that did not change is not
    // rewritten. Returns false when the file could not be written.
    bool save();

private:
    enum class Kind { Other, Blank, Comment, Section, Key };
    struct Line {
        QByteArray raw; // the line's bytes without its line end
        QByteArray eol; // "\r\n", "\n", "\r", or empty for an unterminated last line
        Kind kind = Kind::Other;
        QString name;  // section or key name, trimmed
        QString value; // key value, trimmed
    };

    ProfileFile() = default;
    void parse(const QByteArray &bytes);
    static void classify(Line &line, bool first);
    qsizetype findKey(QStringView section, QStringView key) const;
    void insertLine(qsizetype at, Line line);

    QString m_path;
    QList<Line> m_lines;
    QByteArray m_eol = "\r\n";
    QByteArray m_original;
    bool m_existed = false;
    bool m_readFailed = false;
};

// One key of one profile file. readIniKey returns the value with blanks
// trimmed (empty for a missing file, section or key); writeIniKey creates the
// file and the section when missing and returns false when the write fails.
// To read or write many keys, use one ProfileFile instead.
QString readIniKey(const QString &file, const QString &section, const QString &key);
bool writeIniKey(const QString &file, const QString &section, const QString &key,
                 const QString &value);

} // namespace qm
