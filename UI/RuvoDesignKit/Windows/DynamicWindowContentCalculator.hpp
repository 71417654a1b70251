#pragma once

#include <Platform/Concurrency/Observation.hpp>
#include <Platform/Views/EnvironmentKey.hpp>
#include <Platform/Views/EnvironmentValues.hpp>

#include <memory>
#include <optional>

namespace RuvoDesignKit {

/// The holder of the transcript's measured content layout and of the window's maximum height, observed by the
/// message views. Equal writes are stored silently; NaN is never equal, so it always notifies. Main thread only.
class DynamicWindowContentCalculator {
public:
    struct ContentLayout {
        double minVisibleHeight = 0;
        double height = 0;
        double width = 0;

        ContentLayout() = default;
        /// Note the argument order: width before height.
        ContentLayout(double minVisibleHeight, double width, double height)
            : minVisibleHeight(minVisibleHeight), height(height), width(width) {}
        friend bool operator==(const ContentLayout&, const ContentLayout&) = default;
    };

    DynamicWindowContentCalculator(ContentLayout contentLayout, double windowMaxHeight);

    [[nodiscard]] ContentLayout contentLayout() const { return contentLayout_.get(); }
    void setContentLayout(ContentLayout layout);
    [[nodiscard]] double windowMaxHeight() const { return windowMaxHeight_.get(); }
    void setWindowMaxHeight(double height);
    /// Half the window's maximum height; reading it observes `windowMaxHeight`.
    [[nodiscard]] double maxCollapsedMessageHeight() const { return windowMaxHeight() * 0.5; }

private:
    Platform::Concurrency::Observed<ContentLayout> contentLayout_;
    Platform::Concurrency::Observed<double> windowMaxHeight_;
};

/// The calculator in the environment, keyed by its type; none where no host put one.
struct DynamicWindowContentCalculatorKey {
    static const Platform::Views::EnvironmentKey<std::shared_ptr<DynamicWindowContentCalculator>> key;
};
[[nodiscard]] std::shared_ptr<DynamicWindowContentCalculator>
dynamicWindowContentCalculator(const Platform::Views::EnvironmentValues& environment);
/// The collapse limit of a message: the calculator's, or 500 points without one.
[[nodiscard]] double maxCollapsedMessageHeight(const Platform::Views::EnvironmentValues& environment);

/// What a window's scene offers the content it builds: the place to report the content's measured layout. This
/// library never calls it.
class DynamicSceneLayoutProxyType {
public:
    virtual ~DynamicSceneLayoutProxyType() = default;
    virtual void reportContentLayout(const DynamicWindowContentCalculator::ContentLayout& layout) = 0;
};

/// Where a reader is in content that scrolls: at its end, or at an offset from its top, in points.
struct ScrollPlace {
    double offset = 0;
    bool atEnd = false;

    friend bool operator==(const ScrollPlace&, const ScrollPlace&) = default;
};

/// The rules of `ScrollWrappedContent`, without the toolkit: when the content overflows, how much room the bottom
/// accessory claims, and where the reader is kept as the content changes size. Ranges are given by their end, the
/// largest offset (0 while nothing scrolls).
class ScrollWrapState {
public:
    /// The margin below the limit past which content counts as overflowing.
    static constexpr double overflowMargin = 10;
    /// Extra padding under the content beyond the accessory's height, so the last line scrolls out from under it.
    static constexpr double accessoryGap = 16;

    explicit ScrollWrapState(double maxAllowedHeight) : maxAllowedHeight_(maxAllowedHeight) {}

    [[nodiscard]] double maxAllowedHeight() const { return maxAllowedHeight_; }
    /// Whether content of `height` (measured before any padding) overflows: strictly taller than the limit less 10.
    [[nodiscard]] bool overflows(double height) const { return height > maxAllowedHeight_ - overflowMargin; }
    /// The flag after a measured `height`: a new value only when it flips, else none (nothing to write).
    [[nodiscard]] static std::optional<bool> flagUpdate(bool current, bool overflowing) {
        return current == overflowing ? std::nullopt : std::optional<bool>(overflowing);
    }
    [[nodiscard]] std::optional<bool> contentMeasured(double height, bool current) const {
        return flagUpdate(current, overflows(height));
    }

    [[nodiscard]] double bottomContentHeight() const { return bottomContentHeight_; }
    /// Takes a measured accessory height when it moved by more than 1 point; true when taken.
    bool bottomContentMeasured(double height);
    /// The padding under the content: none without an accessory, else its height plus 16.
    [[nodiscard]] double bottomPadding() const {
        return bottomContentHeight_ == 0 ? 0 : bottomContentHeight_ + accessoryGap;
    }
    /// The height the view may take: the limit while the content scrolls; while it does not, the limit and the
    /// accessory's padding, so that content which does not overflow is never cut off under the accessory, where no
    /// scroll could reach it.
    [[nodiscard]] double heightLimit(bool scrollable) const {
        return scrollable ? maxAllowedHeight_ : maxAllowedHeight_ + bottomPadding();
    }

    /// While on, content that grows keeps a reader who is at its end there. A reader starts at the end, so content
    /// that follows from its start (a streaming reply) shows its newest line; one that does not shows its top.
    void setFollowsEnd(bool follows) { followsEnd_ = follows; }
    /// Puts the reader back at `place` (taken from a view this one replaces) until they scroll: at the end, which is
    /// then followed, or at the offset, held while the content is still too short to reach it.
    void restore(ScrollPlace place);
    /// The reader's place with `offset` shown.
    [[nodiscard]] ScrollPlace place(double offset, double end) const;
    /// The reader scrolled to `offset`, or the toolkit moved them there for a range that shrank.
    void readerMoved(double offset, double end);
    /// The offset to show now that the range ends at `end` with `offset` shown; none to leave it.
    [[nodiscard]] std::optional<double> rangeChanged(double offset, double end);

private:
    double maxAllowedHeight_;
    double bottomContentHeight_ = 0;
    bool followsEnd_ = false;
    bool atEnd_ = true;
    std::optional<double> heldOffset_;
};

} // namespace RuvoDesignKit
