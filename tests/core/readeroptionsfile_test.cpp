// The boss key and automatic page turning as section "Reader" of Options.ini
// keeps them.
#include "core/readeroptions.h"

#include <gtest/gtest.h>

using namespace qm;

TEST(ReaderOptionsFile, MissingKeysReadAsTheDefaults)
{
    const ReaderOptions o =
        readReaderOptions(ProfileFile::fromBytes("[Reader]\r\nEncoding1=BIG5|/a.txt\r\n"));
    EXPECT_EQ(o.bossKey, "Ctrl+Alt+Z");
    EXPECT_EQ(o.autoTurnSeconds, 8);
    EXPECT_FALSE(o.autoTurnSmooth);
}

TEST(ReaderOptionsFile, ValuesAreReadAndOddOnesKeepOrClampTheirDefault)
{
    struct Case {
        const char *seconds;
        const char *smooth;
        int wantSeconds;
        bool wantSmooth;
    };
    const Case cases[] = {
        {"30", "1", 30, true},
        {"0", "0", 1, false},
        {"-5", "1", 1, true},
        {"601", "0", 600, false},
        {"9999999999999", "1", 600, true},
        {"abc", "yes", 8, false},
        {"", "", 8, false},
    };
    for (const Case &c : cases) {
        const QByteArray bytes =
            QByteArray("[Reader]\r\nBossKey=Ctrl+Shift+F12\r\nAutoTurnSeconds=") + c.seconds +
            "\r\nAutoTurnSmooth=" + c.smooth + "\r\n";
        const ReaderOptions o = readReaderOptions(ProfileFile::fromBytes(bytes));
        EXPECT_EQ(o.autoTurnSeconds, c.wantSeconds) << c.seconds;
        EXPECT_EQ(o.autoTurnSmooth, c.wantSmooth) << c.smooth;
        EXPECT_EQ(o.bossKey, "Ctrl+Shift+F12");
    }
}

TEST(ReaderOptionsFile, AnEmptyBossKeyMeansNone)
{
    EXPECT_EQ(readReaderOptions(ProfileFile::fromBytes("[reader]\nbosskey=\n")).bossKey, "");
}

TEST(ReaderOptionsFile, WritingChangesOnlyItsOwnKeysAndReadsBackTheSame)
{
    const QByteArray before =
        "; mine\r\n[Setting]\r\nFontSize=12\r\n\r\n[Reader]\r\n"
        "Encoding1=BIG5|/书.txt\r\nAutoTurnSeconds = 5 \r\n[Other]\r\nX=1\r\n";
    ProfileFile file = ProfileFile::fromBytes(before);
    ReaderOptions o;
    o.bossKey = QStringLiteral("Meta+F9");
    o.autoTurnSeconds = 120;
    o.autoTurnSmooth = true;
    writeReaderOptions(file, o);
    EXPECT_EQ(readReaderOptions(ProfileFile::fromBytes(file.toBytes())), o);
    EXPECT_EQ(file.toBytes(),
              QByteArray("; mine\r\n[Setting]\r\nFontSize=12\r\n\r\n[Reader]\r\n"
                         "Encoding1=BIG5|/书.txt\r\nAutoTurnSeconds=120\r\n"
                         "BossKey=Meta+F9\r\nAutoTurnSmooth=1\r\n[Other]\r\nX=1\r\n"));
}
