#include <RuvoUIExtensions/Widgets/Effects/AdaptiveBlendEffects.hpp>

#include <RuvoUIExtensions/Effects/AdaptiveBlend.hpp>
#include <RuvoUIExtensions/Widgets/Layout/TransformEffect.hpp>

#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPicture>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace RuvoUIExtensions {
namespace {

using Platform::Views::BuiltInEnvironment;
using Platform::Views::ColorScheme;
using Platform::Views::OffscreenApplication;

void setScheme(QWidget& widget, ColorScheme scheme) {
    Platform::Views::setEnvironmentValue(widget, BuiltInEnvironment::colorScheme, scheme);
}

std::optional<BlendMode> drawnMode(QWidget& widget) {
    auto* effect = qobject_cast<TransformEffect*>(widget.graphicsEffect());
    return effect ? effect->blendMode() : std::nullopt;
}

TEST(AdaptiveBlendEffects, ModesFollowTheProviderOrTheWidgetsOwnScheme) {
    QWidget window;
    auto* plain = new QWidget(&window);
    auto* provider = new QWidget(&window);
    auto* lightInside = new QWidget(provider);
    auto* disabled = new QWidget(provider);
    auto* explicitLight = new QWidget(provider);
    setScheme(window, ColorScheme::dark);
    setScheme(*lightInside, ColorScheme::light);
    provideAdaptiveBlendMode(*provider);
    adaptiveBlendMode(*plain, true);
    adaptiveBlendMode(*lightInside, true);
    adaptiveBlendMode(*disabled, false);
    adaptiveBlendMode(*explicitLight, ColorScheme::light);

    EXPECT_EQ(drawnMode(*plain), BlendMode::plusLighter) << "dark without provider";
    EXPECT_EQ(drawnMode(*lightInside), BlendMode::plusLighter) << "the dark provider decides";
    EXPECT_EQ(drawnMode(*disabled), std::nullopt) << "disabled ignores the provider";
    EXPECT_EQ(drawnMode(*explicitLight), BlendMode::plusDarker) << "an explicit light scheme inside dark";
    EXPECT_EQ(adaptiveBlendMode(Platform::Views::environment(*plain)), std::nullopt) << "no provider above";
    EXPECT_EQ(adaptiveBlendMode(Platform::Views::environment(*disabled)), BlendMode::plusLighter);

    setScheme(window, ColorScheme::light);
    EXPECT_EQ(drawnMode(*plain), BlendMode::plusDarker) << "light without provider";
    EXPECT_EQ(drawnMode(*lightInside), BlendMode::plusDarker) << "the provider set again by its new scheme";
    EXPECT_EQ(drawnMode(*explicitLight), BlendMode::plusDarker);
}

/// Paints itself in one grey.
class Grey final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgbF(0.5f, 0.5f, 0.5f));
    }
};

/// A mid-grey parent with a child whose mid-grey background is blended in `scheme`.
struct Blended {
    Grey parent;
    QWidget* child = new QWidget(&parent);

    explicit Blended(ColorScheme scheme) {
        parent.resize(40, 40);
        child->setGeometry(10, 10, 20, 20);
        setScheme(parent, scheme);
        background(*child, QColor::fromRgbF(0.5f, 0.5f, 0.5f));
        OffscreenApplication::show(parent);
    }
};

TEST(AdaptiveBlendEffects, BlendedBackgroundsComputeTheirModeOverThePixelsBehind) {
    struct Case {
        const char* name;
        ColorScheme scheme;
        int inside;
    };
    for (const auto& c : {Case{"plus-darker of mid-grey over mid-grey", ColorScheme::light, 0},
                          Case{"plus-lighter of mid-grey over mid-grey", ColorScheme::dark, 255}}) {
        Blended blended(c.scheme);
        const QImage grabbed = blended.parent.grab().toImage();
        QImage rendered(blended.parent.size(), QImage::Format_ARGB32_Premultiplied);
        rendered.fill(Qt::transparent);
        blended.parent.render(&rendered);
        for (const QImage* image : {&grabbed, static_cast<const QImage*>(&rendered)}) {
            EXPECT_NEAR(qRed(image->pixel(20, 20)), c.inside, 1) << c.name;
            EXPECT_NEAR(qGreen(image->pixel(15, 25)), c.inside, 1) << c.name;
            EXPECT_NEAR(qBlue(image->pixel(5, 5)), 128, 1) << c.name << ": the parent outside is untouched";
            EXPECT_NEAR(qRed(image->pixel(35, 20)), 128, 1) << c.name;
        }
    }
}

TEST(AdaptiveBlendEffects, PlusDarkerOfATranslucentTintDarkensByItsDarknessAlone) {
    Grey parent;
    parent.resize(40, 40);
    auto* child = new QWidget(&parent);
    child->setGeometry(10, 10, 20, 20);
    background(*child, QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.5f));
    auto* uncovered = new QWidget(&parent);
    uncovered->setGeometry(0, 30, 10, 10);
    adaptiveBlendMode(*uncovered, true);
    OffscreenApplication::show(parent);
    const QImage grabbed = parent.grab().toImage();
    // Half-opaque mid-grey is a quarter below its alpha: 0.5 - 0.25 = 0.25, not clamped to black.
    EXPECT_NEAR(qRed(grabbed.pixel(20, 20)), 64, 2);
    EXPECT_NEAR(qRed(grabbed.pixel(5, 35)), 128, 1) << "a transparent blended widget leaves what is behind";
}

TEST(AdaptiveBlendEffects, PlusDarkerFallsBackToMultiplyWhereThePixelsCannotBeRead) {
    Blended blended(ColorScheme::light);
    QPicture picture;
    {
        QPainter recorder(&picture);
        blended.parent.render(&recorder);
    }
    QImage replayed(blended.parent.size(), QImage::Format_ARGB32_Premultiplied);
    replayed.fill(Qt::transparent);
    {
        QPainter painter(&replayed);
        painter.drawPicture(0, 0, picture);
    }
    EXPECT_NEAR(qRed(replayed.pixel(20, 20)), 64, 2) << "a half of a half";
    EXPECT_NEAR(qRed(replayed.pixel(5, 5)), 128, 1);
}

/// Paints itself in one grey and records the height of every area it is asked to paint.
class TallGrey final : public QWidget {
public:
    using QWidget::QWidget;
    int tallestPaint = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        tallestPaint = std::max(tallestPaint, event->rect().height());
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor::fromRgbF(0.5f, 0.5f, 0.5f));
    }
};

TEST(AdaptiveBlendEffects, ATallBlendedWidgetIsDrawnOnlyAsFarAsItIsInSight) {
    // A long message's text, 60,000 pixels tall, in a bubble that shows 100 of them: drawn whole through its
    // effect, each paint took a picture of 150 MB and most of a second.
    Grey window;
    window.resize(120, 100);
    auto* area = new QScrollArea(&window);
    area->setGeometry(0, 0, 120, 100);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    auto* tall = new TallGrey;
    tall->resize(120, 60000);
    area->setWidget(tall);
    setScheme(window, ColorScheme::light);
    adaptiveBlendMode(*tall, true);
    OffscreenApplication::show(window);
    area->verticalScrollBar()->setValue(30000);
    OffscreenApplication::drain();

    tall->tallestPaint = 0;
    const QImage grabbed = window.grab().toImage();
    EXPECT_GT(tall->tallestPaint, 0);
    EXPECT_LE(tall->tallestPaint, 110);
    // Still drawn, plus-darker of mid-grey over mid-grey.
    EXPECT_NEAR(qRed(grabbed.pixel(60, 50)), 0, 1);

    // Drawn into a picture of a part of it, as the message's cap finds its last whole line.
    tall->tallestPaint = 0;
    QImage part(120, 40, QImage::Format_ARGB32_Premultiplied);
    part.fill(Qt::white);
    tall->render(&part, QPoint(), QRegion(0, 100, 120, 40));
    EXPECT_LE(tall->tallestPaint, 50);
    EXPECT_NEAR(qRed(part.pixel(60, 20)), 128, 1) << "plus-darker of mid-grey over white";
}

} // namespace
} // namespace RuvoUIExtensions
