#include <RuvoUIExtensions/Widgets/FrameReaders/FrameReader.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QWidget>

#include <vector>

namespace RuvoUIExtensions {
namespace {

using Platform::Views::Binding;
using Platform::Views::OffscreenApplication;
using Platform::Views::Rect;

struct Recorded {
    Rect value;
    std::vector<Rect> writes;
    Binding<Rect> binding() {
        return Binding<Rect>([this] { return value; },
                             [this](Rect next) {
                                 value = next;
                                 writes.push_back(next);
                             });
    }
};

TEST(FrameReader, WritesOnEveryShowEvenWhenEqualThenOnlyOnChange) {
    QWidget window;
    window.resize(400, 300);
    auto* card = new QWidget(&window);
    card->setGeometry(100, 50, 200, 200);
    setCoordinateSpaceName(*card, "card");
    auto* field = new QWidget(card);
    field->setGeometry(10, 20, 50, 30);

    Recorded global{.value = {110, 70, 50, 30}, .writes = {}};
    Recorded named;
    Recorded local;
    Recorded unnamed;
    readFrame(*field, global.binding(), CoordinateSpace::global());
    readFrame(*field, named.binding(), CoordinateSpace::named("card"));
    readFrame(*field, local.binding(), CoordinateSpace::local());
    readFrame(*field, unnamed.binding(), CoordinateSpace::named("nowhere"));
    field->move(12, 20); // before the first show: no write
    field->move(10, 20);
    EXPECT_TRUE(global.writes.empty());

    OffscreenApplication::show(window);
    EXPECT_EQ(global.writes, (std::vector<Rect>{{110, 70, 50, 30}})) << "written on show though equal";
    EXPECT_EQ(named.writes, (std::vector<Rect>{{10, 20, 50, 30}}));
    EXPECT_EQ(local.writes, (std::vector<Rect>{{0, 0, 50, 30}}));
    EXPECT_EQ(unnamed.writes, global.writes) << "an unknown name measures globally";

    card->move(120, 50);                      // an ancestor moves
    window.move(window.x() + 30, window.y()); // the window moves: nothing changes within it
    field->resize(60, 30);
    field->resize(60, 30);
    OffscreenApplication::drain();
    EXPECT_EQ(global.writes, (std::vector<Rect>{{110, 70, 50, 30}, {130, 70, 50, 30}, {130, 70, 60, 30}}));
    EXPECT_EQ(named.writes, (std::vector<Rect>{{10, 20, 50, 30}, {10, 20, 60, 30}}));
    EXPECT_EQ(local.writes, (std::vector<Rect>{{0, 0, 50, 30}, {0, 0, 60, 30}}));

    field->hide();
    OffscreenApplication::drain();
    field->show();
    OffscreenApplication::drain();
    EXPECT_EQ(global.writes.size(), 4u);
    EXPECT_EQ(global.writes.back(), Rect(130, 70, 60, 30)) << "a new show writes the equal frame again";
}

} // namespace
} // namespace RuvoUIExtensions
