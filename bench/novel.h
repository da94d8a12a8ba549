#pragma once
// Made-up novels for the benchmarks: Chinese paragraphs indented with two
// full-width blanks, CR LF line ends, a chapter heading every thirty or so
// paragraphs. The same seed gives the same text on every machine.

#include <QString>
#include <cstdint>

namespace qm::bench
{

// A novel whose GBK encoding is about `targetBytes` long (never shorter, at
// most one paragraph longer).
QString makeNovel(qint64 targetBytes, std::uint64_t seed = 20240531);

// Writes makeNovel(targetBytes) as GBK bytes; returns the text written, or a
// null string when the file cannot be written.
QString writeNovel(const QString &path, qint64 targetBytes, std::uint64_t seed = 20240531);

} // namespace qm::bench
