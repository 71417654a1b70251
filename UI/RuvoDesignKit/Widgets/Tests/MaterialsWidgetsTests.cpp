/*
 * Checks scroll-wrapped content, surface frames, the surface painter and small view helpers as
 * they behave on an offscreen application. The scroll tests build a window around the view and
 * watch its height, its scroll bars and the flag it writes through a binding. The frame tests
 * change a background style, the hover state or the colour scheme and then read what the child
 * inherits and which paintings are held. The painter tests need no window: they paint a treatment
 * into images and probe single pixels and points of the clip. Changes that go through queued
 * layout work are drained before geometry is read.
 */
#include <RuvoDesignKit/Materials/Widgets/SurfaceFrame.hpp>
#include <RuvoDesignKit/Materials/Widgets/SurfacePainter.hpp>
#include <RuvoDesignKit/Materials/Widgets/ViewHelperWidgets.hpp>
#include <RuvoDesignKit/Materials/Widgets/VisualEffectView.hpp>
#include <RuvoDesignKit/Tokens/AppColor.hpp>
#include <RuvoDesignKit/Windows/Widgets/ScrollWrappedContent.hpp>
#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <RuvoUIExtensions/Widgets/Layout/TransformEffect.hpp>

#include <Platform/Concurrency/ManualClock.hpp>
#include <Platform/Views/BuiltInEnvironment.hpp>
#include <RuvoDesignKit/Widgets/Tokens/QtConversions.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>

#include <utility>

namespace RuvoDesignKit {
namespace {

using Platform::Views::BuiltInEnvironment;
using Platform::Views::ColorScheme;
using Platform::Views::OffscreenApplication;

/// A widget of a fixed height, for content and accessories.
QWidget* block(int height) {
    // The widget comes without a parent, so whoever receives it has to take it over.
    auto* widget = new QWidget;
    widget->setFixedHeight(height);
    return widget;
}

// A window around one ScrollWrappedContent with a limit of 200. The binding captures this and the
// view writes isScrollable through it, so the object has to stay where it was built.
struct Wrapped {
    QWidget window;
    bool isScrollable = false;
    ScrollWrappedContent* view = nullptr;

    Wrapped(int contentHeight, QWidget* accessory = nullptr) {
        auto* layout = new QVBoxLayout(&window);
        view = new ScrollWrappedContent(
            200, Platform::Views::Binding<bool>([this] { return isScrollable; }, [this](bool v) { isScrollable = v; }),
            block(contentHeight), accessory);
        layout->addWidget(view);
        // The stretch takes up what is left of the window's 600, so the view's height is its own
        // choice and not the window's.
        layout->addStretch();
        window.resize(300, 600);
        OffscreenApplication::show(window);
        // Runs the queued layout work before the constructor returns, so a test can read heights
        // and the flag at once.
        OffscreenApplication::drain();
    }
};

TEST(ScrollWrappedContent, ScrollsOnlyPastTheLimitLessTenAndCapsItsHeight) {
    // The flag turns on above the limit less ten: 200 - 10 = 190 still fits and 191 scrolls. The
    // height has its own cap at the full 200, so the view of 191 is shown at its whole height
    // though it counts as scrollable.
    Wrapped exact(190);
    EXPECT_FALSE(exact.isScrollable);
    EXPECT_EQ(exact.view->height(), 190);
    // Styled by its own sheet, an indicator costs tens of kilobytes: only content that scrolls gets one.
    EXPECT_EQ(exact.view->findChild<QScrollBar*>(QStringLiteral("ScrollWrappedContentIndicator")), nullptr);

    Wrapped taller(191);
    EXPECT_TRUE(taller.isScrollable);
    EXPECT_EQ(taller.view->height(), 191);

    Wrapped tallest(500);
    EXPECT_TRUE(tallest.isScrollable);
    EXPECT_EQ(tallest.view->height(), 200);
    EXPECT_GT(tallest.view->verticalScrollBar()->maximum(), 0);
    const auto* indicator = tallest.view->findChild<QScrollBar*>(QStringLiteral("ScrollWrappedContentIndicator"));
    ASSERT_NE(indicator, nullptr);
    // The indicator keeps 10 free above and below and 3 at the right. In a view 200 high it runs
    // from 10 to 190, a length of 180. QRect's bottom and right name the last pixel inside, hence
    // the + 1.
    EXPECT_EQ(indicator->y(), 10);
    EXPECT_EQ(indicator->geometry().bottom() + 1, tallest.view->height() - 10);
    EXPECT_EQ(indicator->geometry().right() + 1, tallest.view->width() - 3);
}

/// The length of the handle `bar` draws now.
int handleLength(const QScrollBar& bar) {
    // QScrollBar's own initStyleOption is protected, so the option is filled here from the bar's
    // public values. Passing the bar to the style as well lets its own style sheet take part in
    // the result. The height is the handle's length only for a vertical bar.
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.subControls = QStyle::SC_All;
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar).height();
}

TEST(ScrollWrappedContent, TheIndicatorsHandleIsTheShownPartOfTheContentAtEverySize) {
    Wrapped wrapped(400);
    auto* indicator = wrapped.view->findChild<QScrollBar*>(QStringLiteral("ScrollWrappedContentIndicator"));
    ASSERT_NE(indicator, nullptr);
    const auto* inner = wrapped.view->verticalScrollBar();
    // The cap first grows and then shrinks below where it began, so a handle that was sized just
    // once, or that only follows growth, is caught.
    for (const int cap : {200, 320, 150}) {
        SCOPED_TRACE(cap);
        wrapped.view->setMaximumHeight(cap);
        OffscreenApplication::drain();
        EXPECT_EQ(indicator->pageStep(), inner->pageStep());
        // The scroll range plus one page is the full content. With 400 of content and a page of
        // 200 the maximum is 200 and half is shown, so an indicator 180 long should have a handle
        // of about 90. The tolerance of 2 covers the style's rounding.
        const double shown = double(inner->pageStep()) / (inner->maximum() + inner->pageStep());
        EXPECT_NEAR(handleLength(*indicator), shown * indicator->height(), 2);
    }
}

TEST(ScrollWrappedContent, GrowsToTheLinesItsTextWrapsToInANarrowColumn) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* text = new QLabel(QStringLiteral("What takes up the most space in my Downloads folder this week?"));
    text->setWordWrap(true);
    bool isScrollable = false;
    auto* view = new ScrollWrappedContent(
        400, Platform::Views::Binding<bool>([&] { return isScrollable; }, [&](bool v) { isScrollable = v; }), text);
    layout->addWidget(view);
    layout->addStretch();
    // Half the width the label asks for forces the text to wrap, and the assertion below confirms
    // that it no longer fits on one line.
    window.resize(text->sizeHint().width() / 2, 600);
    OffscreenApplication::show(window);
    OffscreenApplication::drain();
    ASSERT_LT(text->width(), text->fontMetrics().horizontalAdvance(text->text()));
    // The view has to follow the height of the wrapped text at its real width, not the height of
    // its first size hint. The limit of 400 leaves room for that, so the flag stays off.
    EXPECT_GE(view->height(), text->heightForWidth(text->width()));
    EXPECT_FALSE(isScrollable);
}

TEST(ScrollWrappedContent, LetsTheSurfaceBehindShowThrough) {
    Wrapped wrapped(100);
    // The window stands for a bubble's surface; the container holds another palette, as a forced scheme gives it.
    QPalette surface = wrapped.window.palette();
    surface.setColor(QPalette::Window, Qt::red);
    wrapped.window.setPalette(surface);
    wrapped.window.setAutoFillBackground(true);
    QPalette other = wrapped.view->palette();
    // Blue is put in both roles that a view might fill its background with, so a fill by the
    // scroll view or its viewport would show in the shot instead of the window's red.
    other.setColor(QPalette::Window, Qt::blue);
    other.setColor(QPalette::Base, Qt::blue);
    wrapped.view->setPalette(other);
    const QImage shot = wrapped.window.grab().toImage();
    const QPoint inside = wrapped.view->geometry().center();
    // The geometry is in logical units and the image in device pixels, so the point is scaled by
    // the shot's ratio before it is probed.
    EXPECT_EQ(shot.pixelColor(inside * shot.devicePixelRatio()), QColor(Qt::red));
}

TEST(ScrollWrappedContent, PadsUnderTheAccessoryAndLaysItOverTheBottomEdge) {
    auto* accessory = block(40);
    Wrapped wrapped(100, accessory);
    // The padding is 16 more than the accessory's height of 40. Content and padding together make
    // 156, still below the 190 at which scrolling starts.
    EXPECT_EQ(wrapped.view->bottomPadding(), 56);
    EXPECT_FALSE(wrapped.isScrollable);
    EXPECT_EQ(accessory->geometry().bottom(), wrapped.view->viewport()->geometry().bottom());
    accessory->setFixedHeight(41);
    OffscreenApplication::drain();
    // A change of a single pixel is not taken over: the accessory is 41 high now, but the stored
    // height stays at 40.
    EXPECT_EQ(wrapped.view->state().bottomContentHeight(), 40);

    Wrapped bare(100);
    EXPECT_EQ(bare.view->bottomPadding(), 0);
}

/// Counts the key presses that reach the object it watches.
class KeyCounter final : public QObject {
public:
    int presses = 0;

protected:
    // Returning false lets the event go on to the watched object, so counting changes nothing
    // about how it is handled.
    bool eventFilter(QObject*, QEvent* event) override {
        presses += event->type() == QEvent::KeyPress ? 1 : 0;
        return false;
    }
};

TEST(ScrollWrappedContent, KeysOnAControlInsideItPageItAndTakeItToItsEdgesOnlyWhenItOverflows) {
    for (const int contentHeight : {500, 100}) {
        SCOPED_TRACE(contentHeight);
        auto* accessory = new QPushButton(QStringLiteral("Copy"));
        accessory->setFocusPolicy(Qt::TabFocus);
        Wrapped wrapped(contentHeight, accessory);
        KeyCounter counter;
        // Qt passes a key press that a widget ignores on to its parent. The filter on the window
        // therefore counts just the presses that neither the button nor the scroll view used up.
        wrapped.window.installEventFilter(&counter);
        accessory->setFocus(Qt::TabFocusReason);
        QScrollBar* bar = wrapped.view->verticalScrollBar();
        // The key goes to the button and not to the scroll view, as when a user has tabbed to a
        // control inside the content.
        const auto key = [&](Qt::Key pressed) {
            OffscreenApplication::keyClick(*accessory, pressed);
            OffscreenApplication::drain();
        };
        key(Qt::Key_PageDown);
        if (contentHeight == 100) {
            // Content that fits passes the keys on to what holds it.
            key(Qt::Key_End);
            // Nothing can scroll, so the value stays at 0, and both presses, Page Down and End,
            // arrive at the window.
            EXPECT_EQ(bar->value(), 0);
            EXPECT_EQ(counter.presses, 2);
            continue;
        }
        // The bar starts at 0, so one page down lands at one page step, or at the maximum if the
        // range is shorter than a page.
        EXPECT_EQ(bar->value(), std::min(bar->maximum(), bar->pageStep()));
        key(Qt::Key_End);
        EXPECT_EQ(bar->value(), bar->maximum());
        key(Qt::Key_PageUp);
        // This holds because the content of 500 leaves more than one page to scroll; with a
        // shorter range the bar would stop at 0 instead.
        EXPECT_EQ(bar->value(), bar->maximum() - bar->pageStep());
        key(Qt::Key_Home);
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(counter.presses, 0);
        EXPECT_TRUE(accessory->hasFocus());
    }
}

TEST(SurfaceFrame, ForcesTheDarkSchemeOnATranslucentTipsChildAndResetsHoverOnANewMaterial) {
    // The application and the window are both set to light, so a dark scheme on the child can come
    // from nowhere but the frame.
    OffscreenApplication::setColorScheme(ColorScheme::light);
    QWidget window;
    Platform::Views::setEnvironmentValue(window, BuiltInEnvironment::colorScheme, ColorScheme::light);
    auto* child = new QLabel(QStringLiteral("Tip"));
    auto* frame = new SurfaceFrame(child, &window);
    frame->setBackgroundStyle(BackgroundMaterialType::tips, 12, std::nullopt, false, false);
    frame->resize(200, 60);
    EXPECT_FALSE(frame->isHovering());
    OffscreenApplication::show(window);
    // The forced scheme applies to the child alone; the frame itself keeps the scheme it inherits
    // from the window.
    EXPECT_EQ(Platform::Views::environment(*child).get(BuiltInEnvironment::colorScheme), ColorScheme::dark);
    EXPECT_EQ(Platform::Views::environment(*frame).get(BuiltInEnvironment::colorScheme), ColorScheme::light);
    OffscreenApplication::hoverLeave(*frame);
    EXPECT_FALSE(frame->isHovering());

    OffscreenApplication::hoverEnter(*frame);
    EXPECT_TRUE(frame->isHovering());
    // Setting the same material again, even with another last argument, keeps the hover. A
    // different material clears it, as the next call shows, and also gives the child the window's
    // light scheme back.
    frame->setBackgroundStyle(BackgroundMaterialType::tips, 12, std::nullopt, false, true);
    EXPECT_TRUE(frame->isHovering());
    frame->setBackgroundStyle(BackgroundMaterialType::userMessage, 12, std::nullopt, false, false);
    EXPECT_FALSE(frame->isHovering());
    EXPECT_EQ(Platform::Views::environment(*child).get(BuiltInEnvironment::colorScheme), ColorScheme::light);

    // With the fourth argument true, the tips material leaves the child in the window's scheme, so
    // the dark one belongs to the translucent look and not to the material as such.
    frame->setBackgroundStyle(BackgroundMaterialType::tips, 12, std::nullopt, true, false);
    EXPECT_EQ(Platform::Views::environment(*child).get(BuiltInEnvironment::colorScheme), ColorScheme::light);
}

// A frame keeps what it painted while it is drawn, and no more: the hovered look once the hover is gone, and
// nothing once its row was scrolled far away (the next paint makes it again). A long chat keeps a frame per
// bubble, tool row and card.
TEST(SurfaceFrame, LetsTheHoveredPaintGoOnceTheHoverIsGoneAndAllPaintWhenReleased) {
    QWidget window;
    auto* frame = new SurfaceFrame(new QLabel(QStringLiteral("Tip")), &window);
    frame->setBackgroundStyle(BackgroundMaterialType::tips, 12, std::nullopt, false, false);
    frame->resize(200, 60);
    OffscreenApplication::show(window);
    using Held = std::pair<bool, bool>;
    frame->setHovering(false, false); // wherever the pointer is
    (void)frame->grab();
    // The first flag stands for the normal painting and the second for the hovered one. During a
    // hover both are held, and a later paint without hover leaves just the normal one. The hover
    // is set by hand and grab forces a paint, so the flags do not depend on the pointer or on
    // timing.
    EXPECT_EQ(frame->holdsPaint(), (Held{true, false}));
    frame->setHovering(true, false);
    ASSERT_TRUE(frame->isHovering());
    (void)frame->grab();
    EXPECT_EQ(frame->holdsPaint(), (Held{true, true}));
    frame->setHovering(false, false);
    (void)frame->grab();
    EXPECT_EQ(frame->holdsPaint(), (Held{true, false}));

    frame->releasePaint();
    // Releasing drops the normal painting too and does not paint again by itself; the grab that
    // follows is what makes a new one.
    EXPECT_EQ(frame->holdsPaint(), (Held{false, false}));
    (void)frame->grab();
    EXPECT_EQ(frame->holdsPaint(), (Held{true, false}));
}

TEST(SurfaceFrame, GlassKeepsTheEffectViewItWasMadeWith) {
    QWidget window;
    Platform::Views::setEnvironmentValue(window, BuiltInEnvironment::colorScheme, ColorScheme::light);
    auto* frame = new SurfaceFrame(new QLabel(QStringLiteral("Glass")), &window);
    frame->setBackgroundStyle(BackgroundMaterialType::glass, 12, std::nullopt, false, false);
    frame->resize(200, 60);
    OffscreenApplication::show(window);
    ASSERT_NE(frame->visualEffectView(), nullptr);
    // Under the light scheme glass asks for the menu material, and that is what the effect view is
    // created with.
    EXPECT_EQ(frame->visualEffectView()->appliedMaterial(), SurfaceMaterial::menu);
    Platform::Views::setEnvironmentValue(window, BuiltInEnvironment::colorScheme, ColorScheme::dark);
    OffscreenApplication::drain();
    // The two getters part here: material follows the new scheme to windowBackground, while
    // appliedMaterial stays at what the view was made with.
    EXPECT_EQ(frame->visualEffectView()->material(), SurfaceMaterial::windowBackground);
    EXPECT_EQ(frame->visualEffectView()->appliedMaterial(), SurfaceMaterial::menu);

    // The same rule without a frame: update takes new values, but the applied material and alpha
    // remain the constructor's, thick and 0.5.
    VisualEffectView view(SurfaceMaterial::thick, 1, 0.5);
    view.update(SurfaceMaterial::menu, 0, 1);
    EXPECT_EQ(view.appliedMaterial(), SurfaceMaterial::thick);
    EXPECT_EQ(view.appliedAlphaValue(), 0.5);
}

// The overlay is as large as the surface: a treatment that draws nothing over its content keeps none.
TEST(SurfacePainter, MakesAnOverlayOnlyForWhatIsDrawnOverTheContent) {
    const auto red = Platform::RichText::Color::sRGB(1, 0, 0);
    const QRectF bounds(0, 0, 300, 80);
    // A fill lies behind the content, so it produces a background and no overlay; the stroke below
    // is drawn over the content and does need one.
    const SurfaceTreatment fill{{{SurfaceFill{{red, std::nullopt}, 1, {12, 0, false}}}}};
    const auto filled = SurfacePainter::paint(fill, bounds, ColorScheme::light);
    EXPECT_FALSE(filled.background.isNull());
    EXPECT_TRUE(filled.overlay.isNull());
    const auto stroked = SurfacePainter::paint(strokeBorder(red, 0, 2).treatment(), bounds, ColorScheme::light);
    ASSERT_FALSE(stroked.overlay.isNull());
    // The overlay has one pixel for each unit of the bounds, which lets the tests below read
    // pixels by their coordinates.
    EXPECT_EQ(stroked.overlay.size(), QSize(300, 80));
}

TEST(SurfacePainter, PaintsStrokeBandsWhereTheInsetPutsThem) {
    const auto red = Platform::RichText::Color::sRGB(1, 0, 0);
    struct Case {
        double width;
        int firstInside; // the first column (from the left edge) the band covers fully
        int firstOutside;
    };
    // 0.5: the band 0.25..0.75 covers no full pixel but touches column 0; 2: columns 0 and 1.
    for (const auto& [width, fullColumns] : {std::pair{2.0, 2}, {4.0, 4}}) {
        const auto surface =
            SurfacePainter::paint(strokeBorder(red, 0, width).treatment(), QRectF(0, 0, 40, 40), ColorScheme::light);
        // Row 20 is the middle of a surface 40 high, away from the top and bottom bands, so only
        // the left band is met. At width 4 the columns 0 to 3 are opaque and column 4 is clear.
        for (int x = 0; x < fullColumns; ++x) {
            EXPECT_EQ(qAlpha(surface.overlay.pixel(x, 20)), 255) << width << " column " << x;
        }
        EXPECT_EQ(qAlpha(surface.overlay.pixel(fullColumns, 20)), 0) << width;
    }
    const auto thin =
        SurfacePainter::paint(strokeBorder(red, 0, 0.5).treatment(), QRectF(0, 0, 40, 40), ColorScheme::light);
    EXPECT_GT(qAlpha(thin.overlay.pixel(0, 20)), 0);
    EXPECT_LT(qAlpha(thin.overlay.pixel(0, 20)), 255);
    EXPECT_EQ(qAlpha(thin.overlay.pixel(1, 20)), 0);

    // A circle above 500: the corner is left out of the clip.
    const auto circle = SurfacePainter::paint(
        backgroundStyle(BackgroundMaterialType::input, 600, std::nullopt, false, false, ColorScheme::light),
        QRectF(0, 0, 40, 40), ColorScheme::light);
    ASSERT_TRUE(circle.contentClip);
    EXPECT_TRUE(circle.contentClip->contains(QPointF(20, 20)));
    const auto window = SurfacePainter::paint(
        backgroundStyle(BackgroundMaterialType::window, 600, std::nullopt, false, false, ColorScheme::light),
        QRectF(0, 0, 40, 40), ColorScheme::light);
    // The circle in bounds of 40 by 40 has a radius of 20. The point (1, 1) lies about 27 from the
    // centre, so the background is clear there and the clip leaves it out, while the centre is
    // opaque.
    EXPECT_EQ(qAlpha(window.background.pixel(1, 1)), 0);
    EXPECT_EQ(qAlpha(window.background.pixel(20, 20)), 255);
    EXPECT_EQ(window.contentClip->contains(QPointF(1, 1)), false);

    // The outline alone, as a frame takes it at every resize: the top-level clips intersected in the bounds' own
    // coordinates; a layer's clip and a shadow change nothing.
    const SurfaceShadow shadow{red, 1, 8, 0, 2, false};
    // The second number of a clip acts as an inset. On a surface 60 wide, 10 spans 10 to 50, 20
    // spans 20 to 40 and the layer's 28 spans 28 to 32. So (15, 30) passes the first clip but not
    // the last, and (22, 22) passes both although the layer's clip would shut it out.
    const SurfaceTreatment clipped{{{shadow},
                                    {SurfaceClip{{20, 10, false}}},
                                    {SurfaceLayer{{{SurfaceClip{{0, 28, false}}}}, 0, std::nullopt, 1}},
                                    {SurfaceClip{{0, 20, false}}}}};
    // The bounds start away from zero on purpose: an outline that kept the outer origin would
    // begin beyond 100 and miss every point tested here.
    const QRectF away(100, 50, 60, 60);
    const auto outline = SurfacePainter::contentClip(clipped, away);
    ASSERT_TRUE(outline);
    EXPECT_TRUE(outline->contains(QPointF(30, 30)));
    EXPECT_FALSE(outline->contains(QPointF(15, 30))); // inside the first clip only
    EXPECT_TRUE(outline->contains(QPointF(22, 22)));  // outside the layer's clip
    // The short way to the outline has to agree with the clip that a full paint returns, or a
    // resized frame would cut its content differently from its surface.
    EXPECT_EQ(*outline, *SurfacePainter::paint(clipped, away, ColorScheme::light).contentClip);
    // With no clip at the top level there is no outline at all, rather than one as large as the
    // bounds.
    EXPECT_FALSE(SurfacePainter::contentClip(SurfaceTreatment{{{shadow}}}, away));
}

TEST(ViewHelperWidgets, HiddenKeepsRoomLineHeightPadsAndBlendSkipsQuaternary) {
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    // Without margins and spacing the second block sits at x 50, right after the first. If hiding
    // the first gave up its room, the second would move to 0.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* first = block(20);
    first->setFixedWidth(50);
    auto* second = block(20);
    second->setFixedWidth(50);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addStretch();
    row.resize(200, 20);
    OffscreenApplication::show(row);
    const int before = second->x();
    hidden(*first, true);
    OffscreenApplication::drain();
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(second->x(), before);
    hidden(*first, false);
    OffscreenApplication::drain();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(second->x(), before);
    // False leaves a widget that something else hid as it is.
    second->hide();
    hidden(*second, false);
    EXPECT_TRUE(second->isHidden());

    QLabel label(QStringLiteral("one\ntwo"));
    const int plainHeight = label.sizeHint().height();
    lineHeight(label, 6);
    EXPECT_EQ(label.contentsMargins().top(), 3);
    EXPECT_EQ(label.contentsMargins().bottom(), 3);
    // Half of the 6 goes above the text and half below, which makes 6 in the margins, and the one
    // gap between the two lines adds 6 more: at least 12 over the plain height.
    EXPECT_GE(label.sizeHint().height(), plainHeight + 6 + 6);

    QLabel quaternary(QStringLiteral("q"));
    foregroundStyle(quaternary, AppColor::Text::quaternary());
    auto* effect = qobject_cast<RuvoUIExtensions::TransformEffect*>(quaternary.graphicsEffect());
    // Having no effect and having one without a blend mode are equally good here. The cast gives
    // null for a missing effect, so one expression covers both.
    EXPECT_TRUE(!effect || !effect->blendMode());
    QLabel secondary(QStringLiteral("s"));
    OffscreenApplication::show(secondary);
    foregroundStyle(secondary, AppColor::Text::secondary());
    effect = qobject_cast<RuvoUIExtensions::TransformEffect*>(secondary.graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->blendMode().has_value());
}

TEST(ViewHelperWidgets, ForegroundColourOfARichTextLabelTakesTheLastColour) {
    // A rich-text label owns a text control object; restyling must find the colour keeper, not that control.
    QLabel label;
    label.setTextFormat(Qt::RichText);
    label.setText(QStringLiteral("<b>rich</b>"));
    // The first call leaves a colour keeper on the label and the second has to find it again, so
    // two calls are needed to reach the lookup.
    foregroundStyle(label, AppColor::Text::primary());
    foregroundStyle(label, AppColor::Text::secondary());
    EXPECT_EQ(label.palette().color(QPalette::WindowText), toQColor(AppColor::Text::secondary(), label));
}

TEST(ViewHelperWidgets, LoadingPhaseIsPublishedOnlyWhileLoading) {
    using Platform::Concurrency::Duration;
    // Declared before the widgets, so it is destroyed after them and outlasts the gradient that
    // runs on it.
    Platform::Concurrency::ManualClock clock;
    QWidget outer;
    auto* inside = new QWidget(&outer);
    auto* loading = new QWidget(&outer);
    auto* content = new QWidget(loading);
    auto& driver = applyLoadingGradient(*loading, clock, true);
    // The gradient is applied to one child, not to the outer widget. Its sibling therefore sees no
    // phase, while the content below it inherits one that starts at 0.
    EXPECT_EQ(loadingGradientPhase(Platform::Views::environment(*inside)), std::nullopt);
    EXPECT_EQ(loadingGradientPhase(Platform::Views::environment(*content)), 0);
    setLoading(driver, false);
    EXPECT_EQ(loadingGradientPhase(Platform::Views::environment(*content)), std::nullopt);
    // A second passes while loading is off. The phase is 0 again when loading comes back, so it
    // starts over rather than counting the pause.
    clock.advance(Duration::seconds(1.0));
    setLoading(driver, true);
    EXPECT_EQ(loadingGradientPhase(Platform::Views::environment(*content)), 0);

    QWidget* plain = block(10);
    EXPECT_EQ(applyTestBackground(plain, false), plain);
    // With true the widget is wrapped in a new parent of 800 by 400, so owning that parent also
    // disposes of the plain widget. With false the same widget comes back untouched and still has
    // no owner.
    std::unique_ptr<QWidget> backed(applyTestBackground(plain, true));
    EXPECT_EQ(backed->size(), QSize(800, 400));
    EXPECT_EQ(plain->parentWidget(), backed.get());

    QWidget formHolder;
    EXPECT_EQ(windowForm(formHolder), WindowForm::companion());
    // The result tells whether the form changed. A holder that was never set already counts as
    // companion, so setting that again gives false and the switch to classic gives true.
    EXPECT_FALSE(setWindowForm(formHolder, WindowForm::companion()));
    EXPECT_TRUE(setWindowForm(formHolder, WindowForm::classic(false)));
    EXPECT_EQ(windowForm(formHolder).inputWidth(), 900);
}

} // namespace
} // namespace RuvoDesignKit
