#include <RuvoComponents/Tips/Widgets/TipView.hpp>
#include <RuvoComponents/Tips/Widgets/TipsReloadButton.hpp>
#include <RuvoComponents/Tips/Widgets/TipsView.hpp>

#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <QVariantAnimation>

#include <memory>
#include <set>

namespace RuvoComponents {
namespace {

using Platform::Views::OffscreenApplication;
using RuvoDesignKit::WindowForm;

const std::vector<TipsView::Item> threeTips{
    {"trash", "Empty the trash"}, {"downloads", "Tidy downloads"}, {"large", "Find large files"}};

/// A row in a window of the given form and width, recording what it reports and chooses.
struct Row {
    Row(WindowForm form, int width, std::vector<TipsView::Item> items, bool isFetching) {
        RuvoDesignKit::setWindowForm(window, form);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        view = new TipsView(
            std::move(items), isFetching, [this](const TipsView::Item& item) { selected.push_back(item); },
            [this] { ++reloads; }, [this](const TipsPresentationResult& result) { reports.push_back(result); });
        column->addWidget(view);
        column->addStretch();
        window.resize(width, 120);
        OffscreenApplication::show(window);
        OffscreenApplication::drain();
    }
    // The view reports each layout pass later, from the run loop, to handlers that write into this row: they run
    // while it still stands, not in a later test of the same process.
    ~Row() { OffscreenApplication::drain(); }
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;

    [[nodiscard]] static bool hidden(const QWidget& chip) { return chip.geometry() == QRect(0, -2000, 0, 0); }

    QWidget window;
    TipsView* view = nullptr;
    std::vector<TipsPresentationResult> reports;
    std::vector<TipsView::Item> selected;
    int reloads = 0;
};

TEST(TipsView, SizeFollowsTheForm) {
    const struct {
        WindowForm form;
        int offered;
        QSize size;
    } cases[] = {{WindowForm::companion(), 600, QSize(380, 53)},
                 {WindowForm::companion(), 300, QSize(380, 53)},
                 {WindowForm::classic(false), 600, QSize(600, 53)},
                 {WindowForm::classic(true), 450, QSize(450, 53)}};
    for (const auto& test : cases) {
        Row row(test.form, test.offered, threeTips, false);
        EXPECT_EQ(row.view->size(), test.size) << test.offered;
    }
}

TEST(TipsView, ShowsWhatFitsAndReportsTheRestAfterThePass) {
    const std::vector<TipsView::Item> items{
        {"a", "Empty the trash"}, {"wide", "Remove every unused application and all of its leftovers"}, {"b", "Sort"}};
    Row row(WindowForm::companion(), 400, items, false);
    const auto& chips = row.view->chips();
    ASSERT_EQ(chips.size(), 3U);
    EXPECT_EQ(row.view->reloadButton()->objectName(), "Tips Reload Button");
    EXPECT_EQ(row.view->reloadButton()->chip()->objectName(), "Tip Without Id");
    EXPECT_EQ(chips[0]->objectName(), "tip-a");
    EXPECT_EQ(chips[1]->objectName(), "tip-wide");
    EXPECT_EQ(chips[2]->objectName(), "tip-b");
    EXPECT_EQ(chips[0]->label().text, "Empty the trash");

    // Reload button, then the first tip after the spacing, the wide one hidden, the short one after the first.
    const auto reload = row.view->reloadButton()->geometry();
    EXPECT_EQ(reload.topLeft(), QPoint(0, 0));
    EXPECT_EQ(reload.height(), 30);
    EXPECT_EQ(chips[0]->geometry().topLeft(), QPoint(reload.width() + 8, 0));
    EXPECT_EQ(chips[0]->size(), chips[0]->sizeHint());
    EXPECT_TRUE(Row::hidden(*chips[1]));
    EXPECT_EQ(chips[2]->x(), chips[0]->geometry().right() + 1 + 8);

    ASSERT_FALSE(row.reports.empty());
    const TipsPresentationResult expected{{"a", "b"}, {"wide"}};
    EXPECT_EQ(row.reports.back(), expected);

    // Every pass reports once, from the run loop and not inside the pass, also when nothing changed.
    const auto before = row.reports.size();
    row.view->setItems(items, false);
    EXPECT_EQ(row.reports.size(), before);
    OffscreenApplication::drain();
    ASSERT_EQ(row.reports.size(), before + 1);
    EXPECT_EQ(row.reports.back(), expected);

    OffscreenApplication::click(*row.view->chips()[2]);
    ASSERT_EQ(row.selected.size(), 1U);
    EXPECT_EQ(row.selected.front(), items[2]);
    OffscreenApplication::click(*row.view->reloadButton()->chip());
    EXPECT_EQ(row.reloads, 1);
    // Paints without a painter fault.
    EXPECT_FALSE(row.view->grab().isNull());
}

TEST(TipsView, ChipEndingOnTheEdgeFitsAndTooNarrowARowHidesTheReloadButton) {
    Row probe(WindowForm::classic(false), 600, {{"a", "Empty the trash"}}, false);
    const int end = probe.view->chips().front()->geometry().right() + 1;

    Row exact(WindowForm::classic(false), end, {{"a", "Empty the trash"}}, false);
    EXPECT_EQ(exact.view->width(), end);
    EXPECT_FALSE(Row::hidden(*exact.view->chips().front()));
    EXPECT_EQ(exact.reports.back(), (TipsPresentationResult{{"a"}, {}}));

    Row short_(WindowForm::classic(false), end - 1, {{"a", "Empty the trash"}}, false);
    EXPECT_TRUE(Row::hidden(*short_.view->chips().front()));
    EXPECT_EQ(short_.reports.back(), (TipsPresentationResult{{}, {"a"}}));

    Row narrow(WindowForm::classic(false), 20, {{"a", "Sort"}}, false);
    EXPECT_TRUE(Row::hidden(*narrow.view->reloadButton()));
    EXPECT_EQ(narrow.reports.back(), (TipsPresentationResult{{}, {"a"}}));
}

TEST(TipsView, PlaceholdersStandInWhileFetchingOrWithoutTips) {
    for (const auto& [items, isFetching] :
         {std::pair{std::vector<TipsView::Item>{}, false}, std::pair{threeTips, true}}) {
        Row row(WindowForm::companion(), 400, items, isFetching);
        const auto& chips = row.view->chips();
        ASSERT_EQ(chips.size(), 3U);
        std::set<QString> identifiers;
        const std::size_t lengths[] = {20, 24, 22};
        for (std::size_t index = 0; index < chips.size(); ++index) {
            EXPECT_EQ(chips[index]->label().text, QString(static_cast<int>(lengths[index]), ' '));
            const auto identifier = chips[index]->objectName();
            EXPECT_TRUE(identifier.startsWith("placeholder-")) << identifier.toStdString();
            EXPECT_EQ(identifier.size(), 12 + 36);
            identifiers.insert(identifier);
        }
        EXPECT_EQ(identifiers.size(), 3U);
        EXPECT_EQ(row.reports.back(), TipsPresentationResult{});
        EXPECT_EQ(row.view->reloadButton()->isEnabled(), !isFetching);
        EXPECT_EQ(row.view->reloadButton()->isSpinning(), isFetching);
        EXPECT_EQ(row.view->reloadButton()->spin() != nullptr, isFetching);
        OffscreenApplication::click(*row.view->reloadButton()->chip());
        EXPECT_EQ(row.reloads, isFetching ? 0 : 1);
    }
}

TEST(TipsView, TheSpinnerStopsAtOnceWhenFetchingEnds) {
    Row row(WindowForm::companion(), 400, threeTips, true);
    auto* reload = row.view->reloadButton();
    ASSERT_NE(reload->spin(), nullptr);
    reload->spin()->setCurrentTime(125);
    EXPECT_DOUBLE_EQ(reload->rotation(), 90);
    row.view->setItems(threeTips, false);
    EXPECT_EQ(reload->spin(), nullptr);
    EXPECT_EQ(reload->rotation(), 0);
    EXPECT_TRUE(reload->isEnabled());
    ASSERT_EQ(row.view->chips().size(), 3U);
    EXPECT_EQ(row.view->chips().front()->objectName(), "tip-trash");
}

TEST(TipsView, EmptyPlaceholderListLeavesTheReloadButtonAlone) {
    const auto saved = TipsView::placeholderTips;
    TipsView::placeholderTips.clear();
    {
        Row row(WindowForm::companion(), 400, threeTips, true);
        EXPECT_TRUE(row.view->chips().empty());
        EXPECT_EQ(row.view->reloadButton()->geometry().topLeft(), QPoint(0, 0));
        EXPECT_EQ(row.reports.back(), TipsPresentationResult{});
    }
    TipsView::placeholderTips = saved;
}

TEST(TipView, AppearsByGrowingAndFadingIn) {
    QWidget window;
    RuvoDesignKit::setWindowForm(window, WindowForm::companion());
    auto* chip = new TipView({}, TipView::textLabel("Sort"), "tip-sort", false, &window);
    EXPECT_EQ(chip->objectName(), "tip-sort");
    EXPECT_EQ(chip->sizeHint().height(), 30);
    // Shown without running the loop, so the animations stay where the test steps them.
    window.show();
    auto& animations = chip->animations();
    ASSERT_NE(animations.running("scale"), nullptr);
    ASSERT_NE(animations.running("textScale"), nullptr);
    auto* opacity = animations.running("buttonOpacity");
    ASSERT_NE(opacity, nullptr);

    animations.running("scale")->setCurrentTime(0);
    animations.running("textScale")->setCurrentTime(0);
    opacity->setCurrentTime(0);
    EXPECT_DOUBLE_EQ(chip->style().scale(), 0.9);
    EXPECT_DOUBLE_EQ(chip->textScale(), 0.8);
    EXPECT_DOUBLE_EQ(chip->buttonOpacity(), 0);
    // The fade waits for the growth to end.
    opacity->setCurrentTime(100);
    EXPECT_DOUBLE_EQ(chip->buttonOpacity(), 0);
    opacity->setCurrentTime(150);
    EXPECT_GT(chip->buttonOpacity(), 0.5);

    for (const auto* name : {"scale", "textScale", "buttonOpacity"}) {
        auto* animation = animations.running(name);
        ASSERT_NE(animation, nullptr) << name;
        animation->setCurrentTime(animation->totalDuration());
    }
    EXPECT_DOUBLE_EQ(chip->style().scale(), 1);
    EXPECT_DOUBLE_EQ(chip->textScale(), 1);
    EXPECT_DOUBLE_EQ(chip->buttonOpacity(), 1);
    EXPECT_FALSE(chip->grab().isNull());
}

} // namespace
} // namespace RuvoComponents
