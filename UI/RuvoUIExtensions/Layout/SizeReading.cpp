#include <RuvoUIExtensions/Layout/SizeReading.hpp>

#include <utility>

namespace RuvoUIExtensions {

using Platform::Views::Binding;
using Platform::Views::Size;

SizeReading::SizeReading(Action onAppear, Change onChange)
    : onAppear_(std::move(onAppear)), onChange_(std::move(onChange)) {}

SizeReading SizeReading::readSize(Binding<Size> binding, std::optional<Platform::Views::Animation> animation) {
    SizeReaderModifier modifier{std::move(binding), std::move(animation)};
    return {[modifier](Size size) { modifier.appeared(size); },
            [modifier](Size, Size next) { modifier.changed(next); }};
}

SizeReading SizeReading::readSize(Action action) {
    return {action, [action](Size, Size next) { action(next); }};
}

namespace {

SizeReading::Action writeSide(Binding<double> binding, double Size::*side) {
    return [binding = std::move(binding), side](Size size) {
        if (movedBeyondTolerance(binding.get(), size.*side)) {
            binding.set(size.*side);
        }
    };
}

} // namespace

SizeReading SizeReading::readWidth(Binding<double> binding) {
    return readSize(writeSide(std::move(binding), &Size::width));
}

SizeReading SizeReading::readHeight(Binding<double> binding) {
    return readSize(writeSide(std::move(binding), &Size::height));
}

SizeReading SizeReading::readBiggestSize(Action action) {
    return {action, [action](Size previous, Size next) {
                if (next.width > previous.width + 1 && next.height > previous.height + 1) {
                    action(next);
                }
            }};
}

void SizeReading::appeared(Size size) {
    last_ = size;
    onAppear_(size);
}

void SizeReading::measured(Size size) {
    if (!last_ || *last_ == size) {
        return;
    }
    const Size previous = std::exchange(*last_, size);
    onChange_(previous, size);
}

} // namespace RuvoUIExtensions
