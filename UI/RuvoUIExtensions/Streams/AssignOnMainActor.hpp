#pragma once

#include <RuvoUIExtensions/Streams/AsyncSequence.hpp>
#include <RuvoUIExtensions/Streams/SetNewValueIfChanged.hpp>

#include <Platform/Concurrency/Task.hpp>
#include <Platform/Views/Animation.hpp>
#include <Platform/Views/WithAnimation.hpp>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace RuvoUIExtensions {

/// A property of `Object` reached through a getter and a setter.
template <typename Object, typename Value> struct PropertyAccessors {
    std::function<Value(const Object&)> get;
    std::function<void(Object&, Value)> set;
};

/// The accessors of a member, plain or observed.
template <typename Object, typename Member>
requires(!std::is_function_v<Member>)
    [[nodiscard]] PropertyAccessors<Object, typename detail::MemberAccess<Member>::Value> accessors(
        Member Object::*member) {
    using Access = detail::MemberAccess<Member>;
    using Value = typename Access::Value;
    return {[member](const Object& object) -> Value { return Access::read(object.*member); },
            [member](Object& object, Value value) { Access::write(object.*member, std::move(value)); }};
}

/// Writes every element of `sequence` into `property` of `object`, on the main thread and in order, inside
/// `animation` when one is given (the write sees it as the current transaction's animation) and, with
/// `removeDuplicates`, only when the element differs from the property's present value. Returns at once with the
/// handle of the task doing it.
///
/// The object is held weakly: once it is gone, elements are still consumed and their writes dropped. The task ends
/// normally when the sequence ends, with the sequence's error when it throws, and with `CancellationError` when an
/// element arrives after the task was cancelled (that element is not written). The sequence is iterated on the
/// task's own thread; only the comparison and the write run on the main thread.
template <AsyncSequence Sequence, typename Object, typename Value>
requires std::convertible_to<AsyncElementOf<Sequence>, Value> && std::equality_comparable<Value>
    Platform::Concurrency::Task<void>
    assignOnMainActor(Sequence sequence, PropertyAccessors<Object, Value> property,
                      std::type_identity_t<std::weak_ptr<Object>> object,
                      std::optional<Platform::Views::Animation> animation = std::nullopt,
                      bool removeDuplicates = false) {
    struct Assignment {
        PropertyAccessors<Object, Value> property;
        std::weak_ptr<Object> object;
        std::optional<Platform::Views::Animation> animation;
        bool removeDuplicates;

        // Main thread only: the object is locked and let go there, so it is never destroyed elsewhere.
        void operator()(const Value& element) const {
            if (removeDuplicates) {
                if (auto target = object.lock(); target && property.get(*target) == element) {
                    return;
                }
            }
            auto assign = [&] {
                if (auto target = object.lock()) {
                    property.set(*target, element);
                }
            };
            if (animation) {
                Platform::Views::withAnimation(animation, assign);
            } else {
                assign();
            }
        }
    };
    auto assignment = std::make_shared<const Assignment>(
        Assignment{std::move(property), std::move(object), std::move(animation), removeDuplicates});
    return Platform::Concurrency::Task<void>([sequence = std::move(sequence), assignment] {
        auto iterator = sequence.makeIterator();
        forEachOnMainActor(iterator, assignment);
    });
}

/// As above, for a member of the object, plain or observed.
template <AsyncSequence Sequence, typename Object, typename Member>
requires(!std::is_function_v<Member>) Platform::Concurrency::Task<void> assignOnMainActor(
    Sequence sequence, Member Object::*member, std::type_identity_t<std::weak_ptr<Object>> object,
    std::optional<Platform::Views::Animation> animation = std::nullopt, bool removeDuplicates = false) {
    return assignOnMainActor(std::move(sequence), accessors(member), std::move(object), std::move(animation),
                             removeDuplicates);
}

} // namespace RuvoUIExtensions
