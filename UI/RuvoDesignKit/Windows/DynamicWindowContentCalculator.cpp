#include <RuvoDesignKit/Windows/DynamicWindowContentCalculator.hpp>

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
    if (!(std::abs(height - bottomContentHeight_) > 1)) {
        return false;
    }
    bottomContentHeight_ = height;
    return true;
}

} // namespace RuvoDesignKit
