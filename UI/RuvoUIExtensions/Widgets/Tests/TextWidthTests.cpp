#include <RuvoUIExtensions/Widgets/Geometry/TextWidth.hpp>

#include <gtest/gtest.h>

#include <QFont>

namespace RuvoUIExtensions {
namespace {

TEST(TextWidth, IsTheOneLineAdvanceAndZeroForTheEmptyText) {
    QFont font("DejaVu Sans");
    font.setPointSizeF(13);
    EXPECT_EQ(calculateWidth("", font), 0);
    const double one = calculateWidth("abc", font);
    EXPECT_GT(one, 0);
    EXPECT_GT(calculateWidth("abcabc", font), one);
}

} // namespace
} // namespace RuvoUIExtensions
