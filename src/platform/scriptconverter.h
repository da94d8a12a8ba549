#pragma once
// Simplified <-> traditional Chinese through OpenCC: s2tw (Taiwan
// characters, 头发 -> 頭髮) one way, t2s the other. Characters the tables
// do not map pass unchanged; the text never goes through a narrow code page,
// so nothing outside GBK is lost.

#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

namespace qm
{

enum class Script { Traditional, Simplified };

class ScriptConverter
{
public:
    // Loads the tables for converting into `target`.
    explicit ScriptConverter(Script target);
    ~ScriptConverter();
    ScriptConverter(const ScriptConverter &) = delete;
    ScriptConverter &operator=(const ScriptConverter &) = delete;

    // False when the tables could not be loaded (OpenCC's data missing).
    bool isReady() const;
    // The converted text; empty when the conversion failed. A text of any
    // length is converted in one call; see nextPiece() to go in steps.
    std::optional<QString> convert(QStringView text) const;

    // The end of the piece of `text` that starts at `from`: about `size`
    // characters, ending after a line break where one is near, never inside
    // a surrogate pair. Converting the pieces one by one gives what
    // converting the whole text gives, as no phrase spans a line break.
    static qsizetype nextPiece(QStringView text, qsizetype from, qsizetype size);

private:
    void *m_handle = nullptr;
};

} // namespace qm
