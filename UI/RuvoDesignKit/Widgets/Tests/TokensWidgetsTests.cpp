#include <RuvoDesignKit/Tokens/CompactForm.hpp>
#include <RuvoDesignKit/Tokens/PlaySound.hpp>
#include <RuvoDesignKit/Tokens/RuvoAXID.hpp>
#include <RuvoDesignKit/Widgets/Tokens/CatalogItem.hpp>
#include <RuvoDesignKit/Widgets/Tokens/DesignTokensScreenshot.hpp>

#include <Platform/Views/Widgets/Accessibility.hpp>
#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>
#include <Platform/Views/Widgets/WidgetEnvironment.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <mutex>
#include <vector>

namespace RuvoDesignKit {
namespace {

using Platform::Views::OffscreenApplication;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// A like button that plays its cue through the environment's player when pressed, as the kit's buttons do.
class LikeButton final : public QPushButton {
public:
    explicit LikeButton(QWidget* parent) : QPushButton(QStringLiteral("Like"), parent) {
        Platform::Views::setAccessibilityIdentifier(*this, qt(RuvoAXID::Chat::likeButton));
        connect(this, &QPushButton::clicked, this, [this] {
            Platform::Views::environment(*this).get(playSound)(SoundEffect::like);
            Platform::Views::setAccessibilityValue(*this, qt(RuvoAXID::Chat::chosenVoteValue));
        });
    }
};

/// Keeps the cues it is given; any thread may call it.
class CueRecorder {
public:
    PlaySoundAction player() {
        return [this](SoundEffect effect) {
            std::lock_guard lock(mutex_);
            cues_.push_back(effect);
        };
    }
    std::vector<SoundEffect> cues() const {
        std::lock_guard lock(mutex_);
        return cues_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<SoundEffect> cues_;
};

bool playsNothing(const PlaySoundAction& player) {
    const auto* target = player.target<void (*)(SoundEffect)>();
    return target != nullptr && *target == &playNoSound;
}

TEST(TokensEnvironment, AWidgetUnderNoSetterReadsNotCompactAndThePlayerThatPlaysNothing) {
    QWidget root;
    auto* button = new LikeButton(&root);
    OffscreenApplication::show(root);

    const auto values = Platform::Views::environment(*button);
    EXPECT_FALSE(values.get(isInCompactForm));
    EXPECT_TRUE(playsNothing(values.get(playSound)));
    OffscreenApplication::click(*button);
    EXPECT_EQ(Platform::Views::accessibilityValue(*button), "chosen") << "the press went on without a player";
}

TEST(TokensEnvironment, ASubtreeWithAPlayerInstalledGetsTheCuesItsWidgetsPlayAndOnlyThose) {
    QWidget root;
    auto* layout = new QVBoxLayout(&root);
    auto* host = new QWidget;
    auto* inside = new LikeButton(host);
    auto* outside = new LikeButton(nullptr);
    layout->addWidget(host);
    layout->addWidget(outside);
    CueRecorder recorder;
    Platform::Views::setEnvironmentValue(*host, playSound, recorder.player());
    Platform::Views::setEnvironmentValue(*host, isInCompactForm, true);
    OffscreenApplication::show(root);

    EXPECT_TRUE(Platform::Views::environment(*inside).get(isInCompactForm));
    EXPECT_FALSE(Platform::Views::environment(*outside).get(isInCompactForm));
    EXPECT_TRUE(playsNothing(Platform::Views::environment(*outside).get(playSound)));

    OffscreenApplication::click(*outside);
    EXPECT_THAT(recorder.cues(), IsEmpty());
    OffscreenApplication::click(*inside);
    OffscreenApplication::click(*inside);
    EXPECT_THAT(recorder.cues(), ElementsAre(SoundEffect::like, SoundEffect::like));
    EXPECT_EQ(OffscreenApplication::findByIdentifier(*host, "Ruvo.MessageActionBar.like"), inside);
}

class PlainComponent final : public QWidget, public CatalogItem<PlainComponent> {};

/// Counts how often its one variant is built.
class DescribedComponent final : public QLabel, public CatalogItem<DescribedComponent> {
public:
    static inline int builds = 0;

    static std::vector<CatalogVariant> catalogVariants() {
        return {CatalogVariant("Default", [] {
            ++builds;
            return std::make_unique<DescribedComponent>();
        })};
    }
    static std::optional<std::string> figmaComponentName() { return "Chip"; }
};

TEST(CatalogItem, AComponentWithNothingOfItsOwnReportsNoVariantsAndNoNameAndOwnMembersHideTheDefaults) {
    EXPECT_THAT(PlainComponent::catalogVariants(), IsEmpty());
    EXPECT_EQ(PlainComponent::figmaComponentName(), std::nullopt);
    EXPECT_EQ(DescribedComponent::figmaComponentName(), "Chip");
    ASSERT_EQ(DescribedComponent::catalogVariants().size(), 1U);
}

TEST(CatalogVariant, ItsViewIsBuiltOnlyWhenTheVariantIsDrawn) {
    DescribedComponent::builds = 0;
    auto variants = DescribedComponent::catalogVariants();
    const auto copies = variants;
    EXPECT_EQ(DescribedComponent::builds, 0) << "making and copying a variant builds nothing";
    EXPECT_EQ(copies.front().label, "Default");

    auto drawn = copies.front().view();
    OffscreenApplication::show(*drawn);
    EXPECT_EQ(DescribedComponent::builds, 1);
}

TEST(DesignTokensScreenshot, ShowsEachTokenGroupAndTheEnvironmentAsAViewUnderNoSetterReadsIt) {
    const auto entry = designTokensScreenshot();
    EXPECT_EQ(entry.name, "design-tokens");
    auto widget = entry.build();
    widget->resize(entry.size);
    OffscreenApplication::show(*widget);
    QStringList texts;
    for (const auto* label : widget->findChildren<QLabel*>()) {
        texts << label->text();
    }
    for (const char* expected :
         {"Corner radii", "Spacings", "Animation", "spacing4 20", "isInCompactForm: false\nplaySound: plays nothing",
          "isInCompactForm: true\nplaySound: a player"}) {
        EXPECT_TRUE(texts.contains(expected)) << expected;
    }
}

} // namespace
} // namespace RuvoDesignKit
