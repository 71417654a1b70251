#pragma once

#include <Platform/ModuleKit/Flow/CustomFlow.hpp>

#include <memory>
#include <vector>

namespace Platform::ModuleKit::Testing {

/// The host's module screen for tests and the demo host: keeps every screen it is handed, in order.
class RecordingModuleNavigator final : public ModuleFlowNavigatorType {
public:
    void show(std::shared_ptr<ModuleScreen> screen) override { screens.push_back(std::move(screen)); }
    void dismissFlow() override { ++dismissals; }

    std::vector<std::shared_ptr<ModuleScreen>> screens;
    int dismissals = 0;
};

} // namespace Platform::ModuleKit::Testing
