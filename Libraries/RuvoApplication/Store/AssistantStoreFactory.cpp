/*
 * Builds the assistant store from its dependencies: a default starting state, a root reducer made
 * of a chat block and a voice block, and the middleware chain. The chain is built anew on each
 * call, so two stores share the service and the additional middlewares but not the standard ones.
 */
#include <RuvoApplication/Store/AssistantStoreFactory.hpp>

#include <RuvoApplication/Cards/ConfirmationCardMiddleware.hpp>
#include <RuvoApplication/Store/ActiveChatTrackingMiddleware.hpp>
#include <RuvoApplication/Store/ChatManagementMiddleware.hpp>
#include <RuvoApplication/Store/ChatReducer.hpp>
#include <RuvoApplication/Store/UserInputMiddleware.hpp>

#include <DXRedux/ReducerBuilder.hpp>
#include <DXRedux/Store.hpp>

namespace RuvoApplication {

std::vector<std::shared_ptr<DXRedux::BaseMiddleware<AssistantState>>>
AssistantStoreFactory::middlewares(const AssistantStoreDependencies& dependencies) {
    using Middleware = std::shared_ptr<DXRedux::BaseMiddleware<AssistantState>>;
    const auto& service = dependencies.chatApplicationService;

    auto chatManagement = std::make_shared<ChatManagementMiddleware>(service);
    // The case is added after construction because its handler needs a pointer to the finished
    // object. The middleware keeps the handler, so a shared pointer captured here would make it
    // own itself and never be freed.
    chatManagement->addCase<ChatActions::ClearChat>(
        [weak = std::weak_ptr(chatManagement)](const ChatActions::ClearChat& action, const AssistantState&,
                                               const AssistantState& after, const DXRedux::ActionSink& dispatch) {
            if (const auto middleware = weak.lock()) {
                // Gets the state after the action, from which `clearChat` decides whether the chat
                // may be cleared.
                middleware->clearChat(action, after, dispatch);
            }
        });

    std::vector<Middleware> chain{UserInputMiddleware::make(service), chatManagement,
                                  std::make_shared<ActiveChatTrackingMiddleware>(service)};
    // Without a card service the additional middlewares start at index 3 of the chain, with one at
    // index 4.
    if (dependencies.confirmationCards) {
        chain.push_back(ConfirmationCardMiddleware::make(dependencies.confirmationCards));
    }
    chain.insert(chain.end(), dependencies.additionalMiddlewares.begin(), dependencies.additionalMiddlewares.end());
    return chain;
}

std::shared_ptr<AssistantStore> AssistantStoreFactory::make(const AssistantStoreDependencies& dependencies) {

    // The store is given a function that builds the reducer, not the reducer itself.
    auto rootReducer = [] {
        return DXRedux::ReducerBuilder<AssistantState>::buildBlock(std::vector<DXRedux::Reducer<AssistantState>>{
            chatReducer(), [](AssistantState state, const DXRedux::ActionType& action) {
                // An action of another type leaves the state as the chat block returned it.
                if (const auto* update = DXRedux::actionAs<VoiceInputUpdateAction>(action)) {
                    state.voiceInput = reduce(std::move(state.voiceInput), *update);
                }
                return state;
            }});
    };
    return std::make_shared<AssistantStore>(
        std::make_shared<DXRedux::Store<AssistantState>>(AssistantState{}, rootReducer, middlewares(dependencies)));
}

} // namespace RuvoApplication
