// Which encoding a document is read in, with the program's real detector
// (uchardet) behind codepage::detect.
#include "core/codepage.h"
#include "platform/documentfile.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

using namespace qm;
using namespace qm::codepage;

namespace
{

const QString kSimplified =
    QStringLiteral("第一章 回家\r\n他第一次回到家，看见门前的老树还在。\r\n");
const QString kTraditional =
    QStringLiteral("第一章 回家\r\n他第一次回到家，看見門前的老樹還在。\r\n");
// Python's "gbk" and "big5hkscs" codecs made these bytes.
const QByteArray kGbk =
    "\xB5\xDA\xD2\xBB\xD5\xC2\x20\xBB\xD8\xBC\xD2\x0D\x0A\xCB\xFB\xB5\xDA\xD2\xBB\xB4\xCE\xBB\xD8"
    "\xB5\xBD\xBC\xD2\xA3\xAC\xBF\xB4\xBC\xFB\xC3\xC5\xC7\xB0\xB5\xC4\xC0\xCF\xCA\xF7\xBB\xB9\xD4"
    "\xDA\xA1\xA3\x0D\x0A";
const QByteArray kBig5 =
    "\xB2\xC4\xA4\x40\xB3\xB9\x20\xA6\x5E\xAE\x61\x0D\x0A\xA5\x4C\xB2\xC4\xA4\x40\xA6\xB8\xA6\x5E"
    "\xA8\xEC\xAE\x61\xA1\x41\xAC\xDD\xA8\xA3\xAA\xF9\xAB\x65\xAA\xBA\xA6\xD1\xBE\xF0\xC1\xD9\xA6"
    "\x62\xA1\x43\x0D\x0A";

QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        bytes += char(bigEndian ? u >> 8 : u & 0xFF);
        bytes += char(bigEndian ? u & 0xFF : u >> 8);
    }
    return bytes;
}

QByteArray randomBytes()
{
    // High bytes with no pattern: neither GBK text nor anything uchardet knows.
    QRandomGenerator random(22);
    QByteArray bytes;
    for (int i = 0; i < 400; ++i)
        bytes += char(0x80 | random.bounded(0x80));
    return bytes;
}

class EncodingDetection : public testing::Test
{
protected:
    void SetUp() override { setCharsetGuesser(&guessCharset); }
    void TearDown() override { setCharsetGuesser(nullptr); }
};

} // namespace

TEST_F(EncodingDetection, TableOfFiles)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        Encoding expected;
        QString text; // null: not compared
    };
    const Case cases[] = {
        {"GBK novel text", kGbk, Encoding::Ansi, kSimplified},
        {"short GBK that is also valid UTF-8",
         QByteArray("\xC4\xBF\xC2\xBC\r\n\xD0\xA1\xCB\xB5\r\n"), Encoding::Ansi,
         QStringLiteral("目录\r\n小说\r\n")},
        {"GB18030 with four-byte characters",
         QByteArray("\xC5\xB7\xD4\xAA\xBA\xCD\x95\x32\x82\x36\xD7\xD6\x81\x39\xEE\x39\x0D\x0A"),
         Encoding::Ansi, QStringLiteral("欧元和\U00020000字\u3400\r\n")},
        {"BIG5", kBig5, Encoding::Big5, kTraditional},
        {"UTF-16 LE without a mark", utf16(kSimplified, false), Encoding::Utf16LeNoBom,
         kSimplified},
        {"UTF-16 BE without a mark", utf16(kSimplified, true), Encoding::Utf16BeNoBom, kSimplified},
        {"UTF-16 LE, no mark, no ASCII",
         utf16(QStringLiteral("第一章回家他第一次回到家看见门前"), false), Encoding::Utf16LeNoBom,
         QStringLiteral("第一章回家他第一次回到家看见门前")},
        {"UTF-16 BE with its mark", QByteArray("\xFE\xFF") + utf16(kSimplified, true),
         Encoding::Utf16Be, kSimplified},
        {"ASCII only", QByteArray("Chapter 1\r\nhello\r\n"), Encoding::Ansi,
         QStringLiteral("Chapter 1\r\nhello\r\n")},
        {"UTF-8 Chinese", kSimplified.toUtf8(), Encoding::Utf8, kSimplified},
        {"UTF-8 Latin with one accent", QByteArray("caf\xC3\xA9\r\n"), Encoding::Utf8,
         QStringLiteral("café\r\n")},
        {"UTF-8 with its mark", QByteArray("\xEF\xBB\xBF") + kSimplified.toUtf8(),
         Encoding::Utf8Bom, kSimplified},
        {"bytes uchardet cannot place", randomBytes(), Encoding::Ansi, QString()},
    };
    for (const Case &c : cases) {
        Encoding found = Encoding::Utf8;
        const QString text = decodeDocument(c.bytes, &found);
        EXPECT_EQ(int(found), int(c.expected)) << c.name;
        if (!c.text.isNull()) {
            EXPECT_EQ(text, c.text) << c.name;
        }
    }
}

TEST_F(EncodingDetection, WithoutTheDetectorUndecidedTextIsGbk)
{
    setCharsetGuesser(nullptr);
    EXPECT_EQ(detect(kBig5), Encoding::Ansi);
    EXPECT_EQ(guessCharset(kBig5).toUpper().left(4), "BIG5");
}

TEST_F(EncodingDetection, Big5ThatIsNotValidBig5StaysGbk)
{
    // A GBK pair with trail 0x80..0xA0 is no BIG5 pair: whatever the guess,
    // a text holding one is not read as BIG5.
    EXPECT_EQ(
        detect(kGbk + QByteArray("\x81\x80"), [](QByteArrayView) { return QByteArray("BIG5"); }),
        Encoding::Ansi);
    EXPECT_EQ(detect(kBig5, [](QByteArrayView) { return QByteArray("BIG5"); }), Encoding::Big5);
}

TEST(Big5, HkscsPairsAndRoundTrip)
{
    // 十　中文, then the HKSCS pair 88 62 (Ê and a combining macron) and 87 40
    // (U+43F0); a bad pair gives U+FFFD for its first byte.
    const QByteArray bytes("\xA4\x51\xA1\x40\xA4\xA4\xA4\xE5\x0D\x0A\x88\x62\x20\x87\x40\x0D\x0A");
    const QString text = QStringLiteral("十　中文\r\n\u00CA\u0304 \u43F0\r\n");
    EXPECT_EQ(decodeAs(bytes, Encoding::Big5), text);
    EXPECT_EQ(decodeAs(QByteArray("\xA4\x51\xA4\x80x"), Encoding::Big5),
              QStringLiteral("十\uFFFD\uFFFDx"));
    EXPECT_EQ(encodeDocument(kTraditional, Encoding::Big5), kBig5);
    // No BIG5 code: written as "?".
    EXPECT_EQ(encodeDocument(QStringLiteral("\U0001F600中"), Encoding::Big5),
              QByteArray("?\xA4\xA4"));
}

TEST(Utf16WithoutMark, WrittenBackWithoutOne)
{
    EXPECT_EQ(encodeDocument(kSimplified, Encoding::Utf16LeNoBom), utf16(kSimplified, false));
    EXPECT_EQ(encodeDocument(kSimplified, Encoding::Utf16BeNoBom), utf16(kSimplified, true));
    EXPECT_EQ(encodeDocument(QStringLiteral("a"), Encoding::Utf16Le), QByteArray("\xFF\xFE"
                                                                                 "a\0",
                                                                                 4));
}

TEST(ReaderChoice, MarkFollowsTheBytes)
{
    EXPECT_EQ(withMarkOf("\xFF\xFE"
                         "a\0",
                         Encoding::Utf16Le),
              Encoding::Utf16Le);
    EXPECT_EQ(withMarkOf("a\0", Encoding::Utf16Le), Encoding::Utf16LeNoBom);
    EXPECT_EQ(withMarkOf("\xEF\xBB\xBF"
                         "a",
                         Encoding::Utf8),
              Encoding::Utf8Bom);
    EXPECT_EQ(withMarkOf("a", Encoding::Utf8Bom), Encoding::Utf8);
    EXPECT_EQ(withMarkOf("a", Encoding::Big5), Encoding::Big5);
    for (const char *name : {"GBK", "gb18030", "BIG5", "UTF-8", "UTF-16LE", "UTF-16BE"})
        EXPECT_EQ(encodingName(*encodingNamed(QString::fromLatin1(name))).toUpper(),
                  QString::fromLatin1(name).toUpper());
    EXPECT_FALSE(encodingNamed(u"EUC-KR").has_value());
}
