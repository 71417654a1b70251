#include <RuvoFoundationExtensions/TaskBag.hpp>

namespace RuvoFoundationExtensions {

void TaskBag::cancelAll() {
    std::vector<std::function<void()>> taken;
    cancellables_.mutate([&](auto& list) { taken.swap(list); });
    for (auto& cancel : taken) {
        cancel();
    }
}

} // namespace RuvoFoundationExtensions
