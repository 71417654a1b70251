#include <RuvoDesignKit/Dropdown/DecoratedDropdownOption.hpp>
#include <RuvoDesignKit/Dropdown/Widgets/DropdownOptionCell.hpp>
#include <RuvoDesignKit/Dropdown/Widgets/DropdownOptions.hpp>
#include <RuvoDesignKit/Dropdown/Widgets/DropdownScreenshot.hpp>
#include <RuvoDesignKit/Swipe/SwipeListAction.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

namespace RuvoDesignKit {
namespace {

using Platform::Views::OffscreenApplication;
using Strings = std::vector<StringDropdownOption>;

template <typename Option>
std::unique_ptr<DropdownOptions<Option>> list(std::vector<Option> options, std::optional<Option> selected,
                                              DropdownOptionsWidth width, std::vector<std::string>* chosen = nullptr,
                                              std::optional<std::string> prompt = std::nullopt,
                                              std::optional<double> maxHeight = std::nullopt) {
    return std::make_unique<DropdownOptions<Option>>(std::move(prompt), std::move(options), std::move(selected), width,
                                                     maxHeight, true, 10, [chosen](const Option& option) {
                                                         if (chosen != nullptr) {
                                                             chosen->push_back(option.id());
                                                         }
                                                     });
}

TEST(DropdownOptions, ArrowsSkipTheSeparatorAndReturnChoosesTheFocusedRow) {
    std::vector<std::string> chosen;
    const auto work = [] { return true; };
    auto view = list<SwipeListAction>({SwipeListAction::pin(work), SwipeListAction::separator("tools"),
                                       SwipeListAction::share(work), SwipeListAction::delete_(work)},
                                      std::nullopt, DropdownOptionsWidth::fitContent(), &chosen);
    OffscreenApplication::show(*view);
    ASSERT_EQ(view->rowCount(), 4);
    EXPECT_EQ(view->cell(1), nullptr);
    EXPECT_EQ(view->rowWidget(1)->objectName(), "separator_1");
    EXPECT_EQ(OffscreenApplication::findByIdentifier(*view, QString::fromStdString(SwipeListAction::share({}).label())),
              view->cell(2));
    EXPECT_EQ(view->model().focusedIndex(), 0);
    EXPECT_EQ(view->cell(0)->row().highlightOpacity, 1);

    OffscreenApplication::keyClick(*view, Qt::Key_Down);
    OffscreenApplication::keyClick(*view, Qt::Key_Down);
    EXPECT_EQ(view->model().focusedIndex(), 3);
    EXPECT_EQ(view->cell(0)->row().highlightOpacity, 0);
    EXPECT_EQ(view->cell(3)->row().highlightOpacity, 1);
    OffscreenApplication::keyClick(*view, Qt::Key_Return);
    EXPECT_EQ(chosen, std::vector<std::string>{"delete"});
}

TEST(DropdownOptions, ThePointerMovesTheFocusAndClicksChooseAvailableRows) {
    std::vector<std::string> chosen;
    auto view = list<StringDropdownOption>(Strings{"Today", "This week", "This month"}, StringDropdownOption("Today"),
                                           DropdownOptionsWidth::fixed(240), &chosen);
    OffscreenApplication::show(*view);
    EXPECT_EQ(view->model().focusedIndex(), 0) << "on the selected row";
    EXPECT_FALSE(view->cell(0)->isEnabled());

    OffscreenApplication::hoverEnter(*view->cell(2));
    EXPECT_EQ(view->model().focusedIndex(), 2);
    OffscreenApplication::hoverEnter(*view->cell(0));
    EXPECT_EQ(view->model().focusedIndex(), std::nullopt) << "the selected row is unavailable";

    OffscreenApplication::click(*view->cell(0));
    OffscreenApplication::click(*view->cell(1));
    EXPECT_EQ(chosen, std::vector<std::string>{"This week"});
    EXPECT_EQ(view->model().focusedIndex(), std::nullopt) << "a click leaves the focus alone";
}

TEST(DropdownOptions, FitContentIsAsWideAsTheWidestRow) {
    const auto icon = DropdownImage::symbol(SFSymbol::pin);
    auto narrow = list<DecoratedDropdownOption>({{"Pin", icon}, {"Pin to the top of the list", icon}}, std::nullopt,
                                                DropdownOptionsWidth::fitContent());
    auto wide = list<DecoratedDropdownOption>(
        {{"Pin", icon}, {"Pin to the top of the list", icon, std::vector<std::string>{"⌘", "⇧", "P"}}}, std::nullopt,
        DropdownOptionsWidth::fitContent());
    OffscreenApplication::show(*narrow);
    OffscreenApplication::show(*wide);
    for (auto* view : {narrow.get(), wide.get()}) {
        const int widest = std::max(view->cell(0)->sizeHint().width(), view->cell(1)->sizeHint().width());
        EXPECT_EQ(view->cell(1)->sizeHint().width(), widest);
        EXPECT_EQ(view->width(), widest + 2 * 10) << "the row and the inset of 10 on each side";
        EXPECT_EQ(view->cell(0)->width(), view->cell(1)->width()) << "every row takes the list's width";
    }
    EXPECT_GT(wide->width(), narrow->width()) << "key caps widen the row";
    EXPECT_EQ(wide->cell(1)->keyCaps().size(), 3);
}

TEST(DropdownOptions, PromptLineAndWidthModes) {
    auto empty = list<StringDropdownOption>(Strings{"A"}, std::nullopt, DropdownOptionsWidth::fixed(250), nullptr, "");
    auto none = list<StringDropdownOption>(Strings{"A"}, std::nullopt, DropdownOptionsWidth::fixed(250));
    OffscreenApplication::show(*empty);
    OffscreenApplication::show(*none);
    ASSERT_NE(empty->promptLabel(), nullptr);
    EXPECT_EQ(none->promptLabel(), nullptr);
    EXPECT_GE(empty->promptLabel()->height(), 2 * 10 + empty->promptLabel()->fontMetrics().height());
    EXPECT_EQ(empty->height() - none->height(), empty->promptLabel()->height() + 5)
        << "an empty prompt takes its line, its padding and the stack's spacing";
    EXPECT_EQ(empty->width(), 250);

    QWidget page;
    page.resize(400, 300);
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* fill = list<StringDropdownOption>(Strings{"A"}, std::nullopt, DropdownOptionsWidth::fill()).release();
    auto* bounded = list<StringDropdownOption>(Strings{"A"}, std::nullopt, DropdownOptionsWidth::fill(180)).release();
    layout->addWidget(fill);
    layout->addWidget(bounded);
    layout->addStretch();
    OffscreenApplication::show(page);
    EXPECT_EQ(fill->width(), 400) << "fill without a bound spreads to the offered width";
    EXPECT_EQ(bounded->width(), 180);
}

TEST(DropdownOptions, AHeightLimitScrollsTheFocusedRowIntoSight) {
    Strings options;
    for (int index = 0; index < 30; ++index) {
        options.emplace_back("Option " + std::to_string(index));
    }
    auto view =
        list<StringDropdownOption>(options, std::nullopt, DropdownOptionsWidth::fixed(200), nullptr, std::nullopt, 150);
    OffscreenApplication::show(*view);
    EXPECT_EQ(view->height(), 150);
    EXPECT_EQ(view->scrollArea()->verticalScrollBar()->value(), 0);
    for (int index = 0; index < 20; ++index) {
        OffscreenApplication::keyClick(*view, Qt::Key_Down);
    }
    EXPECT_EQ(view->model().focusedIndex(), 20);
    OffscreenApplication::drain();
    QWidget* focused = view->cell(20);
    const QRect visible(QPoint(0, view->scrollArea()->verticalScrollBar()->value()),
                        view->scrollArea()->viewport()->size());
    EXPECT_TRUE(visible.contains(focused->geometry().center()))
        << "the focused row is in sight " << focused->geometry().y() << " " << visible.y() << " " << visible.height();
}

TEST(DropdownOptions, TheCurrentChoiceReadsAsTheChoiceNotAsADisabledCommand) {
    const std::vector<DecoratedDropdownOption> commands = {
        {"Rename", DropdownImage::symbol(SFSymbol::pencilLine), std::nullopt},
        {"Move to Trash", DropdownImage::symbol(SFSymbol::trash), std::nullopt, true},
    };
    std::vector<std::string> chosen;
    auto view = list<DecoratedDropdownOption>(commands, commands[0], DropdownOptionsWidth::fitContent(), &chosen);
    OffscreenApplication::show(*view);
    // The focus rests on the current choice, which stays unavailable.
    EXPECT_EQ(view->model().focusedIndex(), 0);
    EXPECT_FALSE(view->model().isAvailable(0));
    EXPECT_EQ(view->cell(0)->row().textColor, AppColor::Text::primary());
    EXPECT_EQ(view->cell(1)->row().textColor, AppColor::Text::quaternary());
    OffscreenApplication::keyClick(*view, Qt::Key_Return);
    EXPECT_TRUE(chosen.empty());
}

TEST(DropdownOptions, AFillingListThatScrollsLeavesItsRowsTheirWidthBesideTheBar) {
    const Strings periods = {"Today", "This week", "This month", "This year", "All time"};
    QWidget page;
    auto* row = new QHBoxLayout(&page);
    auto view = list<StringDropdownOption>(periods, StringDropdownOption("This month"), DropdownOptionsWidth::fill(180),
                                           nullptr, std::nullopt, 150);
    row->addWidget(view.get(), 0, Qt::AlignTop);
    // The stretch beside it takes half of a narrow page.
    row->addStretch();
    page.resize(260, 300);
    OffscreenApplication::show(page);
    ASSERT_TRUE(view->scrollArea()->verticalScrollBar()->isVisible());
    const QWidget* viewport = view->scrollArea()->viewport();
    for (int index = 0; index < int(periods.size()); ++index) {
        const QWidget* cell = view->cell(index);
        EXPECT_GE(cell->width(), cell->sizeHint().width()) << index;
        EXPECT_LE(cell->mapTo(viewport, QPoint(cell->width(), 0)).x(), viewport->width()) << index;
    }
    row->removeWidget(view.get());
    view->setParent(nullptr);
}

TEST(DropdownOptionsScreenshot, ShowsEachListWholeInsideItsMargin) {
    const auto entry = dropdownOptionsScreenshot();
    const auto view = entry.build();
    view->resize(entry.size);
    OffscreenApplication::show(*view);
    const QRect inside = view->rect().adjusted(20, 20, -20, -20);
    int lists = 0;
    for (int index = 0; index < view->layout()->count(); ++index) {
        const QWidget* shown = view->layout()->itemAt(index)->widget();
        if (shown == nullptr) {
            continue;
        }
        ++lists;
        // A list is as high as its rows (or its height limit), so one that fits shows them all.
        EXPECT_TRUE(inside.contains(shown->geometry()))
            << index << ": " << shown->geometry().bottom() << " below " << inside.bottom();
    }
    EXPECT_EQ(lists, 3);
}

} // namespace
} // namespace RuvoDesignKit
