#include "core/encodingchoice.h"

#include <gtest/gtest.h>

using namespace qm;
using codepage::Encoding;

TEST(EncodingChoice, KeptPerPathBesideTheOriginalKeys)
{
    const QByteArray before = "[OPTION]\r\ntextFontSize=18\r\n; a comment\r\n";
    ProfileFile file = ProfileFile::fromBytes(before);
    const QString a = QStringLiteral("/书/a|b.txt");
    const QString b = QStringLiteral("/书/b.txt");
    EXPECT_FALSE(rememberedEncoding(file, a).has_value());
    ASSERT_TRUE(rememberEncoding(file, a, Encoding::Big5));
    ASSERT_TRUE(rememberEncoding(file, b, Encoding::Utf16LeNoBom));
    ASSERT_TRUE(rememberEncoding(file, a, Encoding::Gb18030)); // replaces, adds no key
    EXPECT_EQ(rememberedEncoding(file, a), Encoding::Gb18030);
    EXPECT_EQ(rememberedEncoding(file, b), Encoding::Utf16Le);
    EXPECT_FALSE(rememberedEncoding(file, QStringLiteral("/书/a")).has_value());
    EXPECT_FALSE(file.contains(kReaderSection, u"Encoding3"));
    // The original section is left byte for byte.
    EXPECT_TRUE(file.toBytes().startsWith(before)) << file.toBytes().toStdString();
    EXPECT_FALSE(rememberEncoding(file, QStringLiteral("/a\nb.txt"), Encoding::Big5));

    // A kept name the reader does not know is no choice.
    ProfileFile odd = ProfileFile::fromBytes("[Reader]\r\nEncoding1=KOI8-R|/x.txt\r\n");
    EXPECT_FALSE(rememberedEncoding(odd, QStringLiteral("/x.txt")).has_value());
}
