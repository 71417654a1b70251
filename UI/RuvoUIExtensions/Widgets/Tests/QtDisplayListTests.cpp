#include <RuvoUIExtensions/Widgets/Displays/QtDisplayList.hpp>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

namespace RuvoUIExtensions {
namespace {

using Platform::Views::Rect;

TEST(QtDisplayList, ListsThePrimaryScreenFirstWithBottomLeftFrames) {
    const QtDisplayList list;
    const auto displays = list.displays();
    ASSERT_FALSE(displays.empty());
    const QScreen* primary = QGuiApplication::primaryScreen();
    EXPECT_EQ(displays.front().screenID, QtDisplayList::screenID(primary));
    EXPECT_EQ(list.mainDisplayID(), displays.front().screenID);
    EXPECT_NE(displays.front().screenID, 0u);
    EXPECT_EQ(QtDisplayList::screenID(nullptr), 0u);
    EXPECT_EQ(QtDisplayList::screenID(primary), QtDisplayList::screenID(primary)) << "numbers are kept";
    const QRect geometry = primary->geometry();
    EXPECT_EQ(displays.front().frame, Rect(geometry.x(), 0, geometry.width(), geometry.height()));
    // A rectangle at Qt's top-left corner lies at the top of the bottom-left space.
    EXPECT_EQ(QtDisplayList::screenRect(QRect(0, 0, 10, 20)), Rect(0, geometry.height() - 20, 10, 20));
    EXPECT_EQ(primaryDisplay(list), displays.front());
}

} // namespace
} // namespace RuvoUIExtensions
