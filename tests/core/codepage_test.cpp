#include "core/codepage.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

using namespace qm::codepage;
using namespace Qt::StringLiterals;

namespace
{

QString chars(std::initializer_list<char32_t> cps)
{
    // Not QString::fromUcs4(), which drops a leading U+FEFF as a byte-order mark.
    QString s;
    for (char32_t c : cps) {
        if (c < 0x10000) {
            s += QChar(char16_t(c));
        } else {
            s += QChar(QChar::highSurrogate(c));
            s += QChar(QChar::lowSurrogate(c));
        }
    }
    return s;
}

std::string hex(const QByteArray &b)
{
    return b.toHex(' ').toStdString();
}

} // namespace

TEST(Codepage, KnownCodesBothWays)
{
    struct Case {
        const char *bytes;
        QString text;
    };
    const Case cases[] = {
        // Novel text with the full-width punctuation and the ideographic space.
        {"\xB5\xDA\xD2\xBB\xD5\xC2\xA1\xA1\xCC\xEC\xCF\xC2\xA3\xAC\xA1\xB0\xC4\xE3\xBA\xC3\xA1\xA3"
         "\xA1\xB1\xA1\xAD\xA1\xAD\xA1\xAA\xA1\xAA\xA1\xA4\xA1\xAB",
         u"第一章　天下，“你好。”……——·～"_s},
        {"\xA1\xA1", u"\u3000"_s},
        {"\x80", u"€"_s},
        {"Ch1\r\n\xB0\xA1\n", u"Ch1\r\n啊\n"_s},
        {"\xA1\xA4", u"\u00B7"_s}, // Microsoft's middle dot, not U+30FB
        {"\xA1\xAA", u"\u2014"_s}, // em dash, not U+2015
        {"\xA3\xA4", u"\uFFE5"_s}, // full-width yen
        {"\x81\x40", u"\u4E02"_s}, // first GBK/3 code
        {"\xFE\x4F", u"\uFA29"_s}, // last ideograph of GBK/4
        {"\xD7\xF9", u"\u5EA7"_s},
        {"\xA2\xE3", u"\uE76C"_s}, // GB18030's euro cell stays private use
        {"\xA8\xBF", u"\uE7C8"_s},
        {"\xA6\xD9", u"\uE78D"_s},
        {"\xFE\x50", u"\uE815"_s},
        {"\xAA\xA1", u"\uE000"_s}, // user-defined areas
        {"\xFE\xFE", u"\uE4C5"_s},
        {"\xA1\x40", u"\uE4C6"_s},
        {"\xA7\xA0", u"\uE765"_s},
        {"\xA3\xA0", u"\uE5E5"_s},
        // Outside GBK: GB18030 four-byte sequences.
        {"\x95\x32\x82\x36", chars({0x20000})},
        {"\x90\x30\x81\x30", chars({0x10000})},
        {"\xE3\x32\x9A\x35", chars({0x10FFFF})},
        {"\x81\x30\x81\x30", u"\u0080"_s},
        {"\x81\x35\xFE\x32", u"\u1E9E"_s},
        {"\x81\x36\xB3\x32", u"\u20AD"_s},
        {"\x81\x35\xF4\x37", u"\u1E3F"_s},
        {"\x84\x31\xA4\x37", u"\uFFFD"_s},
        {"\x83\x39\xFE\x30", u"\uF8F5"_s},
        // GB18030 gives U+01F9 the cell A8BF, which is U+E7C8 here; it takes
        // the four-byte code GB18030 gives U+E7C8 instead.
        {"\x83\x36\xC8\x30", u"\u01F9"_s},
        {"\x83\x36\xCF\x39", u"\u4DAE"_s},
    };
    for (const Case &c : cases) {
        const QByteArray bytes(c.bytes);
        EXPECT_EQ(decode(bytes), c.text) << hex(bytes);
        EXPECT_EQ(hex(encode(c.text)), hex(bytes)) << c.text.toStdString();
    }
}

TEST(Codepage, EveryCharacterSurvivesARoundTrip)
{
    // Each BMP character is encoded on its own, so a wrong length or a code
    // that decodes to another character shows up here.
    int twoByte = 0;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QString text = chars({c});
        const QByteArray bytes = encode(text);
        ASSERT_EQ(decode(bytes), text) << std::hex << uint32_t(c) << " -> " << hex(bytes);
        if (c < 0x80)
            ASSERT_EQ(bytes.size(), 1);
        else if (c == 0x20AC)
            ASSERT_EQ(bytes, "\x80");
        else if (bytes.size() == 2)
            ++twoByte;
        else
            ASSERT_EQ(bytes.size(), 4) << std::hex << uint32_t(c);
    }
    EXPECT_EQ(twoByte, 23940);
}

TEST(Codepage, EveryTwoByteCodeSurvivesARoundTrip)
{
    QByteArray all;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            all.append(char(lead)).append(char(trail));
        }
    }
    const QString text = decode(all);
    EXPECT_EQ(text.size(), all.size() / 2);
    EXPECT_FALSE(text.contains(QChar(0xFFFD)));
    EXPECT_EQ(encode(text), all);
}

TEST(Codepage, InvalidBytesGiveReplacementAndDecodingGoesOn)
{
    struct Case {
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"\xB0", u"\uFFFD"_s}, // lead byte at the end
        {"ab\xB0\xA1\xB0", u"ab啊\uFFFD"_s},
        {"\xB0 x", u"\uFFFD x"_s}, // trail out of range
        {"\xB0\x7F\xB0\xA1", u"\uFFFD\x7F啊"_s},
        {"\xFF\xB0\xA1", u"\uFFFD啊"_s},
        {"\xB0\xFF\xA1", u"\uFFFD\uFFFD\uFFFD"_s},
        {"\x81\x30\x81", u"\uFFFD0\uFFFD"_s}, // cut four-byte sequence
        {"\x81\x30\x81\x2F", u"\uFFFD0\uFFFD/"_s},
        {"\x84\x31\xA5\x30", u"\uFFFD1\uFFFD0"_s}, // past the BMP codes
        {"\x85\x30\x81\x30", u"\uFFFD0\uFFFD0"_s}, // between BMP and planes
        {"\xE3\x32\x9A\x36", u"\uFFFD2\uFFFD6"_s}, // past U+10FFFF
        {"\xFE\x39\xFE\x39\xB0\xA1", u"\uFFFD9\uFFFD9啊"_s},
        {QByteArray("\0\xB0\xA1", 3), QString(QChar(0)) + u"啊"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decode(c.bytes), c.text) << hex(c.bytes);
}

TEST(Codepage, UnpairedSurrogatesBecomeQuestionMarks)
{
    const char16_t lone[] = {u'a', 0xD840, u'b', 0xDC00, u'c', 0xD840};
    EXPECT_EQ(encode(QStringView(lone, 6)), "a?b?c?");
    const char16_t reversed[] = {0xDC00, 0xD840};
    EXPECT_EQ(encode(QStringView(reversed, 2)), "??");
}

TEST(Codepage, LongTextsOfMixedWidthsRoundTrip)
{
    // Long enough to cross the ASCII fast paths and to make encode() grow its
    // buffer for characters that need four bytes.
    QString text;
    for (int i = 0; i < 2000; ++i) {
        text += u"Chapter "_s + QString::number(i) + u"\r\n第一章　天下。"_s;
        text += chars({0x20000, 0x1E9E, 0x20AD, 0xE7C8, 0x01F9});
    }
    const QByteArray bytes = encode(text);
    EXPECT_EQ(decode(bytes), text);

    QString wide;
    for (int i = 0; i < 5000; ++i)
        wide += QChar(0x1E9E);
    EXPECT_EQ(encode(wide).size(), 4 * 5000);
    EXPECT_EQ(decode(encode(wide)), wide);
}

TEST(Codepage, CutPointNeverSplitsACharacter)
{
    // "a" 1 byte, 啊 2 bytes, U+20000 4 bytes, 0xFF an invalid single byte.
    const QByteArray bytes = "a\xB0\xA1\x95\x32\x82\x36\xFF"
                             "b";
    const qsizetype expected[] = {0, 1, 1, 3, 3, 3, 3, 7, 8, 9, 9};
    for (qsizetype max = 0; max < qsizetype(std::size(expected)); ++max)
        EXPECT_EQ(cutPoint(bytes, max), expected[max]) << max;
    // A lead byte whose trail is missing or invalid counts as one byte.
    EXPECT_EQ(cutPoint("\xB0 \xB0", 3), 3);
}

TEST(Codepage, DetectsUtf8Documents)
{
    struct Case {
        QByteArray bytes;
        Encoding encoding;
    };
    const QByteArray longAscii(100, 'x');
    const Case cases[] = {
        {"", Encoding::Ansi},
        {"plain ASCII\r\n", Encoding::Ansi},
        {"\xD6\xD0\xCE\xC4", Encoding::Ansi},         // 中文 in GBK
        {"\xE4\xB8\xAD\xE6\x96\x87", Encoding::Utf8}, // 中文 in UTF-8
        {longAscii + "\xC3\xA9", Encoding::Utf8},
        {"\xF0\x9F\x98\x80", Encoding::Utf8},
        {"\xEF\xBB\xBF", Encoding::Utf8Bom},
        {"\xEF\xBB\xBF"
         "abc",
         Encoding::Utf8Bom},
        {"\xEF\xBB\xBF\xE4\xB8\xAD", Encoding::Utf8Bom},
        {"\xEF\xBB\xBF\xD6\xD0", Encoding::Ansi}, // BOM, then GBK
        // The mark wins over NULs that would look like UTF-16.
        {QByteArray("\xEF\xBB\xBF"
                    "a\0b\0c\0d\0e\0f\0",
                    15),
         Encoding::Utf8Bom},
        {"\xE4\xB8", Encoding::Ansi}, // cut at the end
        {longAscii + "\xE4\xB8", Encoding::Ansi},
        {"\xC0\xAF", Encoding::Ansi}, // overlong
        {"\xE0\x80\xAF", Encoding::Ansi},
        {"\xED\xA0\x80", Encoding::Ansi},     // surrogate
        {"\xF4\x90\x80\x80", Encoding::Ansi}, // above U+10FFFF
        {"\xE4\xB8\x41", Encoding::Ansi},
    };
    for (const Case &c : cases)
        EXPECT_EQ(detect(c.bytes), c.encoding) << hex(c.bytes);
}

TEST(Codepage, DocumentsKeepTheirEncoding)
{
    const QString text = u"第一章\r\n“你好”€ "_s + chars({0x20000});
    struct Case {
        Encoding encoding;
        QByteArray bytes;
    };
    const Case cases[] = {
        {Encoding::Ansi, encode(text)},
        {Encoding::Utf8, text.toUtf8()},
        {Encoding::Utf8Bom, "\xEF\xBB\xBF" + text.toUtf8()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(encodeDocument(text, c.encoding), c.bytes);
        Encoding found = Encoding::Ansi;
        EXPECT_EQ(decodeDocument(c.bytes, &found), text) << hex(c.bytes);
        EXPECT_EQ(found, c.encoding) << hex(c.bytes);
    }

    // Pure ASCII is read as the ANSI code page and written back as it was.
    Encoding found = Encoding::Utf8;
    EXPECT_EQ(decodeDocument("abc\r\n", &found), u"abc\r\n"_s);
    EXPECT_EQ(found, Encoding::Ansi);
    EXPECT_EQ(decodeDocument("\xEF\xBB\xBF", &found), QString());
    EXPECT_EQ(found, Encoding::Utf8Bom);
}

// Only the first mark is the byte-order mark: a U+FEFF after it is text, and
// a text that starts with one survives every encoding.
TEST(Codepage, AZeroWidthNoBreakSpaceAtTheStartIsText)
{
    const QString text = u"\uFEFF第一章"_s;
    for (Encoding e : {Encoding::Ansi, Encoding::Utf8, Encoding::Utf8Bom, Encoding::Utf16Le,
                       Encoding::Utf16Be}) {
        EXPECT_EQ(decodeAs(encodeDocument(text, e), e), text) << int(e);
    }
    const QByteArray twoMarks = "\xEF\xBB\xBF\xEF\xBB\xBF" + u"第一章"_s.toUtf8();
    Encoding found = Encoding::Ansi;
    EXPECT_EQ(decodeDocument(twoMarks, &found), text);
    EXPECT_EQ(found, Encoding::Utf8Bom);
    EXPECT_EQ(encodeDocument(decodeDocument(twoMarks), found), twoMarks);
}
