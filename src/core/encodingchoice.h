#pragma once
// The encodings the reader chose for single files, kept in section "Reader"
// of Options.ini as keys "Encoding1", "Encoding2", ... each holding the
// encoding's name, "|" and the file's path ("BIG5|/home/a/书.txt"). The keys
// of the original sections are never touched.

#include "core/codepage.h"
#include "core/profilefile.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace qm
{

inline constexpr QStringView kReaderSection = u"Reader";

// The encoding chosen for the file at `path` (paths compared exactly), or
// nullopt when none was chosen or the name kept is not one the reader knows.
std::optional<codepage::Encoding> rememberedEncoding(const ProfileFile &file, const QString &path);

// Keeps `encoding` for `path` in memory: the key that holds the path is
// changed, else a key after the last one is added. False when the path
// cannot be kept in a profile line (a line break or NUL in it).
bool rememberEncoding(ProfileFile &file, const QString &path, codepage::Encoding encoding);

} // namespace qm
