#include <Platform/ModuleKit/Results/RowProtocols.hpp>
#include <Platform/ModuleKit/Widgets/DetailsNodeOutlineViewUIManager.hpp>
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
    const DetailsItemTitleMarker unread{"Unread"};
    Publishers::CurrentValueSubject<std::optional<DetailsItemTitleMarker>> marker(unread);
    auto info = std::make_shared<DetailsItemInfoContainer>(DetailsItemInfoContainer{
        title.eraseToAnyPublisher(),
        Just(std::optional<DetailsItemSubtitleConfig>({DetailsItemSubtitleConfig::Kind::text, "news@shop", "x"})),
        Just(std::optional<std::string>("1.2 MB")),
        Just(false),
        Just(std::optional<ModuleImage>()),
        Just(std::optional<ModuleImage>()),
        std::nullopt,
        Just(std::optional<std::string>()),
        std::nullopt,
        Just(DetailsItemControl::checkbox),
        Just(DetailsItemControl::none),
        Just(DetailsItemControl::none),
        Just(DetailsItemTitleWeight::semibold),
        marker.eraseToAnyPublisher(),
        Just(std::optional<std::string>()),
        Just(std::optional<Platform::RichText::AttributedString>()),
        Just(DetailsItemLeadingInfoAlignment::left),
        Just(DetailsItemLeadingControlAlignment::center),
        Just(DetailsItemContentAlignment{}),
        Just(1),
        Just(std::optional<double>())});
    for (const auto order :
         {ViewKit::NiblessView::HookOrder::appearanceFirst, ViewKit::NiblessView::HookOrder::appearanceLast}) {
        auto cell = ViewKit::NiblessView::createWithHookOrder<DetailsItemCellView>(order);
        cell->configure(info);
        EXPECT_EQ(cell->titleLabel().stringValue(), "Weekly digest");
        EXPECT_EQ(cell->subtitleLabel().stringValue(), "news@shop");
        EXPECT_EQ(cell->sizeLabel().stringValue(), "1.2 MB");
        EXPECT_EQ(cell->titleLabel().font().weight(), QFont::DemiBold);
        EXPECT_TRUE(cell->showsUnreadMark());
        title.send("Renamed");
        marker.send(std::nullopt);
        EXPECT_EQ(cell->titleLabel().stringValue(), "Renamed");
        EXPECT_FALSE(cell->showsUnreadMark());
        title.send("Weekly digest");
        marker.send(unread);
    }
}

class Row final : public TreeNodes::Node, public DetailsItemInfoRepresentable {
public:
    explicit Row(std::shared_ptr<DetailsItemInfoContainer> info) : Node("row"), info_(std::move(info)) {}
    std::shared_ptr<DetailsItemInfoContainer> detailsItemInfo() override { return info_; }

private:
    std::shared_ptr<DetailsItemInfoContainer> info_;
};

TEST(DetailsNodeOutlineViewUIManagerTest, FillsReusedCellsAndKeepsCustomViewsBeforeTheActionView) {
    auto info = std::make_shared<DetailsItemInfoContainer>(
        DetailsItemInfoContainer{Just(std::string("Receipt")),
                                 Just(std::optional<DetailsItemSubtitleConfig>()),
                                 Just(std::optional<std::string>("3 KB")),
                                 Just(false),
                                 Just(std::optional<ModuleImage>()),
                                 Just(std::optional<ModuleImage>()),
                                 std::nullopt,
                                 Just(std::optional<std::string>("Mon")),
                                 std::nullopt,
                                 Just(DetailsItemControl::checkbox),
                                 Just(DetailsItemControl::none),
                                 Just(DetailsItemControl::none),
                                 Just(DetailsItemTitleWeight::regular),
                                 Just(std::optional<DetailsItemTitleMarker>()),
                                 Just(std::optional<std::string>()),
                                 Just(std::optional<Platform::RichText::AttributedString>()),
                                 Just(DetailsItemLeadingInfoAlignment::left),
                                 Just(DetailsItemLeadingControlAlignment::center),
                                 Just(DetailsItemContentAlignment{}),
                                 Just(1),
                                 Just(std::optional<double>())});
    DetailsNodeOutlineViewUIManager manager;
    DetailsNodeOutlineViewUIManager::Cell cell;
    Row row(info);
    manager.customizeCell(cell, row, 0);
    EXPECT_EQ(cell.rootView().titleLabel().stringValue(), "Receipt");
    TreeNodes::Node plain("plain");
    manager.customizeCell(cell, plain, 1);
    EXPECT_EQ(cell.rootView().titleLabel().stringValue(), "") << "a reused cell keeps nothing of its last row";

    auto& right = cell.rootView().rightView();
    auto* second = new QWidget;
    auto* first = new QWidget;
    right.addCustomView(second, &right.actionView());
    right.addCustomView(first, second);
    EXPECT_EQ(right.customViews(), (std::vector<QWidget*>{first, second}));
    right.removeCustomView(first);
    EXPECT_EQ(right.customViews(), std::vector<QWidget*>{second});
}

TEST(NoDataLayoutTest, TheColumnShowsTheContainersTextsAndForwardsReloads) {
    Publishers::CurrentValueSubject<std::string> description("No mails here");
    Publishers::CurrentValueSubject<bool> reload(false);
    auto column =
        DataManagerLayoutColumnInfo::noDataLayout(nullptr,
                                                  {Just(std::string("All clear")), description.eraseToAnyPublisher(),
                                                   Just(std::optional<ModuleImage>()), std::nullopt},
                                                  reload.eraseToAnyPublisher());
    auto* controller = dynamic_cast<NoDataViewController*>(column.content.get());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->rootView().titleLabel().stringValue(), "All clear");
    description.send("Nothing left");
    EXPECT_EQ(controller->rootView().descriptionLabel().stringValue(), "Nothing left");
    int reloads = 0;
    ASSERT_TRUE(column.events);
    auto subscription = column.events->sink([&](const DataManagerLayoutColumnInfo::Event& event) {
        reloads += event.kind == DataManagerLayoutColumnInfo::Event::Kind::reload ? 1 : 0;
    });
    reload.send(true);
    EXPECT_EQ(reloads, 2) << "the current value, then the change";
    EXPECT_EQ(column.footer, nullptr);
}

} // namespace
} // namespace Platform::ModuleKit
