#include <Platform/ModuleKit/Results/RowProtocols.hpp>
#include <Platform/ModuleKit/Widgets/ModuleViews.hpp>
#include <Platform/ModuleKit/Widgets/NoDataViewController.hpp>
#include <Platform/Publishers/CurrentValueSubject.hpp>
#include <Platform/Publishers/Just.hpp>

#include <gtest/gtest.h>

namespace Platform::ModuleKit {
namespace {

using Publishers::Just;

TEST(DetailsItemCellViewTest, ShowsWhatTheContainerPublishes) {
    Publishers::CurrentValueSubject<std::string> title("Weekly digest");
    Publishers::CurrentValueSubject<DetailsItemTitleMarker> marker(DetailsItemTitleMarker::unreadDot);
    auto info = std::make_shared<DetailsItemInfoContainer>(DetailsItemInfoContainer{
        title.eraseToAnyPublisher(),
        Just(std::optional<DetailsItemSubtitleConfig>({DetailsItemSubtitleConfig::Kind::text, "news@shop", "x"})),
        Just(std::optional<std::string>("1.2 MB")), Just(false), Just(std::optional<ModuleImage>()),
        Just(std::optional<ModuleImage>()), std::nullopt, Just(std::optional<std::string>()), std::nullopt,
        Just(DetailsItemControl::checkbox), Just(DetailsItemControl::none), Just(DetailsItemControl::none),
        Just(DetailsItemTitleWeight::semibold), marker.eraseToAnyPublisher(), Just(std::optional<std::string>())});
    for (const auto order : {ViewKit::NiblessView::HookOrder::appearanceFirst,
                             ViewKit::NiblessView::HookOrder::appearanceLast}) {
        auto cell = ViewKit::NiblessView::createWithHookOrder<DetailsItemCellView>(order);
        cell->configure(info);
        EXPECT_EQ(cell->titleLabel().stringValue(), "Weekly digest");
        EXPECT_EQ(cell->subtitleLabel().stringValue(), "news@shop");
        EXPECT_EQ(cell->sizeLabel().stringValue(), "1.2 MB");
        EXPECT_EQ(cell->titleLabel().font().weight(), QFont::DemiBold);
        EXPECT_TRUE(cell->showsUnreadMark());
        title.send("Renamed");
        marker.send(DetailsItemTitleMarker::none);
        EXPECT_EQ(cell->titleLabel().stringValue(), "Renamed");
        EXPECT_FALSE(cell->showsUnreadMark());
        title.send("Weekly digest");
        marker.send(DetailsItemTitleMarker::unreadDot);
    }
}

TEST(NoDataLayoutTest, TheColumnShowsTheContainersTextsAndForwardsReloads) {
    Publishers::CurrentValueSubject<std::string> description("No mails here");
    Publishers::CurrentValueSubject<bool> reload(false);
    auto column = DataManagerLayoutColumnInfo::noDataLayout(
        nullptr, {Just(std::string("All clear")), description.eraseToAnyPublisher(), Just(std::optional<ModuleImage>()), std::nullopt},
        reload.eraseToAnyPublisher());
    auto* controller = dynamic_cast<NoDataViewController*>(column.content.get());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->rootView().titleLabel().stringValue(), "All clear");
    description.send("Nothing left");
    EXPECT_EQ(controller->rootView().descriptionLabel().stringValue(), "Nothing left");
    int reloads = 0;
    ASSERT_TRUE(column.events);
    auto subscription = column.events->sink([&](DataManagerLayoutColumnInfo::Event) { ++reloads; });
    reload.send(true);
    EXPECT_EQ(reloads, 2) << "the current value, then the change";
    EXPECT_EQ(column.footer, nullptr);
}

} // namespace
} // namespace Platform::ModuleKit
