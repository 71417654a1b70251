#pragma once

#include <RuvoUIExtensions/Layout/SizeReaderModifier.hpp>

#include <Platform/Views/Animation.hpp>
#include <Platform/Views/Binding.hpp>
#include <Platform/Views/Size.hpp>

#include <functional>
#include <optional>

namespace RuvoUIExtensions {

/// What a size reader does with the sizes layout gives its view: told when the view appears and whenever its size
/// may have changed, it reports according to the rule it was made with. Reports before the first appearance and
/// sizes equal to the last one are not changes. Main thread only.
class SizeReading {
public:
    using Action = std::function<void(Platform::Views::Size)>;

    /// Into `binding` through `SizeReaderModifier`: exact on appearance, then beyond one point of tolerance.
    [[nodiscard]] static SizeReading readSize(Platform::Views::Binding<Platform::Views::Size> binding,
                                              std::optional<Platform::Views::Animation> animation = std::nullopt);
    /// `action` on appearance and on every change, however small.
    [[nodiscard]] static SizeReading readSize(Action action);
    /// The width alone, written when it moved by more than one point from the binding's value; never animated.
    [[nodiscard]] static SizeReading readWidth(Platform::Views::Binding<double> binding);
    /// The height alone, as `readWidth` does the width.
    [[nodiscard]] static SizeReading readHeight(Platform::Views::Binding<double> binding);
    /// `action` on appearance, then on a change only when both sides grew by more than one point over the
    /// preceding size (not the largest one seen).
    [[nodiscard]] static SizeReading readBiggestSize(Action action);

    void appeared(Platform::Views::Size size);
    void measured(Platform::Views::Size size);
    /// The view left the screen: the next `appeared` starts over.
    void disappeared() { last_.reset(); }

private:
    using Change = std::function<void(Platform::Views::Size previous, Platform::Views::Size next)>;
    SizeReading(Action onAppear, Change onChange);

    Action onAppear_;
    Change onChange_;
    std::optional<Platform::Views::Size> last_;
};

} // namespace RuvoUIExtensions
