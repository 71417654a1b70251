#pragma once

#include <Platform/Analytics/AnalyticsEvent.hpp>

namespace Platform::Analytics {

/// Where analytics events go. Calls may come from any thread; events keep the order they were sent in.
class AnalyticsType {
public:
    virtual ~AnalyticsType() = default;

    virtual void send(const AnalyticsEvent& event) = 0;
};

} // namespace Platform::Analytics
