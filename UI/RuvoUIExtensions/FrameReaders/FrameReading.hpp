#pragma once

#include <Platform/Views/Binding.hpp>
#include <Platform/Views/Rect.hpp>

#include <string>
#include <utility>

namespace RuvoUIExtensions {

/// The space a frame is measured in.
struct CoordinateSpace {
    enum class Kind {
        /// The view's own: the origin at its top-left corner.
        local,
        /// Its window's content, top-left.
        global,
        /// The nearest ancestor given `name`.
        named,
    };
    Kind kind = Kind::local;
    std::string name;

    [[nodiscard]] static CoordinateSpace local() { return {Kind::local, {}}; }
    [[nodiscard]] static CoordinateSpace global() { return {Kind::global, {}}; }
    [[nodiscard]] static CoordinateSpace named(std::string name) { return {Kind::named, std::move(name)}; }

    friend bool operator==(const CoordinateSpace&, const CoordinateSpace&) = default;
};

/// What a frame reader does with the frames its view reports: written on every appearance, even when equal, and on
/// a later change only when it differs from the binding's value. Changes before the first appearance are ignored.
/// Main thread only.
class FrameReading {
public:
    explicit FrameReading(Platform::Views::Binding<Platform::Views::Rect> frame) : frame_(std::move(frame)) {}

    void appeared(const Platform::Views::Rect& frame) {
        shown_ = true;
        frame_.set(frame);
    }
    void changed(const Platform::Views::Rect& frame) {
        if (shown_ && !(frame_.get() == frame)) {
            frame_.set(frame);
        }
    }
    void disappeared() { shown_ = false; }

private:
    Platform::Views::Binding<Platform::Views::Rect> frame_;
    bool shown_ = false;
};

} // namespace RuvoUIExtensions
