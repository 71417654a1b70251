#pragma once

#include <RuvoApplication/Store/AssistantStore.hpp>
#include <RuvoApplication/Store/AssistantStoreDependencies.hpp>

#include <memory>
#include <vector>

namespace RuvoApplication {

/// Assembles the assistant store.
struct AssistantStoreFactory {
    /// The chain: user input, chat management (with its `ClearChat` case), active-chat tracking, confirmation
    /// cards when a card service is given, then the additional middlewares. The root reducer is the chat block
    /// followed by the voice block.
    [[nodiscard]] static std::shared_ptr<AssistantStore> make(const AssistantStoreDependencies& dependencies);

    /// The middleware chain `make` builds, in order.
    [[nodiscard]] static std::vector<std::shared_ptr<DXRedux::BaseMiddleware<AssistantState>>>
    middlewares(const AssistantStoreDependencies& dependencies);
};

} // namespace RuvoApplication
