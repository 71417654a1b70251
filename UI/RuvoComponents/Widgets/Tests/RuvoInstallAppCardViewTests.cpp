/*
 * Shows the install card in an offscreen window and checks its measures in each window form, its
 * install button, its close button on hover and its dark colours. ShownCard builds the model,
 * window and view, and a test then changes the model or sends mouse events and lets the event loop
 * run before it looks at the widgets. The buttons are tried without an action too, where a click
 * must change nothing.
 */
#include <RuvoComponents/Transcript/RuvoInstallAppCardViewModel.hpp>
#include <RuvoComponents/Transcript/Widgets/RuvoInstallAppCardView.hpp>

#include "../../Tests/TranscriptFixtures.hpp"

#include <RuvoDesignKit/Feedback/Widgets/QuickActionView.hpp>
#include <RuvoDesignKit/Feedback/Widgets/QuickActionsOverlay.hpp>
#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QVBoxLayout>

namespace RuvoComponents {
namespace {

using Platform::Views::OffscreenApplication;
using RuvoDesignKit::WindowForm;

// Holds one card shown and laid out, ready to be measured. The form is set on the window before
// the view is built, so the view starts out in it. The layout makes the view a child of the
// window, which deletes it; the model is declared before the window and so outlives both.
struct ShownCard {
    explicit ShownCard(WindowForm form = WindowForm::companion())
        : model(RuvoInstallAppCardViewModel::make(
              ChatUIMessage::ruvoInstallAppCardMessage(Testing::turnA(), std::nullopt))) {
        RuvoDesignKit::setWindowForm(window, form);
        view = new RuvoInstallAppCardView(model);
        auto* column = new QVBoxLayout(&window);
        column->addWidget(view, 0, Qt::AlignLeft | Qt::AlignTop);
        column->addStretch();
        window.resize(800, 700);
        OffscreenApplication::show(window);
        OffscreenApplication::drain();
    }

    std::shared_ptr<RuvoInstallAppCardViewModel> model;
    QWidget window;
    RuvoInstallAppCardView* view = nullptr;
};

TEST(RuvoInstallAppCardView, WidthFollowsTheFormAndTheContentFitsAtLeast290High) {
    // Both classic forms expect the same width, so the flag given to classic() must not change it.
    const std::pair<WindowForm, int> cases[] = {
        {WindowForm::companion(), 380}, {WindowForm::classic(false), 480}, {WindowForm::classic(true), 480}};
    for (const auto& [form, width] : cases) {
        ShownCard card(form);
        EXPECT_EQ(card.view->width(), width);
        EXPECT_GE(card.view->height(), 290);
        auto* heading = card.view->heading();
        EXPECT_EQ(heading->width(), 330);
        // The heading wraps within its 330 points and the card grows to hold it.
        EXPECT_GE(heading->height(), heading->heightForWidth(330));
        const QRect button(card.view->installButton()->mapTo(card.view, QPoint()), card.view->installButton()->size());
        EXPECT_EQ(button.height(), 40);
        // The button leaves 20 points on either side: 340 wide in the 380 card and 440 in the 480
        // one.
        EXPECT_EQ(button.width(), width - 40);
        // QRect::bottom() is the last row inside the rectangle, one less than top plus height, so
        // the extra 1 makes this the true gap below the button.
        EXPECT_EQ(card.view->height() - button.bottom() - 1, 20);
        EXPECT_GE(heading->mapTo(card.view, QPoint()).y(), 116);
    }
}

// Searches all descendants by dynamic_cast and returns the first overlay, or null when the window
// has none.
RuvoDesignKit::QuickActionsOverlay* closeButtonOf(QWidget& window) {
    for (auto* child : window.findChildren<QWidget*>()) {
        if (auto* overlay = dynamic_cast<RuvoDesignKit::QuickActionsOverlay*>(child)) {
            return overlay;
        }
    }
    return nullptr;
}

TEST(RuvoInstallAppCardView, TheButtonSpinsAndIsDisabledWhileInstallingOnlyWithAnAction) {
    ShownCard card;
    auto* button = card.view->installButton();
    EXPECT_EQ(button->objectName(), "Ruvo.InstallAppCard.install");
    // No install action is set, so the click must leave the button as it was.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    OffscreenApplication::drain();
    EXPECT_FALSE(button->isLoading()) << "no action, no spinner";
    EXPECT_TRUE(button->isEnabled());

    // The model says when an install runs; the button follows it.
    card.model->setIsInstalling(true);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(button->isLoading());
    EXPECT_NE(button->spinner(), nullptr);
    EXPECT_FALSE(button->isEnabled());
    card.model->setIsInstalling(false);
    OffscreenApplication::drain();
    EXPECT_FALSE(button->isLoading());
    EXPECT_TRUE(button->isEnabled());
}

TEST(RuvoInstallAppCardView, TheCloseButtonShowsOnHoverAndDoesNothingWithoutAnAction) {
    ShownCard card;
    auto* overlay = closeButtonOf(card.window);
    ASSERT_NE(overlay, nullptr);
    // Starts from a known state, wherever the pointer was taken to be before.
    OffscreenApplication::hoverLeave(*card.view);
    EXPECT_FALSE(overlay->visibility().isVisible());
    OffscreenApplication::hoverEnter(*card.view);
    EXPECT_TRUE(overlay->visibility().isVisible());
    ASSERT_EQ(overlay->buttons().size(), 1U);
    auto* control = overlay->buttons()[0]->control();
    // This click comes before onClose is set and must be harmless; only the second one is counted,
    // so closes ends at 1 and not 2.
    OffscreenApplication::click(*control);
    int closes = 0;
    card.model->onClose = [&] { ++closes; };
    OffscreenApplication::click(*control);
    EXPECT_EQ(closes, 1);
    OffscreenApplication::hoverLeave(*card.view);
}

TEST(RuvoInstallAppCardView, IsDarkInALightApplication) {
    // The scheme belongs to the whole application. The inner scope destroys the card before the
    // scheme is set to dark again, so the card lives entirely under the light one.
    OffscreenApplication::setColorScheme(Platform::Views::ColorScheme::light);
    {
        ShownCard card;
        EXPECT_EQ(Platform::Views::environment(*card.view->installButton())
                      .get(Platform::Views::BuiltInEnvironment::colorScheme),
                  Platform::Views::ColorScheme::dark);
        EXPECT_EQ(card.view->objectName(), "Ruvo.InstallAppCard");
    }
    OffscreenApplication::setColorScheme(Platform::Views::ColorScheme::dark);
}

} // namespace
} // namespace RuvoComponents
