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

/// The rules of `ScrollWrappedContent`, without the toolkit: when the content overflows and how much room the
/// bottom accessory claims.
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

private:
    double maxAllowedHeight_;
    double bottomContentHeight_ = 0;
};

} // namespace RuvoDesignKit
