#include <RuvoUIExtensions/Streams/SetNewValueIfChanged.hpp>

#include "MainThreadDriving.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace RuvoUIExtensions {
namespace {

using Platform::Concurrency::Observed;
using Platform::Views::Binding;
using Testing::ChangeRecorder;

/// Equal when the keys are: a new value with another note is not stored over an equal one.
struct Keyed {
    int key;
    std::string note;
    friend bool operator==(const Keyed& a, const Keyed& b) { return a.key == b.key; }
};

struct Model {
    Observed<int> observed{1};
    int plain = 1;
    Observed<Keyed> keyed{Keyed{1, "first"}};
};

enum class Field { name, email };

TEST(SetNewValueIfChanged, WritesEachKindOfPlaceOnlyWhenTheValueDiffers) {
    Model model;
    ChangeRecorder<int> observed(model.observed);
    setNewValueIfChanged(1, model.observed);
    setNewValueIfChanged(2, model.observed);
    setNewValueIfChanged(2, model.observed);
    EXPECT_EQ(observed.values(), std::vector<int>{2});

    // Members, plain and observed, through member pointers.
    ChangeRecorder<int> member(model.observed);
    setNewValueIfChanged(2, model, &Model::observed);
    setNewValueIfChanged(3, model, &Model::observed);
    EXPECT_EQ(member.values(), std::vector<int>{3});
    setNewValueIfChanged(5, model, &Model::plain);
    EXPECT_EQ(model.plain, 5);

    int stored = 7;
    int writes = 0;
    const Binding<int> binding([&] { return stored; },
                               [&](int value) {
                                   stored = value;
                                   ++writes;
                               });
    setNewValueIfChanged(7, binding);
    setNewValueIfChanged(8, binding);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(stored, 8);

    // A focus binding: the focused field, none when nothing has focus.
    std::optional<Field> focused;
    int focusWrites = 0;
    const Binding<std::optional<Field>> focus([&] { return focused; },
                                              [&](std::optional<Field> value) {
                                                  focused = value;
                                                  ++focusWrites;
                                              });
    setNewValueIfChanged(std::nullopt, focus);
    setNewValueIfChanged(Field::email, focus);
    setNewValueIfChanged(Field::email, focus);
    EXPECT_EQ(focusWrites, 1);
    EXPECT_EQ(focused, Field::email);
}

TEST(SetNewValueIfChanged, KeepsTheStoredValueWhenTheNewOneIsMerelyEqual) {
    Model model;
    ChangeRecorder<Keyed> keyed(model.keyed);
    setNewValueIfChanged(Keyed{1, "second"}, model.keyed);
    EXPECT_EQ(model.keyed.get().note, "first");
    EXPECT_TRUE(keyed.values().empty());
    setNewValueIfChanged(Keyed{2, "third"}, model, &Model::keyed);
    EXPECT_EQ(model.keyed.get().note, "third");
    EXPECT_EQ(keyed.values().size(), 1u);
}

} // namespace
} // namespace RuvoUIExtensions
