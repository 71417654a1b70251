/*
 * Checks how the footer shares out its width and which views it builds for each kind of content.
 * Position checks first resize the footer to 400 by 30 and show it, because child geometry is only
 * valid after layout. Checks that only ask which views exist can skip that, since the constructors
 * build them.
 */
#include <RuvoDesignKit/Cards/Widgets/CardFooterView.hpp>
#include <RuvoDesignKit/Icons/Widgets/AppIconView.hpp>
#include <RuvoDesignKit/Widgets/Tokens/SFImage.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

namespace RuvoDesignKit {
namespace {

using Platform::Views::OffscreenApplication;

TEST(CardFooterView, WithoutALeftPartTheActionsAndCaptionSitAtTheTrailingEdge) {
    auto* action = new QPushButton("Undo");
    // The footer takes over the button, so the test never deletes it.
    CardFooterView footer(std::nullopt, CardFooter::ActionCaption(SFSymbol::checkmark, "Done"), action);
    footer.resize(400, 30);
    OffscreenApplication::show(footer);
    ASSERT_NE(footer.rightCaptionView(), nullptr);
    EXPECT_EQ(footer.leftView(), nullptr);
    // In Qt `right()` is x + width - 1, so in a footer 400 wide the last column is 399.
    EXPECT_EQ(footer.rightCaptionView()->geometry().right(), footer.width() - 1);
    // The extra 1 makes up for the same rule: a caption at x 300 after a button whose `right()` is
    // 289 has a gap of 300 - 289 - 1 = 10.
    EXPECT_EQ(footer.rightCaptionView()->x() - action->geometry().right() - 1, 10);
    EXPECT_GT(action->x(), 200);
}

TEST(CardFooterView, ALeftPartTakesTheFreeWidthWithItsContentLeading) {
    auto* action = new QPushButton("Open");
    CardFooterView footer(CardFooter::Left::source("Mail", std::nullopt, true), std::nullopt, action);
    footer.resize(400, 30);
    OffscreenApplication::show(footer);
    auto* source = dynamic_cast<SourceView*>(footer.leftView());
    ASSERT_NE(source, nullptr);
    // Mapped to the footer because the source view sits in a holder widget, and its own `x()`
    // would be relative to that.
    EXPECT_EQ(source->mapTo(&footer, QPoint(0, 0)).x(), 0);
    EXPECT_EQ(action->geometry().right(), footer.width() - 1);
    EXPECT_EQ(source->icon(), nullptr);
    ASSERT_NE(source->chevron(), nullptr);
    EXPECT_EQ(source->chevron()->geometry().size(), QSize(12, 12));
    EXPECT_EQ(source->chevron()->x() - source->nameLabel()->geometry().right() - 1, 5);
    EXPECT_EQ(source->nameLabel()->text(), "Mail");
    EXPECT_FALSE(source->nameLabel()->wordWrap());

    CardFooterView plain(CardFooter::Left::source("Mail", std::nullopt, false), std::nullopt);
    EXPECT_EQ(static_cast<SourceView*>(plain.leftView())->chevron(), nullptr);
    EXPECT_EQ(plain.actions(), nullptr);

    CardFooterView caption(CardFooter::Left::actionCaption(SFSymbol::trash, "Moved to Trash"), std::nullopt);
    auto* captionView = dynamic_cast<ActionCaptionView*>(caption.leftView());
    ASSERT_NE(captionView, nullptr);
    EXPECT_EQ(captionView->symbol()->symbol(), SFSymbol::trash);
    EXPECT_EQ(captionView->symbol()->size(), 13);
}

TEST(CardFooterView, BothIconKindsAreFifteenPointsSquare) {
    // Both icons carry the same identifier, so only the kind can decide which view is made.
    for (const auto& icon : {CardFooter::SourceIcon::appIcon("org.example.Tool"),
                             CardFooter::SourceIcon::quorviVendorAppIcon("org.example.Tool")}) {
        SourceView source("Tool", icon, false);
        OffscreenApplication::show(source);
        ASSERT_NE(source.icon(), nullptr);
        EXPECT_EQ(source.icon()->size(), QSize(15, 15));
        const bool vendor = icon.kind() == CardFooter::SourceIcon::Kind::quorviVendorAppIcon;
        // Testing both casts against the kind shows that exactly one of the two view types is
        // used.
        EXPECT_EQ(dynamic_cast<QuorviVendorAppIconView*>(source.icon()) != nullptr, vendor);
        EXPECT_EQ(dynamic_cast<AppIconView*>(source.icon()) != nullptr, !vendor);
    }
}

} // namespace
} // namespace RuvoDesignKit
