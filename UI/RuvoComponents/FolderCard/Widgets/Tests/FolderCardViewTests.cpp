/*
 * Checks the folder card as a real widget tree in an offscreen window: which sections, rings and
 * buttons appear for which data, their sizes, and where clicks end up. Each card test builds a
 * domain card from the fixtures, shows it through one helper struct and then looks up child
 * widgets by identifier or by C++ type. Tests that change the model drain the event queue before
 * they look again. The last test measures ring views directly, without a window.
 */
#include <RuvoComponents/Cards/Widgets/ActionCardButton.hpp>
#include <RuvoComponents/FolderCard/FolderCardViewModel.hpp>
#include <RuvoComponents/FolderCard/Widgets/FolderCardView.hpp>
#include <RuvoComponents/FolderCard/Widgets/RingChartViews.hpp>

#include "../../../Tests/FolderCardFixtures.hpp"

#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <QVBoxLayout>

namespace RuvoComponents {
namespace {

using Platform::Views::OffscreenApplication;
using RuvoDesignKit::WindowForm;
using namespace Testing;
using DomainCard = RuvoDomain::FolderCard;

// Holds one card on screen for the length of a test. The layout makes the window the view's
// parent, so the window deletes the view, and view is only a borrowed pointer. The model is
// declared before the window and therefore outlives both.
struct ShownFolderCard {
    explicit ShownFolderCard(DomainCard card, WindowForm form = WindowForm::companion())
        : model(std::make_shared<FolderCardViewModel>(message(std::move(card)))) {
        RuvoDesignKit::setWindowForm(window, form);
        view = new FolderCardView(model);
        auto* column = new QVBoxLayout(&window);
        // The alignment keeps the view at the size it asks for. Without it the layout would
        // stretch the view across the 700-point window and the size checks would measure the
        // window instead.
        column->addWidget(view, 0, Qt::AlignLeft | Qt::AlignTop);
        column->addStretch();
        window.resize(700, 900);
        OffscreenApplication::show(window);
        OffscreenApplication::drain();
    }

    // Searches the view's descendants at any depth by object name and gives null when nothing
    // matches, so a test can check for absence as well.
    template <typename T = QWidget> [[nodiscard]] T* find(const QString& identifier) const {
        return view->findChild<T*>(identifier);
    }
    /// The views of a class without its own meta-object, which `findChildren` cannot tell apart.
    template <typename T> [[nodiscard]] std::vector<T*> all() const {
        // Walks every descendant widget and keeps those that dynamic_cast accepts, so the result
        // also serves to count widgets of a type.
        std::vector<T*> found;
        for (auto* child : view->findChildren<QWidget*>()) {
            if (auto* typed = dynamic_cast<T*>(child)) {
                found.push_back(typed);
            }
        }
        return found;
    }
    [[nodiscard]] QAbstractButton* button(const QString& identifier) const { return find<QAbstractButton>(identifier); }

    std::shared_ptr<FolderCardViewModel> model;
    QWidget window;
    FolderCardView* view = nullptr;
};

// Has a home but no disk values. The home is what makes a card of it: the first test uses a Mac
// with categories alone, and that draws nothing.
const DomainCard::Mac homeMac{std::nullopt, {{"dormant_store", 1'000}}, DomainCard::Mac::Home{2'000, 10, 4'000}};

// Keeps the disk's amounts fixed, so that cases differ only in their categories.
DomainCard::Mac diskWith(std::vector<DomainCard::Mac::CategorySize> categories) {
    return diskMac(1'000, 600, 400, std::move(categories));
}

// Categories alone do not count as a Mac part, and a solution cannot bring up the card by itself.
// The view then shrinks to zero size and leaves no gap in the transcript.
TEST(FolderCardView, ACardWithoutFolderOrMacDrawsNothingEvenWithSolutions) {
    ShownFolderCard shown(card({solution(std::nullopt, "A", std::nullopt)}, std::nullopt,
                               DomainCard::Mac{std::nullopt, {{"dormant_store", 1}}, std::nullopt}));
    EXPECT_EQ(shown.view->cardSection(), nullptr);
    EXPECT_EQ(shown.view->solutionsSection(), nullptr);
    EXPECT_EQ(shown.view->size(), QSize(0, 0));
}

// A divider belongs to the solution below it, so n solutions give n - 1 dividers: three give two,
// one gives none. With no solutions the section itself is missing.
TEST(FolderCardView, SolutionsAfterTheFirstStartWithADivider) {
    struct Case {
        std::size_t solutions;
        int dividers;
    };
    for (const auto& c : {Case{0, 0}, Case{1, 0}, Case{3, 2}}) {
        std::vector<DomainCard::Solution> solutions;
        for (std::size_t index = 0; index < c.solutions; ++index) {
            solutions.push_back(solution(std::nullopt, "S" + std::to_string(index), std::nullopt));
        }
        ShownFolderCard shown(card(solutions, folder(1, std::nullopt, {})));
        EXPECT_EQ(shown.view->solutionsSection() != nullptr, c.solutions > 0) << c.solutions;
        EXPECT_EQ(int(shown.all<FolderCardDivider>().size()), c.dividers) << c.solutions;
    }
}

// Both classic variants share one width, and the card section fills the view from edge to edge.
TEST(FolderCardView, TheWidthFollowsTheWindowForm) {
    const std::pair<WindowForm, int> cases[] = {
        {WindowForm::companion(), 380}, {WindowForm::classic(false), 480}, {WindowForm::classic(true), 480}};
    for (const auto& [form, width] : cases) {
        ShownFolderCard shown(card({}, folder(1, std::nullopt, {})), form);
        EXPECT_EQ(shown.view->width(), width);
        EXPECT_EQ(shown.view->cardSection()->width(), width);
    }
}

// The button and the tooltip text must come and go together, so one expected optional drives both
// checks.
TEST(FolderCardView, TheLocationButtonAppearsOnlyWithALocation) {
    struct Case {
        const char* name;
        std::optional<DomainCard::Folder> folder;
        std::optional<DomainCard::Mac> mac;
        std::optional<QString> tooltip;
    };
    const Case cases[] = {
        {"folder without location", folder(1, std::nullopt, {}), std::nullopt, std::nullopt},
        {"folder with a long location", folder(1, std::string("/Users/me/Library/Caches/x"), {}), std::nullopt,
         QString("/Users/\u2026/x")},
        {"mac with home", std::nullopt, homeMac, QString("~")},
        {"mac without home", std::nullopt, diskWith({{"documents", 100}}), std::nullopt},
    };
    for (const auto& c : cases) {
        ShownFolderCard shown(card({}, c.folder, c.mac));
        auto* location = shown.button("Ruvo.FolderCard.location");
        EXPECT_EQ(location != nullptr, c.tooltip.has_value()) << c.name;
        EXPECT_EQ(shown.view->locationTooltip(), c.tooltip) << c.name;
        if (location) {
            // Maps the button into the card section's coordinates, as it may sit inside nested
            // widgets. At a width of 380 it starts at 340 and ends at 364, which leaves 16 points
            // on the right, the same as at the top.
            const QRect inCard(location->mapTo(shown.view->cardSection(), QPoint()), location->size());
            EXPECT_EQ(inCard, QRect(shown.view->cardSection()->width() - 40, 16, 24, 24)) << c.name;
        }
    }
}

// The home wins when a Mac has both parts: its ring replaces the disk's ring and the legend. A
// disk whose only category is "other" still gets its ring, but no legend.
TEST(FolderCardView, AMacCardShowsTheHomeRingOrTheDiskWithItsLegend) {
    struct Case {
        const char* name;
        DomainCard::Mac mac;
        bool homeRing;
        bool diskRing;
        bool legend;
    };
    DomainCard::Mac both = diskWith({{"documents", 300}});
    both.home = homeMac.home;
    const Case cases[] = {
        {"home and disk", both, true, false, false},
        {"disk", diskWith({{"documents", 300}, {"other", 500}}), false, true, true},
        {"disk of other only", diskWith({{"other", 500}}), false, true, false},
    };
    for (const auto& c : cases) {
        ShownFolderCard shown(card({}, std::nullopt, c.mac));
        EXPECT_EQ(!shown.all<HomeShareRingView>().empty(), c.homeRing) << c.name;
        EXPECT_EQ(!shown.all<MacDiskRingView>().empty(), c.diskRing) << c.name;
        EXPECT_EQ(shown.find("Ruvo.MacCard.legend") != nullptr, c.legend) << c.name;
    }
    ShownFolderCard disk(card({}, std::nullopt, diskWith({{"documents", 300}, {"other", 500}})));
    // findChildren searches at every depth, so a widget nested inside a legend entry would change
    // this count too.
    EXPECT_EQ(disk.find("Ruvo.MacCard.legend")->findChildren<QWidget*>().size(), 2);
    EXPECT_NE(disk.find("Ruvo.MacCard.ring"), nullptr);
}

// A running turn is modelled by switching scanning off. That must disable the scan buttons and the
// clickable folder row but leave the file row usable, and switching it on again must restore them.
TEST(FolderCardView, WhileATurnRunsOnlyFileItemsStayEnabled) {
    ShownFolderCard shown(card({solution(std::string("c1"), "Caches", std::string("Scan caches")),
                                solution(std::string("c2"), "Logs", std::nullopt)},
                               folder(1, std::nullopt,
                                      {fileItem("clip.mov", "~/Movies/clip.mov", 1), folderItem("Work", "f_42"),
                                       folderItem("Odd", std::string("x")), folderItem("Bare", std::nullopt)})));
    // Looks the buttons up afresh on each call, so no pointer is kept across a model change that
    // may replace the widgets. A scan button is named after its request, or after its case ID when
    // it has no request, as with c2.
    const auto enabledStates = [&] {
        std::vector<bool> states;
        for (const char* id : {"Ruvo.FolderCard.scan.Scan caches", "Ruvo.FolderCard.scan.c2", "Ruvo.FolderCard.item.0",
                               "Ruvo.FolderCard.item.1"}) {
            auto* button = shown.button(id);
            EXPECT_NE(button, nullptr) << id;
            // A missing button counts as disabled here, which avoids a null dereference while the
            // check above reports it.
            states.push_back(button && button->isEnabled());
        }
        return states;
    };
    EXPECT_EQ(enabledStates(), (std::vector<bool>{true, true, true, true}));
    shown.model->setIsScanEnabled(false);
    // Lets the view catch up with the model before the states are read.
    OffscreenApplication::drain();
    EXPECT_EQ(enabledStates(), (std::vector<bool>{false, false, true, false}));
    shown.model->setIsScanEnabled(true);
    OffscreenApplication::drain();
    EXPECT_EQ(enabledStates(), (std::vector<bool>{true, true, true, true}));
    // Switches scanning off once more, so the inert rows are checked in the disabled state.
    shown.model->setIsScanEnabled(false);
    OffscreenApplication::drain();
    // Inert folder rows take no clicks and carry no hint.
    for (const char* id : {"Ruvo.FolderCard.item.2", "Ruvo.FolderCard.item.3"}) {
        // Looked up as a plain widget, since these rows need not be buttons. Both a folder with
        // the ID "x" and one without an ID end up inert, while "f_42" above is clickable.
        auto* inert = shown.find(id);
        ASSERT_NE(inert, nullptr) << id;
        EXPECT_TRUE(inert->testAttribute(Qt::WA_TransparentForMouseEvents)) << id;
        EXPECT_TRUE(inert->accessibleDescription().isEmpty()) << id;
    }
}

// The callbacks are set after the card is on screen, so this also requires the view to read them
// from the model at click time and not copy them while it is built.
TEST(FolderCardView, ClicksReachTheViewModelsCallbacks) {
    ShownFolderCard shown(card({solution(std::string("c1"), "Caches", std::string("Scan caches"))},
                               folder(1, std::string("/Volumes/Data"), {folderItem("Work", "f_42")})));
    std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> scans;
    std::vector<std::string> described;
    std::vector<Platform::Foundation::URL> shownURLs;
    shown.model->onScan = [&](const auto& caseID, const auto& request) { scans.emplace_back(caseID, request); };
    shown.model->onDescribeFolder = [&](const std::string& text) { described.push_back(text); };
    shown.model->onShowInFinder = [&](const Platform::Foundation::URL& url) { shownURLs.push_back(url); };
    for (const char* id : {"Ruvo.FolderCard.scan.Scan caches", "Ruvo.FolderCard.item.0", "Ruvo.FolderCard.location"}) {
        auto* button = shown.button(id);
        // Has to be an ASSERT: the next line would dereference a null button.
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    // The outer parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces. A scan passes on both the case ID and the request text.
    EXPECT_EQ(scans, (decltype(scans){{std::string("c1"), std::string("Scan caches")}}));
    EXPECT_EQ(described, std::vector<std::string>{"What's in folder f_42?"});
    // Stops the test before the element access below if no URL arrived.
    ASSERT_EQ(shownURLs.size(), 1u);
    EXPECT_EQ(shownURLs[0], Platform::Foundation::URL::fileURL("/Volumes/Data", true));
}

TEST(FolderCardView, TheFolderSectionShowsItsRingLegendAndItems) {
    // Sizes use decimal units: 2,500,000,000 bytes read as 2.5 GB, where binary units would give
    // about 2.3. The two halves of the type split must give two arcs.
    ShownFolderCard shown(
        card({}, folder(2'500'000'000, std::nullopt, {fileItem("a", "/a", 1)},
                        std::vector<DomainCard::Folder::TypeShare>{{"media_video", 0.5}, {"document", 0.5}})));
    ASSERT_EQ(shown.all<FolderSizeRingView>().size(), 1u);
    auto* ring = shown.all<FolderSizeRingView>().front();
    EXPECT_EQ(ring->objectName(), "Ruvo.FolderCard.ring");
    EXPECT_EQ(ring->accessibleName(), "2.5 GB");
    EXPECT_EQ(ring->arcs().size(), 2u);
    EXPECT_EQ(ring->size(), QSize(104, 104));
    EXPECT_NE(shown.find("Ruvo.FolderCard.legend"), nullptr);
    EXPECT_NE(shown.find("Ruvo.FolderCard.largestItems"), nullptr);
    EXPECT_NE(shown.find("Ruvo.FolderCard.title"), nullptr);
}

// The label check needs only font metrics and the two texts, so these views are never shown. An
// unknown share gives no stroke, while a share of 1.0 gives a single full one.
TEST(RingChartView, TheLabelStacksOnlyWhenTooWide) {
    const HomeShareRingView narrow("1", "KB", std::nullopt);
    EXPECT_FALSE(narrow.isLabelStacked());
    const HomeShareRingView wide("1235", "terabytes", std::nullopt);
    EXPECT_TRUE(wide.isLabelStacked());
    EXPECT_TRUE(narrow.strokes().empty());
    EXPECT_EQ(HomeShareRingView("1", "KB", 1.0).strokes().size(), 1u);
}

} // namespace
} // namespace RuvoComponents
