#include <Platform/Views/Binding.hpp>
#include <Platform/Views/BuiltInEnvironment.hpp>
#include <Platform/Views/EnvironmentValues.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Platform::Views {
namespace {

const EnvironmentKey<int> limit{"test.limit", 7};
const EnvironmentKey<std::string> title{"test.title", "untitled"};

TEST(EnvironmentValues, UnsetKeysReadTheirDefaultAndMergeLetsTheNearerValueWin) {
    EnvironmentValues outer;
    EXPECT_EQ(outer.get(limit), 7);
    EXPECT_FALSE(outer.contains(limit));
    EXPECT_EQ(outer.get(BuiltInEnvironment::colorScheme), ColorScheme::light);
    outer.set(limit, 3);
    outer.set(title, std::string("outer"));

    EnvironmentValues nearer;
    nearer.set(title, std::string("nearer"));
    outer.merge(nearer);
    EXPECT_EQ(outer.get(limit), 3);
    EXPECT_EQ(outer.get(title), "nearer");
}

TEST(Binding, ReadsAndWritesTheCallersPlaceAndAConstantDropsWrites) {
    int place = 1;
    Binding<int> bound([&] { return place; }, [&](int value) { place = value; });
    bound.set(5);
    EXPECT_EQ(place, 5);
    place = 9;
    EXPECT_EQ(bound.get(), 9);

    auto constant = Binding<int>::constant(4);
    constant.set(8);
    EXPECT_EQ(constant.get(), 4);
}

TEST(Binding, AWeakBindingReadsItsFallbackAndDropsWritesOnceItsOwnerIsGone) {
    auto owner = std::make_shared<int>(2);
    auto bound = Binding<int>::weakly(
        std::weak_ptr<int>(owner), [](const int& value) { return value; }, [](int& place, int value) { place = value; },
        -1);
    bound.set(7);
    EXPECT_EQ(*owner, 7);
    EXPECT_EQ(bound.get(), 7);
    owner.reset();
    bound.set(3);
    EXPECT_EQ(bound.get(), -1);
}

} // namespace
} // namespace Platform::Views
