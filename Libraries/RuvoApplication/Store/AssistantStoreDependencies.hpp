#pragma once

#include <RuvoApplication/Cards/ConfirmationCardService.hpp>
#include <RuvoApplication/Chat/ChatApplicationServiceType.hpp>
#include <RuvoApplication/Store/AssistantState.hpp>

#include <DXRedux/BaseMiddleware.hpp>

#include <memory>
#include <vector>

namespace RuvoApplication {

/// What the store factory assembles the assistant store from.
struct AssistantStoreDependencies {
    std::shared_ptr<ChatApplicationServiceType> chatApplicationService;
    /// Appended after the standard middlewares, in this order.
    std::vector<std::shared_ptr<DXRedux::BaseMiddleware<AssistantState>>> additionalMiddlewares;
    /// When given, the confirmation-card middleware joins the chain.
    std::shared_ptr<ConfirmationCardService> confirmationCards;
};

} // namespace RuvoApplication
