#include "core/profilefile.h"

#include "filebytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace qm;
using namespace qm::test;

namespace
{

class ProfileFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString ini = dir.filePath("Options.ini");
};

// A file edited by hand: comments, other sections, odd spacing and letter
// case, LF line ends and no final newline.
const QByteArray kHandEdited = "; Quillmere settings\n"
                               "# edited by hand\n"
                               "[Other]\n"
                               "textFontSize=99\n"
                               "\n"
                               "  [ option ]  ; main section\n"
                               "  TextFontSize =  12  \n"
                               "timlong=5\n"
                               "\n"
                               "; the last one\n"
                               "[Last]\n"
                               "x=1";

TEST_F(ProfileFileTest, ChangingAKeyKeepsEverythingElseByteForByte)
{
    writeBytes(ini, kHandEdited);
    EXPECT_EQ(readIniKey(ini, "OPTION", "textfontsize"), "12");
    EXPECT_EQ(readIniKey(ini, "other", "TEXTFONTSIZE"), "99");

    ASSERT_TRUE(writeIniKey(ini, "OPTION", "textFontSize", "14.25"));
    QByteArray expected = kHandEdited;
    expected.replace("  TextFontSize =  12  \n", "TextFontSize=14.25\n");
    EXPECT_EQ(readBytes(ini), expected);
    EXPECT_EQ(readIniKey(ini, "OPTION", "textFontSize"), "14.25");
    EXPECT_EQ(readIniKey(ini, "Other", "textFontSize"), "99");
}

TEST_F(ProfileFileTest, MissingKeyGoesAfterTheSectionsLastKey)
{
    writeBytes(ini, kHandEdited);
    ASSERT_TRUE(writeIniKey(ini, "OPTION", "Savepath", "/home/a"));
    QByteArray expected = kHandEdited;
    expected.replace("timlong=5\n", "timlong=5\nSavepath=/home/a\n");
    EXPECT_EQ(readBytes(ini), expected);

    // A key of the last section, whose last line has no line end.
    ASSERT_TRUE(writeIniKey(ini, "Last", "y", "2"));
    expected += "\ny=2\n";
    EXPECT_EQ(readBytes(ini), expected);
}

TEST_F(ProfileFileTest, MissingSectionIsAddedAtTheEnd)
{
    writeBytes(ini, kHandEdited);
    ASSERT_TRUE(writeIniKey(ini, "New", "k", "v"));
    EXPECT_EQ(readBytes(ini), kHandEdited + "\n\n[New]\nk=v\n");
    EXPECT_EQ(readIniKey(ini, "new", "K"), "v");
}

TEST_F(ProfileFileTest, MissingFileIsCreatedWithCrLf)
{
    EXPECT_EQ(readIniKey(ini, "OPTION", "text2str"), "");
    ASSERT_TRUE(writeIniKey(ini, "OPTION", "text2str", "30"));
    ASSERT_TRUE(writeIniKey(ini, "OPTION", "text3str", "6"));
    ASSERT_TRUE(writeIniKey(ini, "OPTION", "Openpath", ""));
    EXPECT_EQ(readBytes(ini), "[OPTION]\r\ntext2str=30\r\ntext3str=6\r\nOpenpath=\r\n");
    EXPECT_EQ(readIniKey(ini, "OPTION", "Openpath"), "");
    EXPECT_EQ(readIniKey(ini, "OPTION", "text3str"), "6");
}

TEST_F(ProfileFileTest, CrOnlyLineEndsAreKept)
{
    writeBytes(ini, "[OPTION]\rtimlong=5\r\r[B]\rz=0\r");
    ASSERT_TRUE(writeIniKey(ini, "OPTION", "Fcuti", "False"));
    EXPECT_EQ(readBytes(ini), "[OPTION]\rtimlong=5\rFcuti=False\r\r[B]\rz=0\r");
}

TEST_F(ProfileFileTest, LongValueReadsBackWhole)
{
    QString path = "/home/reader";
    while (path.size() < 200)
        path += QString::fromUtf16(u"/很长的文件夹名字");
    path += "/小说.txt";
    ASSERT_TRUE(writeIniKey(ini, "OPTION", "Openpath", path));
    EXPECT_GT(readBytes(ini).size(), 300);
    EXPECT_EQ(readIniKey(ini, "OPTION", "Openpath"), path);
}

TEST_F(ProfileFileTest, ValuesAreStoredInTheAnsiCodePage)
{
    const QString value = QString::fromUtf16(u"/home/读者/€ 𠀀.txt");
    ASSERT_TRUE(writeIniKey(ini, "OPTION", "Openpath", value));
    // 读者 is B6 C1 D5 DF in GBK, € is 80, 𠀀 the GB18030 sequence 95 32 82 36.
    EXPECT_EQ(readBytes(ini),
              "[OPTION]\r\nOpenpath=/home/\xB6\xC1\xD5\xDF/\x80 \x95\x32\x82\x36.txt\r\n");
    EXPECT_EQ(readIniKey(ini, "OPTION", "Openpath"), value);

    // A GBK character whose second byte is "]" does not close a section name.
    writeBytes(ini, "[OPTION]\r\n[\x81\x5D\r\nk=1\r\n");
    EXPECT_EQ(readIniKey(ini, "OPTION", "k"), "1");
}

TEST_F(ProfileFileTest, ValueIsEverythingAfterTheFirstEqualsSign)
{
    writeBytes(ini, "[OPTION]\nSavepath = a=b \t\ntimlong\t=\t7\n");
    EXPECT_EQ(readIniKey(ini, "OPTION", "Savepath"), "a=b");
    EXPECT_EQ(readIniKey(ini, "OPTION", "timlong"), "7");
}

// A changed key is written as key=value: blanks kept from the old line
// would add to the value's own ones on every save.
TEST_F(ProfileFileTest, RewritingAKeyCarriesNoBlanksOver)
{
    struct Case {
        QByteArray before;
        QString key;
        QString value;
        QByteArray after;
    };
    const Case cases[] = {
        {"[OPTION]\r\nSavepath=  /home/a b\r\n", "Savepath", "/home/a b",
         "[OPTION]\r\nSavepath=/home/a b\r\n"},
        {"[OPTION]\r\nSavepath=  /home/a b\r\n", "savepath", "  /home/a b",
         "[OPTION]\r\nSavepath=  /home/a b\r\n"},
        {"\xEF\xBB\xBF[OPTION]\n \t SaveVisible\t =\t1 \n", "SaveVisible", "0",
         "\xEF\xBB\xBF[OPTION]\nSaveVisible=0\n"},
        {"[OPTION]\nk = 1\n", "k", "", "[OPTION]\nk=\n"},
    };
    for (const Case &c : cases) {
        writeBytes(ini, c.before);
        // The same value saved again and again gives the same bytes.
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(writeIniKey(ini, "OPTION", c.key, c.value));
            EXPECT_EQ(readBytes(ini), c.after) << c.before.constData() << " round " << round;
        }
        EXPECT_EQ(readIniKey(ini, "OPTION", c.key), c.value.trimmed());
    }
}

TEST_F(ProfileFileTest, UnstorableTextIsRefusedAndTheFileKept)
{
    writeBytes(ini, "[OPTION]\r\nOpenpath=/a\r\n");
    EXPECT_FALSE(writeIniKey(ini, "OPTION", "Openpath", "/a\nb=c"));
    EXPECT_FALSE(writeIniKey(ini, "OPTION", "a=b", "1"));
    EXPECT_FALSE(writeIniKey(ini, "OPT]ION", "k", "1"));
    EXPECT_FALSE(writeIniKey(ini, "OPTION", "", "1"));
    EXPECT_EQ(readBytes(ini), "[OPTION]\r\nOpenpath=/a\r\n");
}

TEST_F(ProfileFileTest, ManyKeysAreReadAndWrittenInOnePass)
{
    writeBytes(ini, "[OPTION]\r\nk3=old\r\n");
    ProfileFile profile(ini);
    for (int i = 0; i < 24; ++i)
        ASSERT_TRUE(profile.setValue(u"OPTION", QString("k%1").arg(i), QString::number(i * 10)));
    // Nothing reaches the disk before save().
    EXPECT_EQ(readBytes(ini), "[OPTION]\r\nk3=old\r\n");
    ASSERT_TRUE(profile.save());

    QByteArray expected = "[OPTION]\r\nk3=30\r\n";
    for (int i = 0; i < 24; ++i) {
        if (i != 3)
            expected +=
                QByteArray("k") + QByteArray::number(i) + '=' + QByteArray::number(i * 10) + "\r\n";
    }
    EXPECT_EQ(readBytes(ini), expected);
    const ProfileFile reread(ini);
    EXPECT_EQ(reread.value(u"option", u"K23"), "230");
    EXPECT_FALSE(reread.contains(u"OPTION", u"k24"));
}

TEST(ProfileFileDamaged, UnparsableInputIsKeptAndNeverMatched)
{
    QByteArray allBytes;
    for (int b = 0; b < 256; ++b)
        allBytes += char(b);
    const QByteArray inputs[] = {
        allBytes,
        allBytes + allBytes,
        QByteArray("no equals sign\r\n[unclosed\r\nk=stray\r\n"),
        QByteArray("[OPTION\nk=x\n"),
        QByteArray("k=before any section\n"),
        QByteArray(3, '\0'),
        QByteArray(1 << 20, 'a'),
        QByteArray("\xEF\xBB\xBF[Other]\r\nk=1"),
        QByteArray("=\n[]\n[ ]\n"),
        QByteArray("\r\n\n\r\r\r\n"),
    };
    for (const QByteArray &input : inputs) {
        ProfileFile profile = ProfileFile::fromBytes(input);
        EXPECT_EQ(profile.value(u"OPTION", u"k"), "");
        EXPECT_EQ(profile.toBytes(), input);
        ASSERT_TRUE(profile.setValue(u"OPTION", u"k", u"v"));
        const QByteArray out = profile.toBytes();
        EXPECT_TRUE(out.startsWith(input));
        EXPECT_TRUE(out.endsWith("[OPTION]\r\nk=v\r\n") || out.endsWith("[OPTION]\nk=v\n") ||
                    out.endsWith("[OPTION]\rk=v\r"));
        EXPECT_EQ(ProfileFile::fromBytes(out).value(u"OPTION", u"k"), "v");
    }
}

TEST(ProfileFileDamaged, ByteOrderMarkDoesNotHideTheFirstSection)
{
    const ProfileFile profile = ProfileFile::fromBytes("\xEF\xBB\xBF[OPTION]\r\nk=1\r\n");
    EXPECT_EQ(profile.value(u"OPTION", u"k"), "1");
}

TEST_F(ProfileFileTest, ReadOnlyFolderRefusesTheWriteAndKeepsTheFile)
{
    writeBytes(ini, "[OPTION]\r\nk=old\r\n");
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    const bool folderWritable = QFile(dir.filePath("probe")).open(QIODevice::WriteOnly);
    if (folderWritable) {
        QFile::remove(dir.filePath("probe"));
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "permissions are not enforced for this user";
    }
    EXPECT_FALSE(writeIniKey(ini, "OPTION", "k", "new"));
    EXPECT_FALSE(writeIniKey(ini, "OPTION", "k2", "new"));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(readBytes(ini), "[OPTION]\r\nk=old\r\n");
    // Writing the value the file already holds needs no write.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_TRUE(writeIniKey(ini, "OPTION", "K", "old"));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A write that fails half way (a full disk, simulated by a file-size limit
// that holds for any user) leaves the old file whole.
TEST_F(ProfileFileTest, FailedWriteNeverTruncatesTheOldFile)
{
    const QByteArray old = "[OPTION]\r\nk=old\r\n";
    writeBytes(ini, old);

    const bool written =
        withFileSizeLimit(64, [&] { return writeIniKey(ini, "OPTION", "k", QString(1000, u'x')); });

    EXPECT_FALSE(written);
    EXPECT_EQ(readBytes(ini), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Options.ini"});
}

TEST_F(ProfileFileTest, MissingFolderOrUnreadableFileFails)
{
    EXPECT_FALSE(writeIniKey(dir.filePath("no/such/Options.ini"), "OPTION", "k", "v"));
    // A folder in the file's place is neither read nor replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Options.ini"));
    EXPECT_EQ(readIniKey(ini, "OPTION", "k"), "");
    EXPECT_FALSE(writeIniKey(ini, "OPTION", "k", "v"));
    EXPECT_TRUE(QFileInfo(ini).isDir());
}

} // namespace
