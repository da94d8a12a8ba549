#pragma once
// Simplified <-> traditional Chinese through OpenCC: s2t (standard
// traditional characters, 头发 -> 頭髮) one way, t2s the other, so a text
// taken there and back comes back as it was (着 stays 着; no regional forms
// such as 裡 or 臺). Characters the tables do not map pass unchanged; the
// text never goes through a narrow code page, so nothing outside GBK is lost.

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace qm
{

enum class Script { Traditional, Simplified };

class ScriptConverter
{
public:
    // Loads the tables for converting into `target`, once for each core:
    // a long text is converted on all of them at once.
    explicit ScriptConverter(Script target);
    ~ScriptConverter();
    ScriptConverter(const ScriptConverter &) = delete;
    ScriptConverter &operator=(const ScriptConverter &) = delete;

    // False when the tables could not be loaded (OpenCC's data missing).
    bool isReady() const;
    // The converted text; empty when the conversion failed. A text of any
    // length is converted in one call: one long enough is cut at line breaks
    // (see nextPiece) and the pieces converted side by side. See nextPiece()
    // to go in steps.
    std::optional<QString> convert(QStringView text) const;
    // How many pieces convert() works on at once.
    int workers() const { return int(m_handles.size()); }

    // The end of the piece of `text` that starts at `from`: about `size`
    // characters, ending after a line break where one is near, never inside
    // a surrogate pair. Converting the pieces one by one gives what
    // converting the whole text gives, as no phrase spans a line break.
    static qsizetype nextPiece(QStringView text, qsizetype from, qsizetype size);

private:
    std::optional<QString> convertOn(void *handle, QStringView text) const;

    std::vector<void *> m_handles;
};

} // namespace qm
