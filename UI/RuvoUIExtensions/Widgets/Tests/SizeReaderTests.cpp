#include <RuvoUIExtensions/Widgets/Layout/SizeReader.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QFrame>
#include <QVBoxLayout>
#include <QWidget>

#include <vector>

namespace RuvoUIExtensions {
namespace {

using Platform::Views::Binding;
using Platform::Views::OffscreenApplication;
using Platform::Views::Size;

Size sizeOf(const QWidget& widget) {
    return {static_cast<double>(widget.width()), static_cast<double>(widget.height())};
}

TEST(SizeReader, ABindingFollowsAWidgetResizedByItsLayout) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* measured = new QFrame;
    column->addWidget(measured);
    Size size;
    int writes = 0;
    readSize(*measured, Binding<Size>([&] { return size; },
                                      [&](Size next) {
                                          size = next;
                                          ++writes;
                                      }));
    window.resize(300, 200);
    EXPECT_EQ(writes, 0) << "nothing before the widget is shown";
    OffscreenApplication::show(window);
    EXPECT_EQ(size, sizeOf(*measured));
    const QRect before = measured->geometry();

    window.resize(400, 260);
    OffscreenApplication::drain();
    EXPECT_NE(measured->geometry(), before);
    EXPECT_EQ(size, sizeOf(*measured));
}

TEST(SizeReader, ReadsOnEveryShowAndAtOnceOnAVisibleWidget) {
    QWidget window;
    window.resize(120, 80);
    OffscreenApplication::show(window);
    std::vector<Size> reported;
    auto& reader = readSize(window, [&](Size size) { reported.push_back(size); });
    EXPECT_EQ(reported, (std::vector<Size>{{120, 80}})) << "already visible";
    window.hide();
    window.resize(150, 90);
    OffscreenApplication::show(window);
    window.resize(151, 90);
    OffscreenApplication::drain();
    EXPECT_EQ(reported, (std::vector<Size>{{120, 80}, {150, 90}, {151, 90}}));

    delete &reader;
    window.resize(200, 90);
    OffscreenApplication::drain();
    EXPECT_EQ(reported.size(), 3u) << "a deleted reader stops reading";
}

} // namespace
} // namespace RuvoUIExtensions
