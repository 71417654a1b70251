/*
 * Stores layout values that notify only on a real change, and decides where a reader stays when
 * scrolled content changes size. Restoring a place sets what to keep, a scroll by the reader
 * replaces it, and a change of range turns it into an offset to show. A held offset comes before
 * following the end.
 */
#include <RuvoDesignKit/Windows/DynamicWindowContentCalculator.hpp>

#include <algorithm>
#include <cmath>

namespace RuvoDesignKit {

DynamicWindowContentCalculator::DynamicWindowContentCalculator(ContentLayout contentLayout, double windowMaxHeight)
    : contentLayout_(contentLayout), windowMaxHeight_(windowMaxHeight) {}

// `Observed` counts every set as a change, so equal values are compared away here.
void DynamicWindowContentCalculator::setContentLayout(ContentLayout layout) {
    if (!(layout == contentLayout_.get())) {
        contentLayout_.set(layout);
    }
}

void DynamicWindowContentCalculator::setWindowMaxHeight(double height) {
    if (!(height == windowMaxHeight_.get())) {
        windowMaxHeight_.set(height);
    }
}

const Platform::Views::EnvironmentKey<std::shared_ptr<DynamicWindowContentCalculator>>
    DynamicWindowContentCalculatorKey::key{"RuvoDesignKit.DynamicWindowContentCalculator", nullptr};

std::shared_ptr<DynamicWindowContentCalculator>
dynamicWindowContentCalculator(const Platform::Views::EnvironmentValues& environment) {
    return environment.get(DynamicWindowContentCalculatorKey::key);
}

double maxCollapsedMessageHeight(const Platform::Views::EnvironmentValues& environment) {
    const auto calculator = dynamicWindowContentCalculator(environment);
    return calculator ? calculator->maxCollapsedMessageHeight() : 500;
}

bool ScrollWrapState::bottomContentMeasured(double height) {
    // Compared with the last height taken, so small steps add up: from 40, 40.6 is refused and
    // 41.2 is taken. NaN is refused too.
    if (!(std::abs(height - bottomContentHeight_) > 1)) {
        return false;
    }
    bottomContentHeight_ = height;
    return true;
}

void ScrollWrapState::restore(ScrollPlace place) {
    heldOffset_.reset();
    atEnd_ = place.atEnd;
    if (place.atEnd) {
        followsEnd_ = true;
    } else if (place.offset > 0) {
        heldOffset_ = place.offset;
    }
}

ScrollPlace ScrollWrapState::place(double offset, double end) const {
    // The offset shown may be cut short by the content, so the held one is reported and survives
    // another restore.
    if (heldOffset_) {
        return {*heldOffset_, false};
    }
    // Content that fits has no end to keep unless it is followed: a reply that fits as it streams still grows.
    return {offset, followsEnd_ ? atEnd_ : end > 0 && offset >= end};
}

void ScrollWrapState::readerMoved(double offset, double end) {
    heldOffset_.reset();
    atEnd_ = offset >= end;
}

std::optional<double> ScrollWrapState::rangeChanged(double offset, double end) {
    std::optional<double> target;
    if (heldOffset_) {
        // With 300 held, an end of 200 shows 200 and keeps holding; an end of 350 shows 300 and
        // lets go.
        target = std::min(*heldOffset_, end);
        if (end >= *heldOffset_) {
            heldOffset_.reset();
        }
    } else if (followsEnd_ && atEnd_) {
        target = end;
    }
    // An empty target never equals an offset, so it passes through as none.
    return target == offset ? std::nullopt : target;
}

} // namespace RuvoDesignKit
