/*
 * Checks the options card: its optional question, one row per option with dividers between them,
 * the recommended first row, and the pick that ends it. Each test turns a question and a list of
 * rows into a model through `options`, shows the card in a window of a given form and reads the
 * widgets back. Layout is measured after the card is shown, and clicks are drained before the
 * picks are compared.
 */
#include <RuvoComponents/Cards/Widgets/OptionsCardView.hpp>
#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>

#include "CardFixtures.hpp"

#include <gtest/gtest.h>

namespace RuvoComponents {
namespace {

using Platform::Views::OffscreenApplication;
using RuvoDesignKit::WindowForm;
using Testing::cardRow;
using Testing::CardSpec;
using Action = Testing::Card::Row::Action;
namespace OptionsStrings = RuvoComponentsStrings::Chat::OptionsCard;

// The question travels in the spec's `list` field, and an empty one gives a card without a title.
CardSpec options(std::string question, std::vector<Testing::Card::Row> rows) {
    return {.kind = Testing::Card::Kind::options, .list = std::move(question), .rows = std::move(rows)};
}

TEST(OptionsCardView, QuestionDividersAndTheOneRecommendedRow) {
    struct Case {
        const char* name;
        std::string question;
        std::size_t options;
        bool hasTitle;
        std::size_t dividers;
    };
    // Dividers stand only between rows, so n options need n - 1 of them: 1 gives 0 and 3 give 2.
    for (const auto& c :
         {Case{"no question, one option", "", 1, false, 0}, Case{"three options", "What next?", 3, true, 2}}) {
        std::vector<Testing::Card::Row> rows;
        for (std::size_t index = 0; index < c.options; ++index) {
            rows.push_back(cardRow("o" + std::to_string(index), "Option " + std::to_string(index)));
        }
        Testing::CardWindow window(WindowForm::companion());
        auto* card = window.show(new OptionsCardView(options(c.question, rows).model()));
        EXPECT_EQ(OffscreenApplication::findByIdentifier(*card, "Ruvo.OptionsCard.title") != nullptr, c.hasTitle)
            << c.name;
        EXPECT_EQ(card->dividers().size(), c.dividers) << c.name;
        // Stops the test on a wrong count, because the loop below indexes the rows.
        ASSERT_EQ(card->rowViews().size(), c.options) << c.name;
        for (std::size_t index = 0; index < c.options; ++index) {
            const bool first = index == 0;
            EXPECT_EQ(card->rowViews()[index]->isRecommended(), first) << c.name << index;
            EXPECT_EQ(card->rowViews()[index]->button()->isPrimary(), first) << c.name << index;
        }
        if (c.hasTitle) {
            EXPECT_EQ(card->titleLabel()->text(), "What next?");
            EXPECT_TRUE(card->titleLabel()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        }
    }
}

TEST(OptionsCardView, RowTextsAndVerbs) {
    Testing::CardWindow window(WindowForm::classic(false));
    // Row "a" has an empty size and an explicit action; row "b" has a size and leaves the action
    // at cardRow's default, which the last check expects to read as choose().
    auto* card = window.show(new OptionsCardView(
        options("Pick", {cardRow("a", "Clean caches", "", Action::continue_), cardRow("b", "Remove apps", "3 GB")})
            .model()));
    const auto* plain = card->rowViews()[0];
    EXPECT_EQ(plain->sizeLabel(), nullptr);
    EXPECT_EQ(plain->button()->text().toStdString(), OptionsStrings::continue_());
    EXPECT_EQ(plain->button()->accessibleName().toStdString(),
              OptionsStrings::buttonAccessibility(OptionsStrings::continue_(), "Clean caches"));
    EXPECT_EQ(plain->button()->objectName(), "Ruvo.OptionsCard.row.a");
    EXPECT_EQ(plain->button()->height(), 32);

    const auto* sized = card->rowViews()[1];
    ASSERT_NE(sized->sizeLabel(), nullptr);
    EXPECT_EQ(sized->sizeLabel()->text().toStdString(), OptionsStrings::upTo("3 GB"));
    EXPECT_EQ(sized->sizeLabel()->y(), sized->titleLabel()->y()) << "on the title's line";
    EXPECT_EQ(sized->button()->text().toStdString(), OptionsStrings::choose());
}

TEST(OptionsCardView, TheWidthFollowsTheFormWhateverTheTitleAndLongTextsWrap) {
    // The two texts stress the width in different ways: 300 letters with no place to break, and 50
    // short words that can wrap anywhere between them.
    const std::string longTitle(300, 'x');
    std::string words;
    for (int index = 0; index < 50; ++index) {
        words += "word ";
    }
    for (const auto& [form, width] :
         {std::pair{WindowForm::companion(), 380}, std::pair{WindowForm::classic(true), 480}}) {
        Testing::CardWindow window(form);
        auto* card = window.show(new OptionsCardView(options(words, {cardRow("a", words, "12 GB")}).model()));
        EXPECT_EQ(card->width(), width);
        // Taller than two font heights means at least three lines, so the title did wrap.
        EXPECT_GT(card->titleLabel()->height(), 2 * card->titleLabel()->fontMetrics().height()) << "wraps";
        const auto* row = card->rowViews()[0];
        EXPECT_EQ(row->sizeLabel()->width(), row->sizeLabel()->sizeHint().width()) << "never compressed";
        // The row's right edge is mapped into card coordinates, so an indented row that sticks out
        // is caught as well.
        EXPECT_LE(row->mapTo(card, QPoint(row->width(), 0)).x(), width);
        // The unbreakable title gets a window of its own, so the first card cannot influence its
        // width.
        Testing::CardWindow longWindow(form);
        EXPECT_EQ(longWindow.show(new OptionsCardView(options(longTitle, {cardRow("a", "A")}).model()))->width(),
                  width);
    }
}

TEST(OptionsCardView, TwoQuickClicksPickOnceAndDisableEveryButton) {
    const auto model = options("Pick", {cardRow("a", "First"), cardRow("b", "Second")}).model();
    std::vector<std::string> picks;
    model->onPick = [&](const std::string& title, const auto&) { picks.push_back(title); };
    Testing::CardWindow window(WindowForm::companion());
    auto* card = window.show(new OptionsCardView(model));
    OffscreenApplication::click(*card->rowViews()[0]->button());
    // A different row is clicked before anything is drained. The first pick has to block it at
    // once, or "Second" would be in the list too.
    OffscreenApplication::click(*card->rowViews()[1]->button());
    OffscreenApplication::drain();
    EXPECT_EQ(picks, std::vector<std::string>{"First"});
    // The row that was not picked is disabled and dimmed like the picked one.
    for (const auto* row : card->rowViews()) {
        EXPECT_FALSE(row->button()->isEnabled());
        EXPECT_DOUBLE_EQ(row->button()->currentOpacity(), 0.3);
    }
}

} // namespace
} // namespace RuvoComponents
