/*
 * Checks the card chrome's geometry and its title-size reports in an offscreen window. Each test
 * makes a `Card`, which sets the window form, builds the chrome inside the window and shows it, so
 * that sizes and positions are real by the time they are read. The binding given to the chrome
 * stores the latest size and logs each write, which lets a test tell a missing write from a write
 * of an empty size.
 */
#include <RuvoDesignKit/Cards/Widgets/CardChromeView.hpp>
#include <RuvoDesignKit/Forms/Widgets/TextTypingView.hpp>
#include <RuvoDesignKit/Materials/Widgets/SurfaceFrame.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QLayout>

#include <optional>
#include <string>
#include <vector>

namespace RuvoDesignKit {
namespace {

using Platform::Views::Binding;
using Platform::Views::OffscreenApplication;
using Platform::Views::Size;

/// A chrome in a window of the given form, with a recorded title-size binding.
struct Card {
    // Owns the chrome, and through it the content, as Qt parent; the raw pointers below are only
    // for access and must not be deleted.
    QWidget window;
    std::vector<Size> writes;
    Size titleSize;
    QWidget* content = new QWidget;
    CardChromeView* chrome;

    // The form is set before the chrome exists, so the chrome finds it in its parent's environment
    // while it is being constructed. The binding captures `this`, which is sound because the
    // `QWidget` member makes a `Card` impossible to copy or move.
    Card(const std::string& title, std::optional<double> overrideWidth, WindowForm form,
         std::optional<BackgroundMaterialType> material = BackgroundMaterialType::card) {
        setWindowForm(form);
        content->setMinimumHeight(40);
        chrome = new CardChromeView(title, overrideWidth,
                                    Binding<Size>([this] { return titleSize; },
                                                  [this](Size size) {
                                                      titleSize = size;
                                                      writes.push_back(size);
                                                  }),
                                    0.4, 3, material, content, &window);
        // Wider than the widest card tested, which is 900.
        window.resize(1000, 300);
        OffscreenApplication::show(window);
    }
    void setWindowForm(WindowForm form) {
        // Works on a copy of the window's values, so it has to be written back to take effect.
        auto values = Platform::Views::ownEnvironment(window);
        RuvoDesignKit::setWindowForm(values, form);
        Platform::Views::setOwnEnvironment(window, values);
    }
};

TEST(CardChromeView, WidthIsUsedForTheTitleTheContentAndTheCard) {
    struct Case {
        const char* name;
        std::optional<double> overrideWidth;
        WindowForm form;
        int width;
    };
    // Without an override the form decides: 380 for companion, 900 for both classic forms. The
    // last case shows that an override of 450 wins over the 900 of its form.
    for (const auto& c : {Case{"companion", std::nullopt, WindowForm::companion(), 380},
                          Case{"classic", std::nullopt, WindowForm::classic(false), 900},
                          Case{"classic full", std::nullopt, WindowForm::classic(true), 900},
                          Case{"override", 450, WindowForm::classic(true), 450}}) {
        Card card("Allow access?", c.overrideWidth, c.form);
        EXPECT_EQ(card.chrome->width(), c.width) << c.name;
        EXPECT_EQ(card.chrome->contentFrame()->minimumWidth(), c.width) << c.name;
        ASSERT_NE(card.chrome->titleView(), nullptr) << c.name;
        EXPECT_EQ(card.chrome->titleView()->maxWidth(), c.width) << c.name;
        EXPECT_EQ(card.chrome->titleView()->typingSpeed(), 0.03) << c.name;
        EXPECT_EQ(card.chrome->x(), 0) << c.name << ": leading-aligned";
        EXPECT_EQ(card.chrome->focusPolicy(), Qt::NoFocus) << c.name;
    }
    Card card("Title", std::nullopt, WindowForm::companion());
    card.setWindowForm(WindowForm::classic(false));
    // Lets pending events run, so the chrome has handled the form change before its width is read.
    OffscreenApplication::drain();
    EXPECT_EQ(card.chrome->width(), 900) << "follows a change of the window form";
}

TEST(CardChromeView, AnEmptyTitleHasNoTitleLineAndNeverWritesTheBinding) {
    Card card("", std::nullopt, WindowForm::companion());
    EXPECT_EQ(card.chrome->titleLine(), nullptr);
    EXPECT_EQ(OffscreenApplication::findByIdentifier(card.window, "Contextual Message"), nullptr);
    // Stricter than comparing `titleSize`, which would look the same after a write of a default
    // size.
    EXPECT_TRUE(card.writes.empty());
    EXPECT_EQ(card.chrome->contentFrame()->mapTo(card.chrome, QPoint(0, 0)).y(), 5) << "top padding 5";
}

TEST(CardChromeView, ATitleLineIsPaddedAndItsMeasuredSizeGoesIntoTheBinding) {
    Card card("Allow access?", std::nullopt, WindowForm::companion());
    QWidget* line = OffscreenApplication::findByIdentifier(card.window, "Contextual Message");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line, card.chrome->titleLine());
    const QSize text = card.chrome->titleView()->size();
    ASSERT_FALSE(card.writes.empty());
    // The reported size includes the paddings: 20 on each side make 40, and 1 above plus 21 below
    // make 22.
    EXPECT_EQ(card.titleSize.width, text.width() + 40);
    EXPECT_EQ(card.titleSize.height, text.height() + 22);
    EXPECT_EQ(line->mapTo(card.chrome, QPoint(0, 0)).y(), 20) << "top padding 20";
    // The text starts 20 from the left, and 21 down: the card's top padding of 20 plus the line's
    // own 1.
    EXPECT_EQ(card.chrome->titleView()->mapTo(card.chrome, QPoint(0, 0)), QPoint(20, 21));
    // The content follows directly after the line. With a text 18 high it would start at 20 + 18 +
    // 22 = 60.
    EXPECT_EQ(card.chrome->contentFrame()->mapTo(card.chrome, QPoint(0, 0)).y(), 20 + text.height() + 22);
}

TEST(CardChromeView, OnlyAMaterialGetsASurface) {
    // The explicit `std::nullopt` replaces the helper's default material. The opacity of 0.4 and
    // border of 3 checked next are the values the helper passes in.
    Card bare("Title", std::nullopt, WindowForm::companion(), std::nullopt);
    EXPECT_EQ(bare.chrome->surface(), nullptr);
    EXPECT_EQ(bare.chrome->chromeLayout().opacity, 0.4) << "kept as given";
    EXPECT_EQ(bare.chrome->chromeLayout().borderWidth, 3);

    Card card("Title", std::nullopt, WindowForm::companion());
    ASSERT_NE(card.chrome->surface(), nullptr);
    // The expected background is the one for the light scheme, so this relies on the offscreen
    // window being light.
    EXPECT_EQ(card.chrome->surface()->currentTreatment(),
              *card.chrome->chromeLayout().background(Platform::Views::ColorScheme::light));
    EXPECT_EQ(card.chrome->surface()->width(), 380);
}

} // namespace
} // namespace RuvoDesignKit
