#include <RuvoDesignKit/Forms/FocusCoordinator.hpp>

#include <Platform/Concurrency/Observation.hpp>
#include <Platform/Views/EnvironmentValues.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace RuvoDesignKit {
namespace {

using Coordinator = GenericFocusCoordinator<std::string>;
using Config = FocusConfiguration<std::string>;
using R = FocusChangeReason;

/// A coordinator over "a", "b", "c" with a recording subscriber; the start value (none) is dropped after checking.
struct FocusFixture {
    explicit FocusFixture(std::vector<std::string> ids = {"a", "b", "c"})
        : coordinator(std::make_shared<Coordinator>(std::move(ids))) {
        subscription = coordinator->focusedIDConfigurationPublisher().sink(
            [this](const std::optional<Config>& value) { sent.push_back(value); });
        EXPECT_EQ(sent, std::vector<std::optional<Config>>{std::nullopt});
        sent.clear();
    }
    std::optional<std::string> focused() const { return coordinator->currentFocusedID(); }

    std::shared_ptr<Coordinator> coordinator;
    std::vector<std::optional<Config>> sent;
    Platform::Publishers::AnyCancellable subscription;
};

/// Counts the notifications of a flag, re-tracking after each.
struct FlagCounter {
    explicit FlagCounter(std::shared_ptr<ElementFocusState> state) : state(std::move(state)) { watch(); }
    void watch() {
        Platform::Concurrency::withObservationTracking([this] { (void)state->isFocused(); },
                                                       [this] {
                                                           ++count;
                                                           watch();
                                                       });
    }
    std::shared_ptr<ElementFocusState> state;
    int count = 0;
};

Config config(std::string id, R reason) {
    return Config{std::move(id), reason};
}

TEST(FocusCoordinator, FocusMovesSendOnceAndNotifyAtMostTwoFlags) {
    FocusFixture f;
    FlagCounter a(f.coordinator->focusState("a")), b(f.coordinator->focusState("b")), c(f.coordinator->focusState("c"));

    f.coordinator->focusElement("a", R::hover);
    f.coordinator->focusElement("a", R::userAction); // already focused: nothing, reason kept
    EXPECT_EQ(f.coordinator->currentFocusConfiguration(), config("a", R::hover));
    f.coordinator->focusElement("b", R::keyboard);
    EXPECT_EQ(f.sent, (std::vector<std::optional<Config>>{config("a", R::hover), config("b", R::keyboard)}));
    EXPECT_EQ(a.count, 2);
    EXPECT_EQ(b.count, 1);
    EXPECT_EQ(c.count, 0);
    EXPECT_FALSE(a.state->isFocused());
    EXPECT_TRUE(b.state->isFocused());
    EXPECT_TRUE(f.coordinator->isFocused("b"));
    EXPECT_FALSE(f.coordinator->isFocused("a"));
}

TEST(FocusCoordinator, SubscribersHearTheChangeBeforeTheNewFlagIsSet) {
    FocusFixture f;
    const auto flag = f.coordinator->focusState("b");
    std::vector<bool> flagAtSend;
    auto probe = f.coordinator->focusedIDConfigurationPublisher().sink(
        [&](const std::optional<Config>&) { flagAtSend.push_back(flag->isFocused()); });
    f.coordinator->focusElement("b", R::developerTriggered);
    EXPECT_EQ(flagAtSend, (std::vector<bool>{false, false}));
    EXPECT_TRUE(flag->isFocused());
}

TEST(FocusCoordinator, UnfocusingClearsOnlyTheFocusedElement) {
    FocusFixture f;
    f.coordinator->unfocus(); // nothing focused: nothing sent
    EXPECT_TRUE(f.sent.empty());

    f.coordinator->focusElement("a", R::hover);
    const auto flag = f.coordinator->focusState("a");
    f.coordinator->unfocusElement("b"); // not focused
    EXPECT_EQ(f.focused(), "a");
    f.coordinator->changeIsFocused(false, "a", R::hover);
    EXPECT_EQ(f.focused(), std::nullopt);
    EXPECT_FALSE(flag->isFocused());

    f.coordinator->changeIsFocused(true, "c", R::userAction);
    f.coordinator->unfocus();
    EXPECT_EQ(f.sent, (std::vector<std::optional<Config>>{config("a", R::hover), std::nullopt,
                                                          config("c", R::userAction), std::nullopt}));
}

TEST(FocusCoordinator, NextAndPreviousWrapAndIgnoreFocusOutsideTheTabOrder) {
    struct Case {
        std::vector<std::string> order;
        std::optional<std::string> start;
        bool next;
        std::optional<std::string> expected;
    };
    for (const auto& c : {
             Case{{"a", "b", "c"}, "a", true, "b"},
             Case{{"a", "b", "c"}, "c", true, "a"},
             Case{{"a", "b", "c"}, "a", false, "c"},
             Case{{"a", "b", "c"}, "b", false, "a"},
             Case{{"a"}, "a", true, "a"},
             Case{{"a"}, "a", false, "a"},
             Case{{"a", "b"}, std::nullopt, true, std::nullopt},
             Case{{"a", "b"}, std::nullopt, false, std::nullopt},
             Case{{"a", "b"}, "x", true, "x"},
             Case{{"a", "b"}, "x", false, "x"},
         }) {
        FocusFixture f(c.order);
        f.coordinator->focusElement(c.start, R::hover);
        const auto before = f.sent.size();
        c.next ? f.coordinator->focusNextElement(R::keyboard) : f.coordinator->focusPreviousElement(R::keyboard);
        EXPECT_EQ(f.focused(), c.expected) << c.start.value_or("-") << " next " << c.next;
        EXPECT_EQ(f.sent.size() - before, c.expected == c.start ? 0U : 1U) << c.start.value_or("-");
        if (c.expected != c.start) {
            EXPECT_EQ(f.coordinator->currentFocusConfiguration()->focusChangeReason, R::keyboard);
        }
    }
}

TEST(FocusCoordinator, FirstAndLastFollowTheTabOrderAndClearFocusWhenItIsEmpty) {
    FocusFixture f;
    f.coordinator->focusLastElement(R::hover);
    EXPECT_EQ(f.focused(), "c");
    f.coordinator->focusFirstElement(R::hover);
    EXPECT_EQ(f.focused(), "a");

    FocusFixture empty(std::vector<std::string>{});
    empty.coordinator->focusElement("x", R::hover); // outside the tab order, still focusable
    EXPECT_TRUE(empty.coordinator->focusState("x")->isFocused());
    empty.coordinator->focusFirstElement(R::hover);
    EXPECT_EQ(empty.focused(), std::nullopt);
    empty.coordinator->focusElement("x", R::hover);
    empty.coordinator->focusLastElement(R::hover);
    EXPECT_EQ(empty.focused(), std::nullopt);
}

TEST(FocusCoordinator, FinishingAnEditAdvancesOnlyFromTheFocusedElement) {
    FocusFixture f;
    f.coordinator->focusElement("c", R::userAction);
    f.coordinator->inputStartedEditing("c");
    EXPECT_EQ(f.coordinator->isEditingElementID(), "c");
    f.coordinator->inputFinishedEditing("c");
    EXPECT_EQ(f.coordinator->currentFocusConfiguration(), config("a", R::keyboard)); // wrapped
    EXPECT_EQ(f.coordinator->isEditingElementID(), std::nullopt);

    f.coordinator->inputStartedEditing("b");
    f.coordinator->inputFinishedEditing("c"); // neither focused nor editing
    EXPECT_EQ(f.focused(), "a");
    EXPECT_EQ(f.coordinator->isEditingElementID(), "b");
    f.coordinator->inputFinishedEditing("b"); // editing but not focused: only the mark goes
    EXPECT_EQ(f.focused(), "a");
    EXPECT_EQ(f.coordinator->isEditingElementID(), std::nullopt);

    f.coordinator->inputStartedEditing("c");
    f.coordinator->inputFinishedEditing("a"); // focused, the mark is another's
    EXPECT_EQ(f.focused(), "b");
    EXPECT_EQ(f.coordinator->isEditingElementID(), "c");
}

TEST(FocusCoordinator, UpdatingTheTabOrderDropsRemovedElements) {
    FocusFixture f;
    f.coordinator->focusElement("b", R::hover);
    f.coordinator->inputStartedEditing("b");
    const auto oldFlag = f.coordinator->focusState("b");
    const auto kept = f.coordinator->focusState("a");

    int orderChanges = 0;
    std::function<void()> watchOrder = [&] {
        Platform::Concurrency::withObservationTracking([&] { (void)f.coordinator->focusableElementIDs(); },
                                                       [&] {
                                                           ++orderChanges;
                                                           watchOrder();
                                                       });
    };
    watchOrder();
    f.coordinator->updateFocusableElements({"a", "b", "c"}); // equal: nothing
    EXPECT_EQ(orderChanges, 0);
    EXPECT_EQ(f.sent.size(), 1U);

    f.coordinator->updateFocusableElements({"c", "a"});
    EXPECT_EQ(orderChanges, 1);
    EXPECT_EQ(f.coordinator->focusableElementIDs(), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(f.focused(), std::nullopt);
    EXPECT_EQ(f.sent.back(), std::nullopt);
    EXPECT_EQ(f.coordinator->isEditingElementID(), std::nullopt);
    EXPECT_TRUE(oldFlag->isFocused()) << "a removed element's flag is discarded, not cleared";
    EXPECT_NE(f.coordinator->focusState("b"), oldFlag);
    EXPECT_FALSE(f.coordinator->focusState("b")->isFocused());
    EXPECT_EQ(f.coordinator->focusState("a"), kept);
}

TEST(FocusCoordinator, PublisherStartsNewSubscribersWithTheCurrentConfiguration) {
    FocusFixture f;
    f.coordinator->focusElement("a", R::userAction);
    std::vector<std::optional<Config>> late;
    auto lateSubscription =
        f.coordinator->focusedIDConfigurationPublisher().sink([&](const auto& value) { late.push_back(value); });
    EXPECT_EQ(late, (std::vector<std::optional<Config>>{config("a", R::userAction)}));
}

TEST(FocusCoordinator, ReadOnlyBindingDropsWritesAndReadsFalseOnceTheCoordinatorIsGone) {
    auto coordinator = std::make_shared<Coordinator>(std::vector<std::string>{"a", "b"});
    const auto binding = coordinator->isFocusedReadOnlyBinding("a");
    EXPECT_FALSE(binding.get());
    binding.set(true);
    EXPECT_EQ(coordinator->currentFocusedID(), std::nullopt);
    coordinator->focusElement("a", R::hover);
    EXPECT_TRUE(binding.get());
    coordinator.reset();
    EXPECT_FALSE(binding.get());
    binding.set(true);
    EXPECT_FALSE(binding.get());
}

TEST(FocusCoordinator, FlagsAreMadeOnDemandWithTheCurrentFocus) {
    FocusFixture f;
    f.coordinator->focusElement("b", R::hover);
    EXPECT_TRUE(f.coordinator->focusState("b")->isFocused());
    EXPECT_FALSE(f.coordinator->focusState("a")->isFocused());
    EXPECT_EQ(f.coordinator->focusState("a"), f.coordinator->focusState("a"));
}

TEST(FocusCoordinator, ElementFlagsAndFieldsNotifyOnlyOnChange) {
    const auto state = std::make_shared<ElementFocusState>(false);
    FlagCounter counter(state);
    state->setIsFocused(false);
    state->setIsFocused(true);
    state->setIsFocused(true);
    EXPECT_EQ(counter.count, 1);

    FocusFixture f;
    int editingChanges = 0;
    std::function<void()> watch = [&] {
        Platform::Concurrency::withObservationTracking([&] { (void)f.coordinator->isEditingElementID(); },
                                                       [&] {
                                                           ++editingChanges;
                                                           watch();
                                                       });
    };
    watch();
    f.coordinator->inputStartedEditing("a");
    f.coordinator->inputStartedEditing("a");
    EXPECT_EQ(editingChanges, 1);
}

TEST(AnyHashableID, ComparesAndHashesByTypeAndValue) {
    const AnyHashableID a1(std::string("a")), a2(std::string("a")), b(std::string("b")), one(1), oneAgain(1);
    EXPECT_EQ(a1, a2);
    EXPECT_NE(a1, b);
    EXPECT_NE(AnyHashableID(1), AnyHashableID(1L)) << "same value, other type";
    EXPECT_EQ(one, oneAgain);
    EXPECT_EQ(std::hash<AnyHashableID>{}(a1), std::hash<AnyHashableID>{}(a2));
    ASSERT_NE(a1.get<std::string>(), nullptr);
    EXPECT_EQ(*a1.get<std::string>(), "a");
    EXPECT_EQ(a1.get<int>(), nullptr);
    const std::unordered_set<AnyHashableID> set{a1, a2, b, one};
    EXPECT_EQ(set.size(), 3U);

    EXPECT_EQ(std::hash<Config>{}(config("a", R::hover)), std::hash<Config>{}(config("a", R::hover)));
    EXPECT_NE(config("a", R::hover), config("a", R::keyboard));
}

TEST(FocusCoordinator, EnvironmentHoldsNoCoordinatorUntilOneIsPlaced) {
    Platform::Views::EnvironmentValues environment;
    EXPECT_EQ(focusCoordinator(environment), nullptr);
    const auto coordinator = std::make_shared<FocusCoordinator>(std::vector{AnyHashableID(std::string("x"))});
    setFocusCoordinator(environment, coordinator);
    EXPECT_EQ(focusCoordinator(environment), coordinator);
    coordinator->focusElement(AnyHashableID(std::string("x")), R::userAction);
    EXPECT_TRUE(coordinator->isFocused(AnyHashableID(std::string("x"))));
}

} // namespace
} // namespace RuvoDesignKit
