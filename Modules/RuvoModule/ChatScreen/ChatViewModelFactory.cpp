#include <RuvoModule/ChatScreen/ChatViewModelFactory.hpp>

#include <RuvoModule/Cards/ToolDisplayNameTable.hpp>
#include <RuvoModule/Transcript/ChatHistoryProvider.hpp>
#include <RuvoModule/Transcript/ChatMessagesConverter.hpp>
#include <RuvoModule/Usecase/ChatToolNames.hpp>

#include <RuvoApplication/Feedback/ReplyFeedbackService.hpp>
#include <RuvoApplication/Store/AssistantStore.hpp>

#include <AgentAbilitiesMCP/CapabilityMCPProjection.hpp>

#include <Platform/Concurrency/MainActor.hpp>
#include <Platform/Links/Workspace.hpp>

namespace RuvoModule {

namespace Concurrency = Platform::Concurrency;

namespace {

using Rule = bool (*)(const RuvoApplication::AssistantState&, const ChatGestures::ChatID&);

Concurrency::AsyncStream<bool> stateFlags(RuvoApplication::AssistantStore& store, ChatGestures::ChatID chat,
                                          Rule rule) {
    return Concurrency::AsyncStream<bool>::unfolding(
        [iterator = store.state().makeIterator(), chat = std::move(chat), rule]() mutable -> std::optional<bool> {
            if (auto state = iterator.next()) {
                return rule(*state, chat);
            }
            return std::nullopt;
        });
}

const RuvoDomain::HelperTools& helperTools() {
    static const RuvoDomain::HelperTools tools = [] {
        const auto& names = chatHelperToolNames();
        return RuvoDomain::HelperTools(RuvoDomain::HelperTools::CommandIDs(names.begin(), names.end()));
    }();
    return tools;
}

} // namespace

ChatViewModelFactory::ChatViewModelFactory(
    std::shared_ptr<RuvoApplication::AssistantStore> store,
    std::shared_ptr<RuvoApplication::ChatApplicationServiceType> chatApplicationService,
    std::function<void()> openFullDiskAccessSettings, std::function<bool()> getRuvo,
    std::vector<AgentAbilitiesCore::CapabilityCatalog> servedCatalogs,
    std::shared_ptr<RuvoApplication::ReplyFeedbackService> replyFeedback,
    std::shared_ptr<RuvoComponents::ChatTrackerType> tracker, std::shared_ptr<Platform::Links::Workspace> workspace,
    std::shared_ptr<const Concurrency::Clock> clock)
    : store_(std::move(store)), chatApplicationService_(std::move(chatApplicationService)),
      openFullDiskAccessSettings_(std::move(openFullDiskAccessSettings)), getRuvo_(std::move(getRuvo)),
      servedCatalogs_(std::move(servedCatalogs)), replyFeedback_(std::move(replyFeedback)),
      tracker_(std::move(tracker)), workspace_(std::move(workspace)), clock_(std::move(clock)) {}

std::shared_ptr<RuvoComponents::ChatViewModel> ChatViewModelFactory::viewModel(const ChatID& chat) {
    Concurrency::MainActor::assertIsolated("ChatViewModelFactory::viewModel");
    auto& entry = viewModels_[chat];
    if (!entry) {
        entry = make(chat);
    }
    return entry;
}

void ChatViewModelFactory::clearChat(const ChatID& chat) {
    viewModel(chat)->clearChat();
}

Concurrency::AsyncStream<bool> ChatViewModelFactory::canClearChat(const ChatID& chat) const {
    return stateFlags(*store_, chat, chatCanBeCleared);
}

Concurrency::AsyncStream<bool> ChatViewModelFactory::isTurnActive(const ChatID& chat) const {
    return stateFlags(*store_, chat, chatTurnIsActive);
}

RuvoComponents::ChatViewModel::Callbacks ChatViewModelFactory::callbacks(const ChatID& chat) const {
    const ChatGestures gestures(store_, chat, replyFeedback_);
    RuvoComponents::ChatViewModel::Callbacks callbacks;
    callbacks.onConfirmationCardAnswer = [gestures](const auto& card, bool confirmed) {
        gestures.answerCard(card, confirmed);
    };
    callbacks.onConfirmationCardToggle = [gestures](const auto& card, const std::string& node, bool isOn) {
        gestures.toggleCard(card, node, isOn);
    };
    callbacks.onConfirmationCardReview = [gestures](const auto& card, std::optional<Platform::Views::Rect> frame) {
        std::optional<RuvoApplication::ConfirmationCardService::Rect> cardFrame;
        if (frame) {
            cardFrame = RuvoApplication::ConfirmationCardService::Rect{frame->origin.x, frame->origin.y,
                                                                       frame->size.width, frame->size.height};
        }
        gestures.reviewCard(card, cardFrame);
    };
    callbacks.onAllowFullDiskAccess = openFullDiskAccessSettings_;
    callbacks.onGetRuvo = getRuvo_;
    callbacks.onFolderCardScan = [gestures](const auto& caseID, const auto& request) {
        gestures.scanFromFolderCard(caseID, request);
    };
    callbacks.onFolderCardDescribe = [gestures](const std::string& text) { gestures.describeFolder(text); };
    callbacks.onFolderCardShowInFinder = [workspace = workspace_](const Platform::Foundation::URL& url) {
        showInFileViewer(*workspace, url);
    };
    callbacks.onOptionsCardPick = [gestures](const std::string& text, auto action) {
        gestures.pickOption(text, action);
    };
    callbacks.onReplyFeedback = [gestures](const auto& turn, const RuvoDomain::ReplyFeedback& feedback) {
        gestures.rateReply(turn, feedback);
    };
    return callbacks;
}

std::shared_ptr<RuvoComponents::ChatViewModel> ChatViewModelFactory::make(const ChatID& chat) const {
    auto converter = std::make_shared<ChatMessagesConverter>(
        helperTools(), ToolDisplayNameTable(capabilityToolPrefix(),
                                            AgentAbilitiesMCP::CapabilityMCPProjection::serverName(), servedCatalogs_));
    auto provider = std::make_shared<ChatHistoryProvider>(
        chat, chatApplicationService_, std::move(converter),
        [feedback = replyFeedback_](const ChatID& id) { return feedback->votes(id); });
    const ChatGestures gestures(store_, chat, replyFeedback_);
    return RuvoComponents::ChatViewModel::make(
        chat, std::move(provider), tracker_, canClearChat(chat), [gestures] { gestures.clearChat(); }, std::nullopt,
        isTurnActive(chat), typingIndicatorDelay, callbacks(chat), clock_);
}

} // namespace RuvoModule
