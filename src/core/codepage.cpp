#include "core/codepage.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace qm::codepage
{

namespace
{

struct FourByteRun {
    std::uint16_t linear; // index of the first four-byte code, 0 = 0x81308130
    std::uint16_t code;   // its BMP code point
    std::uint16_t count;
};

// kDoubleByte and kFourByteRuns, made by tools/gen_cp936_table.py.
#include "core/cp936_table.inc"

constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kEuro = 0x20AC;
constexpr unsigned kLeadCount = 126;    // 0x81..0xFE
constexpr unsigned kTrailColumns = 192; // 0x40..0xFF
constexpr std::uint32_t kFourByteBmpCount = 39420;
constexpr std::uint32_t kSupplementaryBase = 189000; // linear index of 0x90308130
constexpr std::uint32_t kSupplementaryCount = 0x100000;

// Code point to code page 936: lead << 8 | trail, 0x80 for the euro sign, 0
// where the character needs a four-byte sequence. Built at compile time from
// the decoding table so the two can never disagree.
constexpr std::array<std::uint16_t, 0x10000> makeDoubleByteReverse()
{
    std::array<std::uint16_t, 0x10000> reverse{};
    for (unsigned row = 0; row < kLeadCount; ++row) {
        for (unsigned col = 0; col < kTrailColumns; ++col) {
            const std::uint16_t u = kDoubleByte[row * kTrailColumns + col];
            if (u != 0)
                reverse[u] = static_cast<std::uint16_t>((row + 0x81) << 8 | (col + 0x40));
        }
    }
    reverse[kEuro] = 0x80;
    return reverse;
}
constexpr std::array<std::uint16_t, 0x10000> kDoubleByteReverse = makeDoubleByteReverse();

constexpr std::size_t kRunCount = std::size(kFourByteRuns);

constexpr std::array<FourByteRun, kRunCount> makeRunsByCode()
{
    std::array<FourByteRun, kRunCount> runs{};
    std::copy(std::begin(kFourByteRuns), std::end(kFourByteRuns), runs.begin());
    std::sort(runs.begin(), runs.end(),
              [](const FourByteRun &a, const FourByteRun &b) { return a.code < b.code; });
    return runs;
}
constexpr std::array<FourByteRun, kRunCount> kRunsByCode = makeRunsByCode();

char16_t bmpFromLinear(std::uint32_t linear)
{
    // The runs tile 0..kFourByteBmpCount-1 without gaps.
    const auto *next =
        std::upper_bound(std::begin(kFourByteRuns), std::end(kFourByteRuns), linear,
                         [](std::uint32_t l, const FourByteRun &run) { return l < run.linear; });
    const FourByteRun &run = *(next - 1);
    return static_cast<char16_t>(run.code + (linear - run.linear));
}

// Linear index of a BMP character's four-byte code, or -1 when it has none.
long linearFromBmp(char16_t c)
{
    const auto next =
        std::upper_bound(kRunsByCode.begin(), kRunsByCode.end(), c,
                         [](char16_t u, const FourByteRun &run) { return u < run.code; });
    if (next == kRunsByCode.begin())
        return -1;
    const FourByteRun &run = *(next - 1);
    if (c - run.code >= run.count)
        return -1;
    return run.linear + (c - run.code);
}

bool isDigit(unsigned char b)
{
    return static_cast<unsigned>(b - 0x30) < 10;
}
bool isLead(unsigned char b)
{
    return static_cast<unsigned>(b - 0x81) < kLeadCount;
}

// Decodes a four-byte sequence at p (four bytes available, p[0] a lead and
// p[1] a digit). Returns the code point, or 0 when the bytes are no character.
char32_t decodeFourByte(const unsigned char *p)
{
    if (!isLead(p[2]) || !isDigit(p[3]))
        return 0;
    const std::uint32_t linear =
        ((std::uint32_t(p[0] - 0x81) * 10 + (p[1] - 0x30)) * 126 + (p[2] - 0x81)) * 10 +
        (p[3] - 0x30);
    if (linear < kFourByteBmpCount)
        return bmpFromLinear(linear);
    if (linear - kSupplementaryBase < kSupplementaryCount)
        return 0x10000 + (linear - kSupplementaryBase);
    return 0;
}

void writeFourByte(unsigned char *o, std::uint32_t linear)
{
    o[3] = static_cast<unsigned char>(0x30 + linear % 10);
    linear /= 10;
    o[2] = static_cast<unsigned char>(0x81 + linear % 126);
    linear /= 126;
    o[1] = static_cast<unsigned char>(0x30 + linear % 10);
    o[0] = static_cast<unsigned char>(0x81 + linear / 10);
}

// How many bytes decode() takes for the character at p (1 for a byte it
// rejects).
qsizetype sequenceLength(const unsigned char *p, const unsigned char *end)
{
    if (!isLead(*p) || end - p < 2)
        return 1;
    const unsigned col = p[1] - 0x40u;
    if (col < kTrailColumns)
        return kDoubleByte[(p[0] - 0x81) * kTrailColumns + col] != 0 ? 2 : 1;
    if (isDigit(p[1]) && end - p >= 4 && decodeFourByte(p) != 0)
        return 4;
    return 1;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

bool isValidUtf8(const unsigned char *p, const unsigned char *end, bool *nonAscii)
{
    bool sawNonAscii = false;
    while (p < end) {
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & kHighBits) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        sawNonAscii = true;
        int more;
        unsigned char lo = 0x80, hi = 0xBF; // allowed range of the first continuation
        if (b >= 0xC2 && b <= 0xDF) {
            more = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            if (b == 0xE0)
                lo = 0xA0; // overlong
            else if (b == 0xED)
                hi = 0x9F; // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3;
            if (b == 0xF0)
                lo = 0x90; // overlong
            else if (b == 0xF4)
                hi = 0x8F; // above U+10FFFF
        } else {
            return false;
        }
        if (end - p <= more || p[1] < lo || p[1] > hi)
            return false;
        for (int i = 2; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
        }
        p += more + 1;
    }
    if (nonAscii)
        *nonAscii = sawNonAscii;
    return true;
}

constexpr char kBom[] = "\xEF\xBB\xBF";

bool hasBom(QByteArrayView bytes)
{
    return bytes.startsWith(QByteArrayView(kBom, 3));
}

} // namespace

QString decode(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = p + bytes.size();
    // Every byte gives at most one UTF-16 unit (a four-byte sequence gives at
    // most two), so the byte count bounds the result.
    QString text(bytes.size(), Qt::Uninitialized);
    auto *const begin = reinterpret_cast<char16_t *>(text.data());
    char16_t *o = begin;

    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            // Line breaks and Latin text come in runs; copy them quickly.
            *o++ = b;
            ++p;
            while (end - p >= 8) {
                std::uint64_t word;
                std::memcpy(&word, p, 8);
                if (word & kHighBits)
                    break;
                for (int i = 0; i < 8; ++i)
                    o[i] = p[i];
                o += 8;
                p += 8;
            }
            continue;
        }
        if (isLead(b) && end - p >= 2) {
            const unsigned col = p[1] - 0x40u;
            if (col < kTrailColumns) {
                const char16_t u = kDoubleByte[(b - 0x81) * kTrailColumns + col];
                if (u != 0) {
                    *o++ = u;
                    p += 2;
                    continue;
                }
            } else if (isDigit(p[1]) && end - p >= 4) {
                if (const char32_t c = decodeFourByte(p)) {
                    if (c < 0x10000) {
                        *o++ = static_cast<char16_t>(c);
                    } else {
                        *o++ = QChar::highSurrogate(c);
                        *o++ = QChar::lowSurrogate(c);
                    }
                    p += 4;
                    continue;
                }
            }
        }
        *o++ = b == 0x80 ? kEuro : kReplacement;
        ++p;
    }

    const qsizetype length = o - begin;
    text.resize(length);
    // Chinese text decodes to half its byte count; give the rest back.
    if (text.capacity() - length > length / 4)
        text.squeeze();
    return text;
}

QByteArray encode(QStringView text)
{
    const char16_t *s = text.utf16();
    const qsizetype n = text.size();
    // Two bytes per UTF-16 unit hold everything but a BMP character that needs
    // four bytes; that case makes room for itself.
    QByteArray bytes(2 * n, Qt::Uninitialized);
    auto *o = reinterpret_cast<unsigned char *>(bytes.data());

    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            *o++ = static_cast<unsigned char>(c);
            continue;
        }
        if (const std::uint16_t code = kDoubleByteReverse[c]) {
            if (code > 0xFF)
                *o++ = static_cast<unsigned char>(code >> 8);
            *o++ = static_cast<unsigned char>(code);
            continue;
        }
        std::uint32_t linear;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            linear = kSupplementaryBase + (QChar::surrogateToUcs4(c, s[i + 1]) - 0x10000);
            ++i;
        } else if (const long l = QChar::isSurrogate(c) ? -1 : linearFromBmp(c); l >= 0) {
            linear = static_cast<std::uint32_t>(l);
            const qsizetype used = o - reinterpret_cast<unsigned char *>(bytes.data());
            const qsizetype needed = used + 4 + 2 * (n - i - 1);
            if (needed > bytes.size()) {
                bytes.resize(needed + needed / 2);
                o = reinterpret_cast<unsigned char *>(bytes.data()) + used;
            }
        } else {
            *o++ = '?';
            continue;
        }
        writeFourByte(o, linear);
        o += 4;
    }

    const qsizetype length = o - reinterpret_cast<unsigned char *>(bytes.data());
    bytes.resize(length);
    if (bytes.capacity() - length > length / 4)
        bytes.squeeze();
    return bytes;
}

qsizetype cutPoint(QByteArrayView bytes, qsizetype maxBytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = p + bytes.size();
    qsizetype at = 0;
    while (p + at < end) {
        const qsizetype len = sequenceLength(p + at, end);
        if (at + len > maxBytes)
            break;
        at += len;
    }
    return at;
}

namespace
{
// UTF-16 text as Windows' editors save it ("Unicode"), byte-order mark first.
bool startsWith(QByteArrayView bytes, char a, char b)
{
    return bytes.size() >= 2 && bytes[0] == a && bytes[1] == b;
}

// Every byte is text here: a U+FEFF after the byte-order mark (or at the
// start of a file without one) is kept, where QString::fromUtf8 drops it.
QString fromUtf8Text(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return utf8(bytes);
}

QString fromUtf16(QByteArrayView bytes, bool bigEndian)
{
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    char16_t *o = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < units; ++i, p += 2)
        o[i] = bigEndian ? char16_t(p[0] << 8 | p[1]) : char16_t(p[1] << 8 | p[0]);
    if (bytes.size() % 2)
        text += QChar::ReplacementCharacter; // a lone last byte
    return text;
}

QByteArray toUtf16(QStringView text, bool bigEndian, bool mark)
{
    const qsizetype start = mark ? 2 : 0;
    QByteArray bytes(start + text.size() * 2, Qt::Uninitialized);
    auto *p = reinterpret_cast<unsigned char *>(bytes.data());
    if (mark) {
        *p++ = bigEndian ? 0xFE : 0xFF;
        *p++ = bigEndian ? 0xFF : 0xFE;
    }
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        *p++ = bigEndian ? uchar(u >> 8) : uchar(u & 0xFF);
        *p++ = bigEndian ? uchar(u & 0xFF) : uchar(u >> 8);
    }
    return bytes;
}

// kBig5 and kBig5Combined, made by tools/gen_big5_table.py.
#include "core/big5_table.inc"

constexpr unsigned kBig5Columns = 157;
constexpr std::uint32_t kCombinedMark = 0xFFFF0000u;

// The table cell of a lead and trail byte, or -1 when no pair starts so.
long big5Cell(unsigned char lead, unsigned char trail)
{
    if (lead < 0x81 || lead > 0xFE)
        return -1;
    long col;
    if (trail >= 0x40 && trail <= 0x7E)
        col = trail - 0x40;
    else if (trail >= 0xA1 && trail <= 0xFE)
        col = trail - 0xA1 + 63;
    else
        return -1;
    return long(lead - 0x81) * kBig5Columns + col;
}

// One table lookup a pair, as the GBK decoder does, so a BIG5 novel costs
// what a GBK one costs.
QString decodeBig5(QByteArrayView bytes, bool *allValid = nullptr)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = p + bytes.size();
    QString text(bytes.size(), Qt::Uninitialized); // never more units than bytes
    char16_t *const first = reinterpret_cast<char16_t *>(text.data());
    char16_t *o = first;
    bool valid = true;
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            *o++ = b;
            ++p;
            continue;
        }
        const long cell = end - p >= 2 ? big5Cell(b, p[1]) : -1;
        const std::uint32_t u = cell >= 0 ? kBig5[cell] : 0;
        if (u == 0) {
            *o++ = kReplacement;
            valid = false;
            ++p;
            continue;
        }
        p += 2;
        if (u >= kCombinedMark) {
            *o++ = kBig5Combined[u & 0xFFFF][0];
            *o++ = kBig5Combined[u & 0xFFFF][1];
        } else if (u > 0xFFFF) {
            *o++ = QChar::highSurrogate(u);
            *o++ = QChar::lowSurrogate(u);
        } else {
            *o++ = char16_t(u);
        }
    }
    text.truncate(o - first);
    if (allValid)
        *allValid = valid;
    return text;
}

QByteArray encodeBig5(QStringView text)
{
    // Built once: the standard Big5 area (lead A1..FE) first, so a character
    // that HKSCS repeats lower down keeps its usual code.
    static const std::unordered_map<char32_t, std::uint16_t> reverse = [] {
        std::unordered_map<char32_t, std::uint16_t> map;
        for (unsigned pass = 0; pass < 2; ++pass) {
            for (unsigned row = 0; row < 126; ++row) {
                if ((row + 0x81 >= 0xA1) != (pass == 0))
                    continue;
                for (unsigned col = 0; col < kBig5Columns; ++col) {
                    const std::uint32_t u = kBig5[row * kBig5Columns + col];
                    if (u == 0 || u >= kCombinedMark)
                        continue;
                    const unsigned trail = col < 63 ? col + 0x40 : col - 63 + 0xA1;
                    map.emplace(char32_t(u), std::uint16_t((row + 0x81) << 8 | trail));
                }
            }
        }
        return map;
    }();
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        if (c < 0x80) {
            bytes += char(c);
            continue;
        }
        const auto it = reverse.find(c);
        if (it == reverse.end()) {
            bytes += '?';
            continue;
        }
        bytes += char(it->second >> 8);
        bytes += char(it->second & 0xFF);
    }
    return bytes;
}

CharsetGuesser g_guesser = nullptr;

// The first bytes are enough to tell the kind of a whole novel.
constexpr qsizetype kSampleSize = 64 * 1024;

std::optional<Encoding> utf16ByCjkUnits(QByteArrayView sample);

std::optional<Encoding> utf16ByNulBytes(QByteArrayView sample)
{
    // Line breaks tell the byte order: CR and LF read in the wrong order are
    // U+0D00 and U+0A00, which no Chinese text holds.
    qsizetype leBreaks = 0, beBreaks = 0, even = 0, odd = 0;
    const qsizetype n = sample.size() & ~qsizetype(1);
    for (qsizetype i = 0; i < n; i += 2) {
        const char a = sample[i], b = sample[i + 1];
        leBreaks += b == '\0' && (a == '\r' || a == '\n');
        beBreaks += a == '\0' && (b == '\r' || b == '\n');
        even += a == '\0';
        odd += b == '\0';
    }
    if (leBreaks > beBreaks)
        return Encoding::Utf16LeNoBom;
    if (beBreaks > leBreaks)
        return Encoding::Utf16BeNoBom;
    if (const auto cjk = utf16ByCjkUnits(sample))
        return cjk;
    // ASCII has its zero in the high byte; a CJK character only when its low
    // byte is zero (U+4E00 "一").
    if (odd > 2 * even)
        return Encoding::Utf16LeNoBom;
    if (even > 2 * odd)
        return Encoding::Utf16BeNoBom;
    return std::nullopt;
}

bool isCjkUnit(char16_t u)
{
    return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) ||
           (u >= 0x3000 && u <= 0x303F) || (u >= 0xFF00 && u <= 0xFFEF) ||
           (u >= 0x2000 && u <= 0x206F);
}

std::optional<Encoding> utf16ByCjkUnits(QByteArrayView sample)
{
    const qsizetype units = sample.size() / 2;
    if (units < 8)
        return std::nullopt;
    qsizetype le = 0, be = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(sample.data());
    for (qsizetype i = 0; i < units; ++i, p += 2) {
        le += isCjkUnit(char16_t(p[1] << 8 | p[0]));
        be += isCjkUnit(char16_t(p[0] << 8 | p[1]));
    }
    if (le * 10 >= units * 9 && be * 2 < units)
        return Encoding::Utf16LeNoBom;
    if (be * 10 >= units * 9 && le * 2 < units)
        return Encoding::Utf16BeNoBom;
    return std::nullopt;
}

bool isAsciiLetter(unsigned char b)
{
    return (b | 0x20) >= 'a' && (b | 0x20) <= 'z';
}

// Valid UTF-8 that is more likely GBK: only two-byte sequences, each in the
// GB2312 ideograph rows when read as GBK (lead C2..DF, trail A1..BF), and no
// single one standing beside a Latin letter the way "é" stands in "café".
bool readsAsGbkChinese(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    bool any = false;
    qsizetype i = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < n && p[i] >= 0x80) {
            if (p[i] < 0xC2 || p[i] > 0xDF || i + 1 >= n || p[i + 1] < 0xA1)
                return false;
            i += 2;
        }
        const bool alone = i - start == 2;
        if (alone && ((start > 0 && isAsciiLetter(p[start - 1])) || (i < n && isAsciiLetter(p[i]))))
            return false;
        any = true;
    }
    return any;
}

bool namesBig5(const QByteArray &guess)
{
    return guess.toUpper().startsWith("BIG5");
}

} // namespace

void setCharsetGuesser(CharsetGuesser guess)
{
    g_guesser = guess;
}

Encoding detect(QByteArrayView bytes)
{
    return detect(bytes, g_guesser);
}

Encoding detect(QByteArrayView bytes, CharsetGuesser guess)
{
    // Neither mark can start GBK text (0xFF is no GBK byte, 0xFE 0xFF no pair).
    if (startsWith(bytes, '\xFF', '\xFE'))
        return Encoding::Utf16Le;
    if (startsWith(bytes, '\xFE', '\xFF'))
        return Encoding::Utf16Be;
    const QByteArrayView sample = bytes.first(std::min(bytes.size(), kSampleSize));
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    bool nonAscii = false;
    const bool validUtf8 = isValidUtf8(p, p + bytes.size(), &nonAscii);
    // A UTF-8 mark before valid UTF-8 says what the file is, NULs or not.
    if (validUtf8 && hasBom(bytes))
        return Encoding::Utf8Bom;
    if (sample.contains('\0')) {
        if (const auto utf16 = utf16ByNulBytes(sample))
            return *utf16;
    }
    if (validUtf8) {
        if (!nonAscii || readsAsGbkChinese(bytes))
            return Encoding::Ansi;
        return Encoding::Utf8;
    }
    if (const auto utf16 = utf16ByCjkUnits(sample))
        return *utf16;
    if (guess && namesBig5(guess(sample))) {
        // A character cut at the end of the sample is no fault of the text.
        const QByteArrayView whole = sample.size() < bytes.size() ? sample.chopped(1) : sample;
        bool valid = false;
        decodeBig5(whole, &valid);
        if (valid)
            return Encoding::Big5;
    }
    return Encoding::Ansi;
}

Encoding withMarkOf(QByteArrayView bytes, Encoding chosen)
{
    switch (chosen) {
    case Encoding::Utf8:
    case Encoding::Utf8Bom:
        return hasBom(bytes) ? Encoding::Utf8Bom : Encoding::Utf8;
    case Encoding::Utf16Le:
    case Encoding::Utf16LeNoBom:
        return startsWith(bytes, '\xFF', '\xFE') ? Encoding::Utf16Le : Encoding::Utf16LeNoBom;
    case Encoding::Utf16Be:
    case Encoding::Utf16BeNoBom:
        return startsWith(bytes, '\xFE', '\xFF') ? Encoding::Utf16Be : Encoding::Utf16BeNoBom;
    case Encoding::Ansi:
    case Encoding::Gb18030:
    case Encoding::Big5:
        break;
    }
    return chosen;
}

QString encodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Ansi:
        return QStringLiteral("GBK");
    case Encoding::Gb18030:
        return QStringLiteral("GB18030");
    case Encoding::Big5:
        return QStringLiteral("BIG5");
    case Encoding::Utf8:
    case Encoding::Utf8Bom:
        return QStringLiteral("UTF-8");
    case Encoding::Utf16Le:
    case Encoding::Utf16LeNoBom:
        return QStringLiteral("UTF-16LE");
    case Encoding::Utf16Be:
    case Encoding::Utf16BeNoBom:
        return QStringLiteral("UTF-16BE");
    }
    return QStringLiteral("GBK");
}

std::optional<Encoding> encodingNamed(QStringView name)
{
    for (const Encoding e : {Encoding::Ansi, Encoding::Gb18030, Encoding::Big5, Encoding::Utf8,
                             Encoding::Utf16Le, Encoding::Utf16Be}) {
        if (name.compare(encodingName(e), Qt::CaseInsensitive) == 0)
            return e;
    }
    return std::nullopt;
}

QString decodeDocument(QByteArrayView bytes, Encoding *found)
{
    const Encoding encoding = detect(bytes);
    if (found)
        *found = encoding;
    return decodeAs(bytes, encoding);
}

QString decodeAs(QByteArrayView bytes, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8Bom:
        return fromUtf8Text(hasBom(bytes) ? bytes.sliced(3) : bytes);
    case Encoding::Utf8:
        return fromUtf8Text(bytes);
    case Encoding::Utf16Le:
    case Encoding::Utf16LeNoBom:
        return fromUtf16(startsWith(bytes, '\xFF', '\xFE') ? bytes.sliced(2) : bytes, false);
    case Encoding::Utf16Be:
    case Encoding::Utf16BeNoBom:
        return fromUtf16(startsWith(bytes, '\xFE', '\xFF') ? bytes.sliced(2) : bytes, true);
    case Encoding::Big5:
        return decodeBig5(bytes);
    case Encoding::Ansi:
    case Encoding::Gb18030:
        break;
    }
    return decode(bytes);
}

QByteArray encodeDocument(QStringView text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8Bom:
        return QByteArray(kBom, 3) + text.toUtf8();
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf16Le:
        return toUtf16(text, false, true);
    case Encoding::Utf16Be:
        return toUtf16(text, true, true);
    case Encoding::Utf16LeNoBom:
        return toUtf16(text, false, false);
    case Encoding::Utf16BeNoBom:
        return toUtf16(text, true, false);
    case Encoding::Big5:
        return encodeBig5(text);
    case Encoding::Ansi:
    case Encoding::Gb18030:
        break;
    }
    return encode(text);
}

} // namespace qm::codepage
