#include "core/rtfreader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <random>

using namespace qm;

namespace
{

QByteArray readFixture(const char *name)
{
    QFile file(QStringLiteral(QM_TEST_DATA "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot open " << name;
    return file.readAll();
}

// The run holding the first occurrence of the text.
RtfRun runAt(const RtfDocument &doc, const QString &needle)
{
    qsizetype offset = doc.plainText().indexOf(needle);
    if (offset < 0) {
        ADD_FAILURE() << "text not found: " << needle.toStdString();
        return {};
    }
    for (const RtfRun &run : doc.runs) {
        if (offset < run.text.size())
            return run;
        offset -= run.text.size();
    }
    return {};
}

std::string show(const QString &s)
{
    return s.toStdString();
}

TEST(RtfReader, RichEditGbkPlainText)
{
    const RtfDocument doc = parseRtf(readFixture("richedit-gbk.rtf"));
    EXPECT_EQ(
        show(doc.plainText()),
        show(QStringLiteral("第一章　天地初开\r\n"
                            "　　混沌未分天地乱，茫茫渺渺无人见。红色的字，下划线。\r\n"
                            "Latin text with a brace { and a backslash \\ and a tab:\tend.\r\n"
                            "大字\r\n换行后的文字，欧元€\r\n"
                            "繁體：頭髮。€\r\n")));
}

TEST(RtfReader, RichEditGbkFormatting)
{
    const RtfDocument doc = parseRtf(readFixture("richedit-gbk.rtf"));

    const RtfRun heading = runAt(doc, "第一章");
    EXPECT_EQ(show(heading.text), show("第一章　天地初开"));
    EXPECT_TRUE(heading.bold);
    EXPECT_FALSE(heading.italic);
    EXPECT_EQ(heading.pointSize, 16);
    EXPECT_EQ(show(heading.fontFamily), show("宋体")); // named in GBK bytes

    const RtfRun italic = runAt(doc, "茫茫渺渺");
    EXPECT_EQ(show(italic.text), show("茫茫渺渺"));
    EXPECT_TRUE(italic.italic);
    EXPECT_FALSE(italic.bold);
    EXPECT_EQ(italic.pointSize, 12);

    const RtfRun red = runAt(doc, "红色");
    EXPECT_EQ(show(red.text), show("红色"));
    EXPECT_EQ(red.color, std::optional<quint32>(0xC00000));
    EXPECT_FALSE(runAt(doc, "的字").color.has_value()); // \cf0: the view's colour again

    const RtfRun underlined = runAt(doc, "下划线");
    EXPECT_EQ(show(underlined.text), show("下划线"));
    EXPECT_TRUE(underlined.underline);
    EXPECT_FALSE(runAt(doc, "。\r\nLatin").underline);

    EXPECT_EQ(show(runAt(doc, "Latin").fontFamily), show("Calibri"));

    const RtfRun big = runAt(doc, "大字");
    EXPECT_EQ(show(big.text), show("大字"));
    EXPECT_EQ(big.pointSize, 20);
    EXPECT_EQ(runAt(doc, "换行").pointSize, 12);

    for (const RtfRun &run : doc.runs)
        EXPECT_FALSE(run.text.isEmpty());
    for (qsizetype i = 1; i < doc.runs.size(); ++i)
        EXPECT_FALSE(doc.runs[i].sameFormat(doc.runs[i - 1])) << "unmerged run " << i;
}

TEST(RtfReader, LibreOfficeWriter)
{
    const RtfDocument doc = parseRtf(readFixture("libreoffice-writer.rtf"));
    // Exact text: nothing of the style sheet, \info, page styles or \* groups.
    EXPECT_EQ(show(doc.plainText()),
              show(QStringLiteral(
                  "第一章 天地初开\r\n"
                  "　　混沌未分天地乱，茫茫渺渺无人见。自从盘古破鸿蒙，开辟从兹清浊辨。\r\n"
                  "红色的一句话。 English words, 数字 12345 and a tab: end.\r\n"
                  "大号字体的段落。\r\n"
                  "繁體字：頭髮發展。符号：「引号」——破折号……省略号！€ sign ✓  rare.\r\n")));

    const RtfRun heading = runAt(doc, "第一章");
    EXPECT_EQ(show(heading.text), show("第一章 天地初开\r\n")); // the \par is bold too
    EXPECT_TRUE(heading.bold);
    EXPECT_EQ(heading.pointSize, 24);
    EXPECT_EQ(show(heading.fontFamily), show("Noto Serif CJK SC")); // \dbch\af6

    const RtfRun bold = runAt(doc, "茫茫渺渺");
    EXPECT_EQ(show(bold.text), show("茫茫渺渺"));
    EXPECT_TRUE(bold.bold);
    EXPECT_FALSE(bold.italic);
    EXPECT_FALSE(runAt(doc, "无人见").bold);

    const RtfRun italic = runAt(doc, "清浊辨");
    EXPECT_EQ(show(italic.text), show("清浊辨"));
    EXPECT_TRUE(italic.italic);
    EXPECT_FALSE(italic.bold);

    const RtfRun red = runAt(doc, "红色的一句话。");
    EXPECT_EQ(show(red.text), show("红色的一句话。"));
    EXPECT_EQ(red.color, std::optional<quint32>(0xC00000));
    EXPECT_FALSE(runAt(doc, "English").color.has_value());

    EXPECT_EQ(runAt(doc, "大号字体").pointSize, 20);
    EXPECT_EQ(show(runAt(doc, "English").fontFamily), show("DejaVu Serif")); // \deff3
}

struct EdgeCase {
    const char *name;
    QByteArray input;
    const char *expected; // UTF-8
};

QByteArray bytes(const char *s)
{
    return QByteArray(s);
}

class RtfEdge : public ::testing::TestWithParam<EdgeCase>
{
};

TEST_P(RtfEdge, PlainText)
{
    const EdgeCase &c = GetParam();
    const RtfDocument doc = parseRtf(c.input);
    EXPECT_EQ(show(doc.plainText()), show(QString::fromUtf8(c.expected)));
    for (const RtfRun &run : doc.runs)
        EXPECT_FALSE(run.text.isEmpty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Inputs, RtfEdge,
    ::testing::Values(
        // damaged
        EdgeCase{"empty", bytes(""), ""},
        EdgeCase{"truncated_in_group", bytes(R"({\rtf1 abc{\b bold)"), "abcbold"},
        EdgeCase{"truncated_in_word", bytes(R"({\rtf1 abc\pa)"), "abc"},
        EdgeCase{"truncated_after_backslash", bytes(R"({\rtf1 abc\)"), "abc"},
        EdgeCase{"truncated_in_hex", bytes(R"({\rtf1\ansicpg936 ab\'d6\'d)"), "ab\xEF\xBF\xBD"},
        EdgeCase{"truncated_before_hex", bytes(R"({\rtf1 ab\')"), "ab"},
        EdgeCase{"bad_hex", bytes(R"({\rtf1 a\'zzb})"), "azzb"},
        EdgeCase{"truncated_in_unicode", bytes(R"({\rtf1 ab\u)"), "ab"},
        EdgeCase{"truncated_after_unicode", bytes(R"({\rtf1 ab\u20013)"), "ab中"},
        EdgeCase{"extra_closing_braces", bytes(R"({\rtf1 a}}}b)"), "a"},
        EdgeCase{"text_after_document", bytes(R"({\rtf1 a}b{\rtf1 c})"), "a"},
        EdgeCase{"lone_open_brace", bytes("{"), "{"},
        EdgeCase{"open_brace_inside", bytes(R"({\rtf1 x{)"), "x"},
        EdgeCase{"deep_nesting",
                 bytes("{\\rtf1 ") + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "y}",
                 "xy"},
        EdgeCase{"not_rtf_text", bytes("hello\r\nworld"), "hello\r\nworld"},
        EdgeCase{"not_rtf_gbk", bytes("\xC4\xE3\xBA\xC3"), "你好"},
        EdgeCase{"huge_numbers",
                 bytes(R"({\rtf1\fs99999999999999999999 a\cf99999999999 b\u99999999999 cd\uc99999999999999 e})"),
                 "ab\xEF\xBF\xBD" "de"},
        EdgeCase{"bin_skips_raw_bytes", bytes("{\\rtf1 a\\bin3 {}\\b}"), "ab"},
        EdgeCase{"bin_past_end", bytes(R"({\rtf1 a\bin999999 xyz})"), "a"},
        EdgeCase{"bin_negative", bytes(R"({\rtf1 a\bin-5 x})"), "ax"},
        EdgeCase{"control_bytes", QByteArray("{\\rtf1 a\x01\x02\0b\0c}", 15), "abc"},
        // \u and its fallback
        EdgeCase{"uc1_plain_fallback", bytes(R"({\rtf1 \u20013?\u25991?})"), "中文"},
        EdgeCase{"uc0_no_fallback", bytes(R"({\rtf1\uc0\u20013\u25991?})"), "中文?"},
        EdgeCase{"uc2_hex_fallback", bytes(R"({\rtf1\uc2\u20013\'d6\'d0x})"), "中x"},
        EdgeCase{"fallback_ends_with_group", bytes(R"({\rtf1{\uc2\u20013?}x})"), "中x"},
        EdgeCase{"uc_is_group_local", bytes(R"({\rtf1{\uc0}\u20013?x})"), "中x"},
        EdgeCase{"negative_unicode", bytes(R"({\rtf1\u-3913?})"), "\xEF\x82\xB7"}, // U+F0B7
        EdgeCase{"negative_surrogate_pair", bytes(R"({\rtf1\u-10179?\u-8704?})"), "😀"},
        EdgeCase{"positive_surrogate_pair", bytes(R"({\rtf1\u55357?\u56832?})"), "😀"},
        EdgeCase{"lone_high_surrogate", bytes(R"({\rtf1\u55357?x})"), "\xEF\xBF\xBDx"},
        EdgeCase{"lone_low_surrogate", bytes(R"({\rtf1 a\u56832?})"), "a\xEF\xBF\xBD"},
        // text, breaks and symbols
        EdgeCase{"breaks_and_tab", bytes(R"({\rtf1 a\par b\line c\tab d\par})"), "a\r\nb\r\nc\td\r\n"},
        EdgeCase{"source_line_breaks_ignored", bytes("{\\rtf1 a\r\nb\n\rc\\par\r\nd}"), "abc\r\nd"},
        EdgeCase{"backslash_newline_is_par", bytes("{\\rtf1 a\\\nb}"), "a\r\nb"},
        EdgeCase{"escapes", bytes(R"({\rtf1 \{\}\\})"), "{}\\"},
        EdgeCase{"delimiting_space", bytes(R"({\rtf1\b  two\b0   three})"), " two  three"},
        EdgeCase{"symbols",
                 bytes(R"({\rtf1 a\~b\_c\-d\emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})"),
                 "a\xC2\xA0" "b\xE2\x80\x91" "c\xC2\xAD" "d—–•‘’“”"},
        // code pages
        EdgeCase{"gbk_pairs", bytes(R"({\rtf1\ansi\ansicpg936 \'d6\'d0\'ce\'c4})"), "中文"},
        EdgeCase{"gbk_raw_trail_byte", bytes(R"({\rtf1\ansi\ansicpg936 \'f3w})"), "體"},
        EdgeCase{"gbk_euro", bytes(R"({\rtf1\ansi\ansicpg936 \'80})"), "€"},
        EdgeCase{"cp1252", bytes(R"({\rtf1\ansi\ansicpg1252 caf\'e9 \'80})"), "café €"},
        EdgeCase{"ansi_font_without_ansicpg",
                 bytes(R"({\rtf1\ansi{\fonttbl{\f0\fcharset0 Arial;}}\f0 caf\'e9})"), "café"},
        EdgeCase{"no_code_page_is_system_ansi", bytes(R"({\rtf1\ansi \'d6\'d0})"), "中"},
        EdgeCase{"fcharset134_in_1252_document",
                 bytes(R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset134 SimSun;}})"
                       R"(\f0\'e9\f1\'d6\'d0})"),
                 "é中"},
        EdgeCase{"big5_font", bytes(R"({\rtf1\ansi{\fonttbl{\f0\fcharset136 MingLiU;}}\f0\'a4\'a4})"), "中"},
        // destinations
        EdgeCase{"skipped_destinations",
                 bytes(R"({\rtf1{\info{\title T}{\author A}}{\*\foo F{\bar G}}{\stylesheet{\s0 Normal;}})"
                       R"({\header H}{\footer F}{\pict\pngblip 0102{\*\blipuid 1}}{\object{\result R}})"
                       R"({\field{\*\fldinst HYPERLINK x}{\fldrslt link}} {\*\bkmkstart b}body})"),
                 "link body"},
        EdgeCase{"upr_reads_unicode_half", bytes(R"({\rtf1{\upr{A}{\*\ud{U}}}z})"), "Uz"},
        EdgeCase{"hidden_text", bytes(R"({\rtf1 a{\v hidden}b\v c\v0 d})"), "abd"},
        EdgeCase{"colortbl_text_not_shown", bytes(R"({\rtf1{\colortbl;\red1\green2\blue3;}x})"), "x"}),
    [](const ::testing::TestParamInfo<EdgeCase> &param) { return std::string(param.param.name); });
// clang-format on

TEST(RtfReader, FormatStacksWithGroupsAndMerges)
{
    const RtfDocument doc = parseRtf(
        R"({\rtf1{\colortbl;\red255\green0\blue0;}a{\b\cf1 b{\i c}d}e\lang2052 f\plain g{\ul h\ulnone i})"
        R"({\ul j\ul0 k}{\fs30 l\fs m}})");
    struct Expected {
        const char *text;
        bool bold, italic, underline;
        bool red;
        double size;
    };
    const Expected expected[] = {
        {"a", false, false, false, false, 0},   {"b", true, false, false, true, 0},
        {"c", true, true, false, true, 0},      {"d", true, false, false, true, 0},
        {"efg", false, false, false, false, 0}, {"h", false, false, true, false, 0},
        {"i", false, false, false, false, 0},   {"j", false, false, true, false, 0},
        {"k", false, false, false, false, 0},   {"l", false, false, false, false, 15},
        {"m", false, false, false, false, 0},
    };
    // Only equal neighbours merge: "e", "f" (a \lang between) and "g" (\plain again).
    QStringList texts;
    for (const RtfRun &run : doc.runs)
        texts << run.text;
    EXPECT_EQ(show(texts.join('|')), "a|b|c|d|efg|h|i|j|k|l|m");
    for (const Expected &e : expected) {
        const RtfRun run = runAt(doc, QString::fromUtf8(e.text));
        EXPECT_EQ(run.bold, e.bold) << e.text;
        EXPECT_EQ(run.italic, e.italic) << e.text;
        EXPECT_EQ(run.underline, e.underline) << e.text;
        EXPECT_EQ(run.color, e.red ? std::optional<quint32>(0xFF0000) : std::nullopt) << e.text;
        EXPECT_EQ(run.pointSize, e.size) << e.text;
    }
}

TEST(RtfReader, ColourTable)
{
    // Entry 0 is the view's colour even when the table gives it a value; an
    // entry without components is automatic too; unknown indexes as well.
    const RtfDocument doc =
        parseRtf(R"({\rtf1{\colortbl\red1\green2\blue3;;\red4\green5\blue600;}\cf0 a\cf1 b\cf2 c)"
                 R"(\cf3 d\cf-2 e})");
    EXPECT_FALSE(runAt(doc, "a").color.has_value());
    EXPECT_FALSE(runAt(doc, "b").color.has_value());
    EXPECT_EQ(runAt(doc, "c").color, std::optional<quint32>(0x0405FF));
    EXPECT_FALSE(runAt(doc, "d").color.has_value());
    EXPECT_FALSE(runAt(doc, "e").color.has_value());
    EXPECT_EQ(show(doc.plainText()), "abcde");
}

TEST(RtfReader, FontTable)
{
    const RtfDocument doc = parseRtf(
        R"({\rtf1\ansi\deff1{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;})"
        R"({\f1\froman\fcharset0 Times New Roman{\*\panose 02020603050405020304}{\*\falt Times};})"
        R"(\f2\fswiss Arial;\f3 \u24494?\u36719?\u38597?\u40657?;{\f4 Unclosed})"
        R"(}a\f0 b\f2 c\f3 d\f4 e\f9 f\plain g})");
    EXPECT_EQ(show(runAt(doc, "a").fontFamily), "Times New Roman"); // \deff
    EXPECT_EQ(show(runAt(doc, "b").fontFamily), show("宋体"));
    EXPECT_EQ(show(runAt(doc, "c").fontFamily), "Arial"); // entries without braces
    EXPECT_EQ(show(runAt(doc, "d").fontFamily), show("微软雅黑"));
    EXPECT_EQ(show(runAt(doc, "e").fontFamily), "Unclosed");
    EXPECT_EQ(show(runAt(doc, "f").fontFamily), "");
    EXPECT_EQ(show(runAt(doc, "g").fontFamily), "Times New Roman");
    EXPECT_EQ(show(doc.plainText()), "abcdefg");
}

TEST(RtfReader, AssociatedProperties)
{
    // After \rtlch the \a... words format right-to-left text only; otherwise
    // they are the ordinary ones, and \dbch\af picks the double-byte font.
    const RtfDocument doc = parseRtf(
        R"({\rtf1{\fonttbl{\f0 Latin;}{\f1 CJK;}}\rtlch\ab\ai\afs60\af1\ltrch\f0\dbch\af1 a\loch b)"
        R"({\dbch\ab\afs40 c}{\hich\af1 d}})");
    const RtfRun a = runAt(doc, "a");
    EXPECT_EQ(show(a.fontFamily), "CJK");
    EXPECT_FALSE(a.bold);
    EXPECT_FALSE(a.italic);
    EXPECT_EQ(a.pointSize, 0);
    EXPECT_EQ(show(runAt(doc, "b").fontFamily), "Latin");
    const RtfRun c = runAt(doc, "c");
    EXPECT_TRUE(c.bold);
    EXPECT_EQ(c.pointSize, 20);
    EXPECT_EQ(show(c.fontFamily), "CJK");
    EXPECT_EQ(show(runAt(doc, "d").fontFamily), "Latin");
}

TEST(RtfReader, FontSizeIsBounded)
{
    const RtfDocument doc = parseRtf(R"({\rtf1\fs99999999999 a\fs-4 b\fs0 c\fs7 d})");
    EXPECT_EQ(runAt(doc, "a").pointSize, 1638);
    EXPECT_EQ(runAt(doc, "b").pointSize, 0);
    EXPECT_EQ(runAt(doc, "c").pointSize, 0);
    EXPECT_EQ(runAt(doc, "d").pointSize, 3.5);
}

TEST(RtfReader, LooksLikeRtf)
{
    EXPECT_TRUE(looksLikeRtf("{\\rtf1\\ansi}"));
    EXPECT_TRUE(looksLikeRtf(" \r\n\t{\\rtf"));
    EXPECT_TRUE(looksLikeRtf("\xEF\xBB\xBF{\\rtf1"));
    EXPECT_FALSE(looksLikeRtf(""));
    EXPECT_FALSE(looksLikeRtf("{\\rt"));
    EXPECT_FALSE(looksLikeRtf("{\\RTF1"));
    EXPECT_FALSE(looksLikeRtf("x{\\rtf1"));
    EXPECT_FALSE(looksLikeRtf("{ \\rtf1"));
}

// Random damage to the real files: the reader must neither crash nor hang,
// and can never give more characters than it was given bytes.
TEST(RtfReader, FuzzSmoke)
{
    const QByteArray fixtures[] = {readFixture("richedit-gbk.rtf"),
                                   readFixture("libreoffice-writer.rtf")};
    const char tokens[] = "{}\\'*;0123456789- \r\nuabcdefghx\x80\xff";
    std::mt19937 rng(20240611);
    auto pick = [&](qsizetype bound) {
        return bound <= 0 ? qsizetype(0)
                          : qsizetype(std::uniform_int_distribution<qsizetype>(0, bound - 1)(rng));
    };
    qsizetype totalText = 0;
    for (int round = 0; round < 4000; ++round) {
        QByteArray data = fixtures[round % 2];
        const int edits = 1 + int(pick(8));
        for (int e = 0; e < edits; ++e) {
            const qsizetype at = pick(data.size() + 1);
            switch (pick(5)) {
            case 0: // overwrite with a random byte
                if (at < data.size())
                    data[at] = char(pick(256));
                break;
            case 1: // insert an RTF-significant byte
                data.insert(at, tokens[pick(sizeof tokens - 1)]);
                break;
            case 2: // delete a stretch
                data.remove(at, pick(40));
                break;
            case 3: // truncate
                data.truncate(at);
                break;
            case 4: // repeat a stretch elsewhere
                data.insert(pick(data.size() + 1), data.mid(at, pick(60)));
                break;
            }
        }
        const RtfDocument doc = parseRtf(data);
        const QString text = doc.plainText();
        ASSERT_LE(text.size(), data.size()) << "round " << round;
        for (const RtfRun &run : doc.runs)
            ASSERT_FALSE(run.text.isEmpty()) << "round " << round;
        totalText += text.size();
    }
    EXPECT_GT(totalText, 0); // the mutants were read, not all refused
}

} // namespace
