#include "core/sizelabel.h"

#include <gtest/gtest.h>

using namespace qm;

namespace
{

TEST(SizeLabel, WholeKilobytesPlusOne)
{
    EXPECT_EQ(sizeInK(0), 1);
    EXPECT_EQ(sizeInK(1023), 1);
    EXPECT_EQ(sizeInK(1024), 2);
    EXPECT_EQ(sizeInK(59 * 1024 + 5), 60);
    EXPECT_EQ(sizeText(59), QStringLiteral("59K"));
}

TEST(SizeLabel, PartEstimateFromTheLeadingNumber)
{
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"30000", u"约59K"}, {u"", u"约1K"},        {u"511", u"约1K"}, {u"512", u"约2K"},
        {u"1023.9", u"约2K"}, {u"2048abc", u"约5K"}, {u".", u"约1K"},
    };
    for (const auto &[box, label] : cases)
        EXPECT_EQ(partEstimateText(QStringView(box)), QStringView(label))
            << QString::fromUtf16(box).toStdString();
}

} // namespace
