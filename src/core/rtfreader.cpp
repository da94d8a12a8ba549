// RTF reader: one pass over the bytes, a stack of group states, no
// backtracking, so time and memory stay linear in the input whatever it holds.

#include "core/rtfreader.h"

#include "core/codepage.h"
#include "core/fontsize.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace qm
{

bool RtfRun::sameFormat(const RtfRun &o) const
{
    return bold == o.bold && italic == o.italic && underline == o.underline &&
           pointSize == o.pointSize && color == o.color && fontFamily == o.fontFamily;
}

QString RtfDocument::plainText() const
{
    qsizetype size = 0;
    for (const RtfRun &run : runs)
        size += run.text.size();
    QString text;
    text.reserve(size);
    for (const RtfRun &run : runs)
        text += run.text;
    return text;
}

namespace
{

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

qsizetype skipLeadingSpace(QByteArrayView data)
{
    qsizetype i = 0;
    if (data.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < data.size() && isSpace(data[i]))
        ++i;
    return i;
}

enum class Kw {
    Unknown,
    // destinations whose content is not shown
    SkipDest,
    FontTable,
    ColorTable,
    Upr,
    Ud,
    // character formatting
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Hidden,
    Plain,
    FontSize,
    Color,
    Font,
    AssocFont,
    AssocBold,
    AssocItalic,
    AssocFontSize,
    Rtl,
    Ltr,
    Loch,
    Hich,
    Dbch,
    // document and font table
    DefaultFont,
    AnsiCodePage,
    Ansi,
    Mac,
    Pc,
    Pca,
    FontCharset,
    FontCodePage,
    Red,
    Green,
    Blue,
    // text
    Unicode,
    UnicodeSkip,
    Binary,
    Break,
    Tab,
    Cell,
    Symbol, // a fixed character, in KeywordEntry::ch
};

struct KeywordEntry {
    std::string_view name;
    Kw kw;
    char16_t ch = 0;
};

// clang-format off
constexpr KeywordEntry kKeywords[] = {
    // Groups never shown: document information, style and list tables,
    // headers and footers, pictures, objects, shapes, field instructions,
    // footnotes, annotations, bookmarks and the like.
    {"aftncn", Kw::SkipDest}, {"aftnsep", Kw::SkipDest}, {"aftnsepc", Kw::SkipDest},
    {"annotation", Kw::SkipDest}, {"atnauthor", Kw::SkipDest}, {"atndate", Kw::SkipDest},
    {"atnicn", Kw::SkipDest}, {"atnid", Kw::SkipDest}, {"atnparent", Kw::SkipDest},
    {"atnref", Kw::SkipDest}, {"atntime", Kw::SkipDest}, {"atrfend", Kw::SkipDest},
    {"atrfstart", Kw::SkipDest}, {"author", Kw::SkipDest}, {"background", Kw::SkipDest},
    {"bkmkend", Kw::SkipDest}, {"bkmkstart", Kw::SkipDest}, {"blipuid", Kw::SkipDest},
    {"buptim", Kw::SkipDest}, {"category", Kw::SkipDest}, {"colorschememapping", Kw::SkipDest},
    {"comment", Kw::SkipDest}, {"company", Kw::SkipDest}, {"creatim", Kw::SkipDest},
    {"datafield", Kw::SkipDest}, {"datastore", Kw::SkipDest}, {"defchp", Kw::SkipDest},
    {"defpap", Kw::SkipDest}, {"do", Kw::SkipDest}, {"doccomm", Kw::SkipDest},
    {"docvar", Kw::SkipDest}, {"falt", Kw::SkipDest}, {"fldinst", Kw::SkipDest},
    {"filetbl", Kw::SkipDest}, {"fname", Kw::SkipDest}, {"fontemb", Kw::SkipDest},
    {"fontfile", Kw::SkipDest}, {"footer", Kw::SkipDest}, {"footerf", Kw::SkipDest},
    {"footerl", Kw::SkipDest}, {"footerr", Kw::SkipDest}, {"footnote", Kw::SkipDest},
    {"ftncn", Kw::SkipDest}, {"ftnsep", Kw::SkipDest}, {"ftnsepc", Kw::SkipDest},
    {"generator", Kw::SkipDest}, {"header", Kw::SkipDest}, {"headerf", Kw::SkipDest},
    {"headerl", Kw::SkipDest}, {"headerr", Kw::SkipDest}, {"hlinkbase", Kw::SkipDest},
    {"info", Kw::SkipDest}, {"keywords", Kw::SkipDest}, {"latentstyles", Kw::SkipDest},
    {"listoverridetable", Kw::SkipDest}, {"listtable", Kw::SkipDest}, {"manager", Kw::SkipDest},
    {"mmathPr", Kw::SkipDest}, {"nesttableprops", Kw::SkipDest}, {"nonesttables", Kw::SkipDest},
    {"nonshppict", Kw::SkipDest}, {"objdata", Kw::SkipDest}, {"object", Kw::SkipDest},
    {"oldcprops", Kw::SkipDest}, {"oldpprops", Kw::SkipDest}, {"oldsprops", Kw::SkipDest},
    {"oldtprops", Kw::SkipDest}, {"operator", Kw::SkipDest}, {"panose", Kw::SkipDest},
    {"pgdsctbl", Kw::SkipDest}, {"pict", Kw::SkipDest}, {"pn", Kw::SkipDest},
    {"pnseclvl", Kw::SkipDest}, {"pntxta", Kw::SkipDest}, {"pntxtb", Kw::SkipDest},
    {"printim", Kw::SkipDest}, {"private", Kw::SkipDest}, {"protusertbl", Kw::SkipDest},
    {"revtbl", Kw::SkipDest}, {"revtim", Kw::SkipDest}, {"rsidtbl", Kw::SkipDest},
    {"rxe", Kw::SkipDest}, {"shp", Kw::SkipDest}, {"shpinst", Kw::SkipDest},
    {"shppict", Kw::SkipDest}, {"shprslt", Kw::SkipDest}, {"sn", Kw::SkipDest},
    {"sp", Kw::SkipDest}, {"stylesheet", Kw::SkipDest}, {"subject", Kw::SkipDest},
    {"sv", Kw::SkipDest}, {"tc", Kw::SkipDest}, {"template", Kw::SkipDest},
    {"themedata", Kw::SkipDest}, {"title", Kw::SkipDest}, {"txe", Kw::SkipDest},
    {"userprops", Kw::SkipDest}, {"wgrffmtfilter", Kw::SkipDest}, {"xe", Kw::SkipDest},
    {"xmlnstbl", Kw::SkipDest},

    {"fonttbl", Kw::FontTable}, {"colortbl", Kw::ColorTable},
    {"upr", Kw::Upr}, {"ud", Kw::Ud},

    {"b", Kw::Bold}, {"i", Kw::Italic},
    {"ul", Kw::Underline}, {"uld", Kw::Underline}, {"uldash", Kw::Underline},
    {"uldashd", Kw::Underline}, {"uldashdd", Kw::Underline}, {"uldb", Kw::Underline},
    {"ulhwave", Kw::Underline}, {"ulldash", Kw::Underline}, {"ulth", Kw::Underline},
    {"ulthd", Kw::Underline}, {"ulthdash", Kw::Underline}, {"ulthdashd", Kw::Underline},
    {"ulthdashdd", Kw::Underline}, {"ulthldash", Kw::Underline},
    {"ululdbwave", Kw::Underline}, {"ulw", Kw::Underline}, {"ulwave", Kw::Underline},
    {"ulnone", Kw::UnderlineNone}, {"v", Kw::Hidden}, {"plain", Kw::Plain},
    {"fs", Kw::FontSize}, {"cf", Kw::Color}, {"f", Kw::Font},
    {"af", Kw::AssocFont}, {"ab", Kw::AssocBold}, {"ai", Kw::AssocItalic},
    {"afs", Kw::AssocFontSize}, {"rtlch", Kw::Rtl}, {"ltrch", Kw::Ltr},
    {"loch", Kw::Loch}, {"hich", Kw::Hich}, {"dbch", Kw::Dbch},

    {"deff", Kw::DefaultFont}, {"ansicpg", Kw::AnsiCodePage}, {"ansi", Kw::Ansi},
    {"mac", Kw::Mac}, {"pc", Kw::Pc}, {"pca", Kw::Pca},
    {"fcharset", Kw::FontCharset}, {"cpg", Kw::FontCodePage},
    {"red", Kw::Red}, {"green", Kw::Green}, {"blue", Kw::Blue},

    {"u", Kw::Unicode}, {"uc", Kw::UnicodeSkip}, {"bin", Kw::Binary},
    {"par", Kw::Break}, {"line", Kw::Break}, {"sect", Kw::Break}, {"page", Kw::Break},
    {"row", Kw::Break}, {"nestrow", Kw::Break},
    {"tab", Kw::Tab}, {"cell", Kw::Cell}, {"nestcell", Kw::Cell},

    {"emdash", Kw::Symbol, 0x2014}, {"endash", Kw::Symbol, 0x2013},
    {"emspace", Kw::Symbol, 0x2003}, {"enspace", Kw::Symbol, 0x2002},
    {"qmspace", Kw::Symbol, 0x2005}, {"bullet", Kw::Symbol, 0x2022},
    {"lquote", Kw::Symbol, 0x2018}, {"rquote", Kw::Symbol, 0x2019},
    {"ldblquote", Kw::Symbol, 0x201C}, {"rdblquote", Kw::Symbol, 0x201D},
    {"zwj", Kw::Symbol, 0x200D}, {"zwnj", Kw::Symbol, 0x200C},
    {"ltrmark", Kw::Symbol, 0x200E}, {"rtlmark", Kw::Symbol, 0x200F},
};
// clang-format on

const KeywordEntry *findKeyword(std::string_view name)
{
    static const std::vector<const KeywordEntry *> sorted = [] {
        std::vector<const KeywordEntry *> v;
        for (const KeywordEntry &e : kKeywords)
            v.push_back(&e);
        std::sort(v.begin(), v.end(), [](auto *a, auto *b) { return a->name < b->name; });
        return v;
    }();
    auto it =
        std::lower_bound(sorted.begin(), sorted.end(), name,
                         [](const KeywordEntry *e, std::string_view n) { return e->name < n; });
    if (it != sorted.end() && (*it)->name == name)
        return *it;
    return nullptr;
}

// Code pages of the font charsets. 0 stands for "the document's own".
int charsetCodePage(int charset)
{
    switch (charset) {
    case 2: // symbol fonts: their bytes are glyph numbers
        return 28591;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}

// 0x80..0x9F of code page 1252; the rest of it is Latin-1. Undefined
// positions keep their C1 value, as Windows does.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

const char *codecName(int codePage)
{
    switch (codePage) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 932:
        return "Shift_JIS";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 1361:
        return "johab";
    case 10000:
        return "macintosh";
    default:
        return nullptr;
    }
}

enum class Dest : unsigned char { None, Text, Skip, FontTable, ColorTable };
enum class RunType : unsigned char { Loch, Hich, Dbch };

// Everything a group restores when it ends.
struct State {
    Dest dest = Dest::Text;
    Dest uprDest = Dest::None; // what a \ud inside \upr reads into
    RunType runType = RunType::Loch;
    bool bold = false, italic = false, underline = false, hidden = false, rtl = false;
    int fontSize = 0; // half-points, 0 when not set
    int color = 0;
    int font = -1;
    int dbchFont = -1; // font of double-byte text, from \dbch\af
    int uc = 1;
};

struct FormatKey {
    bool bold, italic, underline;
    int fontSize, color, font;
    bool operator==(const FormatKey &) const = default;
};

struct FontInfo {
    QString name;
    int codePage = 0; // 0: the document's
};

// Real documents nest a few dozen groups; deeper braces only count.
constexpr qsizetype kMaxDepth = 1024;
constexpr int kMaxFontSize = int(kMaxFontPoints * 2); // in half-points

class Reader
{
public:
    explicit Reader(QByteArrayView data) : in(data) {}
    RtfDocument run();

private:
    void readControl();
    void handleWord(std::string_view name, bool hasParam, int param);
    void handleSymbol(char c);
    void openGroup();
    void closeGroup();

    void addByte(char byte);
    void addBytes(QByteArrayView bytes);
    void addUnicode(int value);
    void addText(QStringView text);
    void addChar(char16_t ch) { addText(QStringView(&ch, 1)); }
    void flushBytes();
    void endText();
    bool skipping();

    int textCodePage() const;
    QString decode(QByteArrayView bytes, int codePage);

    int entryFontCodePage() const;
    void commitFont();
    void commitColor();

    QByteArrayView in;
    qsizetype pos = 0;
    bool finished = false;

    State cur;
    std::vector<State> stack;
    qsizetype overflowDepth = 0;
    bool starPending = false;
    int skipChars = 0;

    // Document code page: \ansicpg when given, else the system ANSI page.
    int docCodePage = 936;
    bool explicitCodePage = false;
    int charsetCodePage0 = 1252; // what ANSI_CHARSET fonts mean without \ansicpg
    int defaultFont = -1;
    QHash<int, FontInfo> fonts;
    QList<std::optional<quint32>> colors;

    // Font table entry being read.
    int entryFont = -1;
    int entryCharset = -1;
    int entryCodePage = 0;
    QString entryName;

    int red = 0, green = 0, blue = 0;
    bool colorSet = false;

    QByteArray pendingBytes;
    int pendingCodePage = 0;
    char16_t pendingHigh = 0;
    std::map<int, std::unique_ptr<QStringDecoder>> decoders;

    RtfDocument doc;
    FormatKey lastKey{};
    bool haveLastKey = false;
};

RtfDocument Reader::run()
{
    pos = skipLeadingSpace(in);
    const qsizetype n = in.size();
    const char *d = in.data();
    while (pos < n && !finished) {
        const char c = d[pos];
        if (c == '{') {
            ++pos;
            openGroup();
        } else if (c == '}') {
            ++pos;
            closeGroup();
        } else if (c == '\\') {
            ++pos;
            readControl();
        } else if (cur.dest == Dest::Skip) {
            // Pictures and the like are long; pass them quickly.
            ++pos;
            while (pos < n && d[pos] != '{' && d[pos] != '}' && d[pos] != '\\')
                ++pos;
        } else if (c == '\r' || c == '\n') {
            ++pos;
        } else if (c == ';' && cur.dest == Dest::ColorTable) {
            ++pos;
            commitColor();
        } else if (c == ';' && cur.dest == Dest::FontTable) {
            ++pos;
            endText();
            commitFont();
        } else if (c == '\t') {
            ++pos;
            if (skipping())
                continue;
            endText();
            addChar(u'\t');
        } else if (static_cast<unsigned char>(c) < 0x20) {
            ++pos; // stray control bytes carry nothing
        } else if (skipping()) {
            ++pos;
        } else {
            // A stretch of ordinary bytes goes in at once.
            const qsizetype start = pos++;
            while (pos < n) {
                const char e = d[pos];
                if (e == '{' || e == '}' || e == '\\' || e == ';' ||
                    static_cast<unsigned char>(e) < 0x20)
                    break;
                ++pos;
            }
            addBytes(in.sliced(start, pos - start));
        }
    }
    endText();
    if (cur.dest == Dest::FontTable)
        commitFont();
    return std::move(doc);
}

// Counts down the characters that stand in for the last \u.
bool Reader::skipping()
{
    if (skipChars <= 0)
        return false;
    --skipChars;
    return true;
}

void Reader::openGroup()
{
    endText();
    skipChars = 0;
    starPending = false;
    if (qsizetype(stack.size()) >= kMaxDepth) {
        ++overflowDepth;
        return;
    }
    stack.push_back(cur);
}

void Reader::closeGroup()
{
    endText();
    skipChars = 0;
    starPending = false;
    if (overflowDepth > 0) {
        --overflowDepth;
        return;
    }
    if (cur.dest == Dest::FontTable)
        commitFont(); // an entry may lack its ";"
    if (stack.empty()) {
        finished = true;
        return;
    }
    cur = stack.back();
    stack.pop_back();
    // The document ends with the group that opened it.
    if (stack.empty())
        finished = true;
}

void Reader::readControl()
{
    const qsizetype n = in.size();
    if (pos >= n)
        return;
    const char c = in[pos];
    if (!isAlpha(c)) {
        ++pos;
        handleSymbol(c);
        return;
    }
    const qsizetype start = pos;
    while (pos < n && isAlpha(in[pos]))
        ++pos;
    const qsizetype length = pos - start;
    bool negative = false;
    if (pos + 1 < n && in[pos] == '-' && isDigit(in[pos + 1])) {
        negative = true;
        ++pos;
    }
    bool hasParam = false;
    long long value = 0;
    while (pos < n && isDigit(in[pos])) {
        hasParam = true;
        if (value <= INT_MAX)
            value = value * 10 + (in[pos] - '0');
        ++pos;
    }
    if (pos < n && in[pos] == ' ')
        ++pos;
    value = std::min<long long>(value, INT_MAX);
    const int param = int(negative ? -value : value);
    // Longer words than any known one are unknown whatever they spell.
    const std::string_view name =
        length <= 32 ? std::string_view(in.data() + start, size_t(length)) : std::string_view();
    handleWord(name, hasParam, param);
}

void Reader::handleSymbol(char c)
{
    if (c == '\'') {
        // \'hh: one byte in the current code page.
        int hi = pos < in.size() ? hexValue(in[pos]) : -1;
        if (hi < 0)
            return;
        ++pos;
        int lo = pos < in.size() ? hexValue(in[pos]) : -1;
        if (lo < 0)
            return;
        ++pos;
        if (cur.dest == Dest::Skip || skipping())
            return;
        addByte(char(hi * 16 + lo));
        return;
    }
    if (c == '*') {
        endText();
        starPending = true;
        return;
    }
    if (cur.dest == Dest::Skip)
        return;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        // Literal bytes: they may also be the second byte of a double-byte
        // character, so they join the pending bytes.
        if (!skipping())
            addByte(c);
        return;
    default:
        break;
    }
    endText();
    if (skipping())
        return;
    switch (c) {
    case '~':
        addChar(u'\u00A0');
        break;
    case '-':
        addChar(u'\u00AD');
        break;
    case '_':
        addChar(u'\u2011');
        break;
    case '\r':
    case '\n': // a backslash ending a line is a paragraph break
        if (cur.dest == Dest::Text)
            addText(u"\r\n");
        break;
    default:
        break;
    }
}

void Reader::handleWord(std::string_view name, bool hasParam, int param)
{
    const KeywordEntry *entry = findKeyword(name);
    const Kw kw = entry ? entry->kw : Kw::Unknown;
    if (kw == Kw::Binary) {
        // Raw bytes follow, whatever destination they are in.
        endText();
        const qsizetype count = std::clamp<qsizetype>(hasParam ? param : 0, 0, in.size() - pos);
        pos += count;
        skipping();
        return;
    }
    if (kw == Kw::Unicode && hasParam) {
        if (cur.dest == Dest::Skip)
            return;
        starPending = false;
        if (!skipping())
            addUnicode(param);
        skipChars = cur.uc;
        return;
    }
    endText();
    if (starPending) {
        // An optional destination: only the Unicode half of \upr is read.
        starPending = false;
        if (kw != Kw::Ud) {
            cur.dest = Dest::Skip;
            return;
        }
    }
    if (cur.dest == Dest::Skip) {
        if (kw == Kw::Ud && cur.uprDest != Dest::None) {
            cur.dest = cur.uprDest;
            cur.uprDest = Dest::None;
        }
        return;
    }
    const bool on = !hasParam || param != 0;
    switch (kw) {
    case Kw::Unknown:
    case Kw::Binary:
    case Kw::Unicode:
    case Kw::Ud:
        break;
    case Kw::SkipDest:
        cur.dest = Dest::Skip;
        break;
    case Kw::FontTable:
        cur.dest = Dest::FontTable;
        break;
    case Kw::ColorTable:
        cur.dest = Dest::ColorTable;
        colors.clear();
        red = green = blue = 0;
        colorSet = false;
        break;
    case Kw::Upr:
        cur.uprDest = cur.dest;
        cur.dest = Dest::Skip;
        break;
    case Kw::Bold:
        cur.bold = on;
        break;
    case Kw::Italic:
        cur.italic = on;
        break;
    case Kw::Underline:
        cur.underline = on;
        break;
    case Kw::UnderlineNone:
        cur.underline = false;
        break;
    case Kw::Hidden:
        cur.hidden = on;
        break;
    case Kw::Plain:
        cur.bold = cur.italic = cur.underline = cur.hidden = cur.rtl = false;
        cur.fontSize = 0;
        cur.color = 0;
        cur.font = defaultFont;
        cur.dbchFont = -1;
        cur.runType = RunType::Loch;
        break;
    case Kw::FontSize:
        cur.fontSize = hasParam && param > 0 ? std::min(param, kMaxFontSize) : 0;
        break;
    case Kw::Color:
        cur.color = std::max(param, 0);
        break;
    case Kw::Font:
        if (!hasParam)
            break;
        if (cur.dest == Dest::FontTable) {
            commitFont();
            entryFont = param;
        } else {
            cur.font = param;
            if (cur.runType == RunType::Dbch)
                cur.dbchFont = param;
        }
        break;
    // The associated properties (\a...) after \rtlch belong to right-to-left
    // scripts, which this view draws like any other text; otherwise they are
    // the ordinary properties, and \dbch\af names the font of double-byte text.
    case Kw::AssocFont:
        if (hasParam && !cur.rtl && cur.runType == RunType::Dbch)
            cur.dbchFont = param;
        break;
    case Kw::AssocBold:
        if (!cur.rtl)
            cur.bold = on;
        break;
    case Kw::AssocItalic:
        if (!cur.rtl)
            cur.italic = on;
        break;
    case Kw::AssocFontSize:
        if (!cur.rtl)
            cur.fontSize = hasParam && param > 0 ? std::min(param, kMaxFontSize) : 0;
        break;
    case Kw::Rtl:
        cur.rtl = true;
        break;
    case Kw::Ltr:
        cur.rtl = false;
        break;
    case Kw::Loch:
        cur.runType = RunType::Loch;
        break;
    case Kw::Hich:
        cur.runType = RunType::Hich;
        break;
    case Kw::Dbch:
        cur.runType = RunType::Dbch;
        break;
    case Kw::DefaultFont:
        if (hasParam) {
            defaultFont = param;
            cur.font = param;
        }
        break;
    case Kw::AnsiCodePage:
        if (hasParam && param > 0) {
            docCodePage = param;
            explicitCodePage = true;
        }
        break;
    case Kw::Ansi:
        charsetCodePage0 = 1252;
        break;
    case Kw::Mac:
    case Kw::Pc:
    case Kw::Pca:
        charsetCodePage0 = kw == Kw::Mac ? 10000 : kw == Kw::Pc ? 437 : 850;
        if (!explicitCodePage)
            docCodePage = charsetCodePage0;
        break;
    case Kw::FontCharset:
        if (cur.dest == Dest::FontTable)
            entryCharset = param;
        break;
    case Kw::FontCodePage:
        if (cur.dest == Dest::FontTable)
            entryCodePage = std::max(param, 0);
        break;
    case Kw::Red:
    case Kw::Green:
    case Kw::Blue:
        if (cur.dest == Dest::ColorTable) {
            const int v = std::clamp(param, 0, 255);
            (kw == Kw::Red ? red : kw == Kw::Green ? green : blue) = v;
            colorSet = true;
        }
        break;
    case Kw::UnicodeSkip:
        if (hasParam)
            cur.uc = std::max(param, 0);
        break;
    case Kw::Break:
        if (cur.dest == Dest::Text && !skipping())
            addText(u"\r\n");
        break;
    case Kw::Tab:
    case Kw::Cell:
        if (cur.dest == Dest::Text && !skipping())
            addChar(u'\t');
        break;
    case Kw::Symbol:
        if (cur.dest == Dest::Text && !skipping())
            addChar(entry->ch);
        break;
    }
}

int Reader::textCodePage() const
{
    int codePage = 0;
    if (cur.dest == Dest::FontTable) {
        codePage = entryFontCodePage();
    } else {
        const int font =
            cur.runType == RunType::Dbch && cur.dbchFont >= 0 ? cur.dbchFont : cur.font;
        const auto it = fonts.constFind(font);
        if (it != fonts.cend())
            codePage = it->codePage;
    }
    return codePage > 0 ? codePage : docCodePage;
}

void Reader::addByte(char byte)
{
    addBytes(QByteArrayView(&byte, 1));
}

void Reader::addBytes(QByteArrayView bytes)
{
    if (cur.dest == Dest::Text ? cur.hidden : cur.dest != Dest::FontTable)
        return;
    if (pendingBytes.isEmpty())
        pendingCodePage = textCodePage();
    pendingBytes.append(bytes);
}

// Consecutive bytes are decoded together: a double-byte character may come as
// two \'hh escapes, or as one escape and a plain character.
void Reader::flushBytes()
{
    if (pendingBytes.isEmpty())
        return;
    const QString text = decode(pendingBytes, pendingCodePage);
    pendingBytes.clear();
    addText(text);
}

void Reader::endText()
{
    flushBytes();
    if (pendingHigh) {
        pendingHigh = 0;
        addChar(u'\uFFFD');
    }
}

void Reader::addUnicode(int value)
{
    flushBytes();
    if (value < 0)
        value += 65536;
    if (value == 0)
        return;
    if (value < 0 || value > 0x10FFFF) {
        endText();
        addChar(u'\uFFFD');
        return;
    }
    if (value >= 0xD800 && value <= 0xDBFF) {
        endText();
        pendingHigh = char16_t(value);
        return;
    }
    if (value >= 0xDC00 && value <= 0xDFFF) {
        if (pendingHigh) {
            const char16_t pair[2] = {pendingHigh, char16_t(value)};
            pendingHigh = 0;
            addText(QStringView(pair, 2));
        } else {
            addChar(u'\uFFFD');
        }
        return;
    }
    endText();
    if (value > 0xFFFF) {
        const char32_t cp = char32_t(value);
        addText(QString::fromUcs4(&cp, 1));
    } else {
        addChar(char16_t(value));
    }
}

void Reader::addText(QStringView text)
{
    if (text.isEmpty())
        return;
    if (pendingHigh) {
        pendingHigh = 0;
        addChar(u'\uFFFD');
    }
    if (cur.dest == Dest::FontTable) {
        if (entryFont >= 0)
            entryName += text;
        return;
    }
    if (cur.dest != Dest::Text || cur.hidden)
        return;
    const int font = cur.runType == RunType::Dbch && cur.dbchFont >= 0 ? cur.dbchFont : cur.font;
    const FormatKey key{cur.bold, cur.italic, cur.underline, cur.fontSize, cur.color, font};
    if (!haveLastKey || !(key == lastKey)) {
        RtfRun run;
        run.bold = key.bold;
        run.italic = key.italic;
        run.underline = key.underline;
        run.pointSize = key.fontSize / 2.0;
        if (key.color > 0 && key.color < colors.size())
            run.color = colors[key.color];
        run.fontFamily = fonts.value(font).name;
        if (doc.runs.isEmpty() || !doc.runs.last().sameFormat(run))
            doc.runs.append(run);
        lastKey = key;
        haveLastKey = true;
    }
    doc.runs.last().text += text;
}

QString Reader::decode(QByteArrayView bytes, int codePage)
{
    switch (codePage) {
    case 936:
    case 20936:
    case 54936:
        return codepage::decode(bytes);
    case 65001:
        return QString::fromUtf8(bytes);
    case 20127:
    case 28591:
        return QString::fromLatin1(bytes);
    case 1252: {
        QString text(bytes.size(), Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const unsigned char b = static_cast<unsigned char>(bytes[i]);
            out[i] = b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b);
        }
        return text;
    }
    default:
        break;
    }
    auto &decoder = decoders[codePage];
    if (!decoder) {
        QByteArray name = codecName(codePage);
        if (name.isEmpty())
            name = "windows-" + QByteArray::number(codePage);
        decoder =
            std::make_unique<QStringDecoder>(name.constData(), QStringDecoder::Flag::Stateless);
    }
    if (!decoder->isValid())
        return QString::fromLatin1(bytes);
    return decoder->decode(bytes);
}

// Code page of the font table entry being read; 0 for the document's.
int Reader::entryFontCodePage() const
{
    if (entryCodePage > 0)
        return entryCodePage;
    // ANSI_CHARSET fonts follow \ansicpg when the document names one: many
    // writers mark GBK text that way. Without it they are Windows-1252.
    if (entryCharset == 0)
        return explicitCodePage ? 0 : charsetCodePage0;
    return charsetCodePage(entryCharset);
}

void Reader::commitFont()
{
    if (entryFont >= 0) {
        FontInfo info;
        info.name = entryName.trimmed();
        info.codePage = entryFontCodePage();
        fonts.insert(entryFont, info);
    }
    entryFont = -1;
    entryCharset = -1;
    entryCodePage = 0;
    entryName.clear();
}

void Reader::commitColor()
{
    // An entry without components is the automatic colour.
    colors.append(
        colorSet ? std::optional<quint32>(quint32(red) << 16 | quint32(green) << 8 | quint32(blue))
                 : std::nullopt);
    red = green = blue = 0;
    colorSet = false;
}

} // namespace

bool looksLikeRtf(QByteArrayView data)
{
    return data.sliced(skipLeadingSpace(data)).startsWith("{\\rtf");
}

RtfDocument parseRtf(QByteArrayView data)
{
    if (!looksLikeRtf(data)) {
        RtfDocument doc;
        const QString text = codepage::decodeDocument(data);
        if (!text.isEmpty()) {
            RtfRun run;
            run.text = text;
            doc.runs.append(run);
        }
        return doc;
    }
    return Reader(data).run();
}

} // namespace qm
