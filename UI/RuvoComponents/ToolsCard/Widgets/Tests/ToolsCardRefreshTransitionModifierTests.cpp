#include <RuvoComponents/ToolsCard/Widgets/ToolsCardRefreshTransitionModifier.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVariantAnimation>

namespace RuvoComponents {
namespace {

using Platform::Views::OffscreenApplication;
using Phase = ToolsCardRefreshPhase;

const auto standard = ToolsCardRefreshAnimationConfig::standard();

/// Runs every running change of the item to its end.
void finishTransition(ToolsCardRefreshTransitionModifier& modifier) {
    for (const auto* name : {"scale", "opacity", "blurRadius"}) {
        if (auto* animation = modifier.animations().running(name)) {
            animation->setCurrentTime(animation->totalDuration());
        }
    }
}

struct Look {
    double scale;
    double opacity;
    double blurRadius;
    bool effectOn;
};

Look look(const ToolsCardRefreshTransitionModifier& modifier) {
    const auto* effect = modifier.effect();
    return {effect->scale(), effect->opacity(), effect->blurRadius(), effect->isEnabled()};
}

TEST(ToolsCardRefreshTransitionModifier, ItemsLeaveAndComeBackByTheirIndex) {
    QWidget card;
    auto* row = new QHBoxLayout(&card);
    std::vector<ToolsCardRefreshTransitionModifier*> modifiers;
    for (int index = 0; index < 4; ++index) {
        auto* item = new QLabel(QStringLiteral("Tool %1").arg(index));
        row->addWidget(item);
        modifiers.push_back(&toolsCardRefreshTransition(*item, index, {}, standard));
    }
    OffscreenApplication::show(card);
    for (auto* modifier : modifiers) {
        const auto rest = look(*modifier);
        EXPECT_EQ(rest.scale, 1);
        EXPECT_FALSE(rest.effectOn);
    }

    // Shrinking reaches items 0 to 2, the fade and blur item 0 alone.
    const ToolsCardRefreshTransitionState out{Phase::out, 2, -1, 0};
    for (auto* modifier : modifiers) {
        modifier->setState(out);
        ASSERT_NE(modifier->animations().running("scale"), nullptr);
        EXPECT_EQ(modifier->animations().running("scale")->duration(), 300);
        finishTransition(*modifier);
    }
    const Look expectedOut[] = {{0.2, 0, 20, true}, {0.2, 1, 0, true}, {0.2, 1, 0, true}, {1, 1, 0, false}};
    for (std::size_t index = 0; index < modifiers.size(); ++index) {
        const auto got = look(*modifiers[index]);
        EXPECT_DOUBLE_EQ(got.scale, expectedOut[index].scale) << index;
        EXPECT_DOUBLE_EQ(got.opacity, expectedOut[index].opacity) << index;
        EXPECT_DOUBLE_EQ(got.blurRadius, expectedOut[index].blurRadius) << index;
        EXPECT_EQ(got.effectOn, expectedOut[index].effectOn) << index;
    }
    // Painted with the scaled, faded blur, without a painter fault.
    EXPECT_FALSE(card.grab().isNull());

    // Coming back: items 0 and 1 in place with a 0.25 s ease-out, the others still away.
    for (auto* modifier : modifiers) {
        modifier->setState({Phase::in, -1, 1, -1});
        if (auto* animation = modifier->animations().running("opacity")) {
            EXPECT_EQ(animation->duration(), 250);
        }
        finishTransition(*modifier);
    }
    const Look expectedIn[] = {{1, 1, 0, false}, {1, 1, 0, false}, {0.2, 0, 20, true}, {0.2, 0, 20, true}};
    for (std::size_t index = 0; index < modifiers.size(); ++index) {
        const auto got = look(*modifiers[index]);
        EXPECT_DOUBLE_EQ(got.scale, expectedIn[index].scale) << index;
        EXPECT_DOUBLE_EQ(got.opacity, expectedIn[index].opacity) << index;
        EXPECT_DOUBLE_EQ(got.blurRadius, expectedIn[index].blurRadius) << index;
        EXPECT_EQ(got.effectOn, expectedIn[index].effectOn) << index;
    }
    EXPECT_FALSE(card.grab().isNull());
}

/// A plain tile of one colour.
class Tile final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

TEST(ToolsCardRefreshTransitionModifier, PaintsTheItemScaledAboutItsCentre) {
    // Sharp and blurred: both are drawn through the scale.
    for (const int blurIndex : {-1, 0}) {
        QWidget card;
        card.setFixedSize(100, 100);
        auto* tile = new Tile(&card);
        tile->setGeometry(0, 0, 100, 100);
        toolsCardRefreshTransition(*tile, 0, {Phase::out, 0, -1, blurIndex}, standard);
        OffscreenApplication::show(card);
        const auto image = card.grab().toImage();
        // At 0.2 the tile covers 40 to 60; the corner shows the card.
        EXPECT_NE(image.pixelColor(5, 5), QColor(Qt::red)) << blurIndex;
        if (blurIndex < 0) {
            EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::red));
        }
    }
}

TEST(ToolsCardRefreshTransitionModifier, ThePointerGrowsTheItemInEveryPhase) {
    const ToolsCardRefreshTransitionState states[] = {
        {}, {Phase::out, 0, -1, 0}, {Phase::in, -1, -1, -1}, {Phase::in, -1, 3, -1}};
    for (const auto& state : states) {
        QWidget card;
        auto* item = new QLabel(QStringLiteral("Tool"), &card);
        auto& modifier = toolsCardRefreshTransition(*item, 0, state, standard);
        OffscreenApplication::show(card);
        const auto before = look(modifier);

        OffscreenApplication::hoverEnter(*item);
        EXPECT_TRUE(modifier.isHovered());
        auto* grow = modifier.animations().running("scale");
        ASSERT_NE(grow, nullptr);
        EXPECT_EQ(grow->duration(), 300);
        finishTransition(modifier);
        const auto hovered = look(modifier);
        EXPECT_DOUBLE_EQ(hovered.scale, 1.07);
        EXPECT_DOUBLE_EQ(hovered.opacity, before.opacity);
        EXPECT_DOUBLE_EQ(hovered.blurRadius, before.blurRadius);
        EXPECT_TRUE(hovered.effectOn);
        EXPECT_FALSE(card.grab().isNull());

        OffscreenApplication::hoverLeave(*item);
        EXPECT_FALSE(modifier.isHovered());
        finishTransition(modifier);
        EXPECT_DOUBLE_EQ(look(modifier).scale, before.scale);
    }
}

} // namespace
} // namespace RuvoComponents
