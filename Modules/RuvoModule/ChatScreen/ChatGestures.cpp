#include <RuvoModule/ChatScreen/ChatGestures.hpp>

#include <RuvoModule/Tips/CleanupCaseTips.hpp>
#include <RuvoModule/Workflows/ChatWorkflow.hpp>

#include <RuvoApplication/Cards/ConfirmationCardAction.hpp>
#include <RuvoApplication/Feedback/ReplyFeedbackService.hpp>
#include <RuvoApplication/Store/AssistantStore.hpp>
#include <RuvoApplication/Store/ChatActions.hpp>
#include <RuvoApplication/Store/UserInputAction.hpp>

#include <AgentAbilitiesCore/Catalog/CleanupCase.hpp>

#include <Platform/Foundation/Unicode.hpp>
#include <Platform/Links/Workspace.hpp>

#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace RuvoModule {

namespace {

using RuvoApplication::UserInputFields;
using RuvoDomain::ChatRequestSource;

constexpr std::string_view describeWorkflow = "understand-a-folder";

/// The bundle folders this system knows: the file viewer treats them as single items.
bool isPackageName(const std::filesystem::path& path) {
    static constexpr std::array<std::string_view, 3> extensions{".app", ".rskill", ".bundle"};
    const std::string extension = path.extension().string();
    for (const auto known : extensions) {
        if (extension == known) {
            return true;
        }
    }
    return false;
}

} // namespace

ChatGestures::ChatGestures(std::weak_ptr<RuvoApplication::AssistantStore> store, ChatID chat,
                           std::shared_ptr<RuvoApplication::ReplyFeedbackService> replyFeedback)
    : store_(std::move(store)), chat_(std::move(chat)), replyFeedback_(std::move(replyFeedback)) {}

template <typename A> void ChatGestures::dispatch(A action) const {
    if (const auto store = store_.lock()) {
        store->dispatch(std::move(action));
    }
}

void ChatGestures::clearChat() const {
    dispatch(RuvoApplication::ChatActions::ClearChat(chat_));
}

void ChatGestures::answerCard(const CardID& card, bool confirmed) const {
    dispatch(RuvoApplication::ConfirmationCardAction::Answer(card, confirmed));
}

void ChatGestures::toggleCard(const CardID& card, const std::string& nodeID, bool isOn) const {
    dispatch(RuvoApplication::ConfirmationCardAction::Toggle(card, nodeID, isOn));
}

void ChatGestures::reviewCard(const CardID& card,
                              std::optional<RuvoApplication::ConfirmationCardService::Rect> frame) const {
    dispatch(RuvoApplication::ConfirmationCardAction::Review(card, frame));
}

void ChatGestures::scanFromFolderCard(const std::optional<std::string>& caseID,
                                      const std::optional<std::string>& request) const {
    if (auto query = folderCardScanQuery(caseID, request)) {
        dispatch(RuvoApplication::UserInputAction::SubmitQuery(
            chat_, UserInputFields{std::move(*query), {}, std::nullopt, ChatRequestSource::folderCard}));
    }
}

void ChatGestures::describeFolder(const std::string& text) const {
    dispatch(RuvoApplication::UserInputAction::SubmitQuery(
        chat_, UserInputFields{text, {}, std::string(describeWorkflow), ChatRequestSource::folderCard}));
}

void ChatGestures::pickOption(const std::string& text, std::optional<RowAction> action) const {
    dispatch(RuvoApplication::UserInputAction::SubmitQuery(
        chat_, UserInputFields{text, {}, optionsCardWorkflow(action), ChatRequestSource::optionsCard}));
}

void ChatGestures::rateReply(const TurnID& turn, const RuvoDomain::ReplyFeedback& feedback) const {
    replyFeedback_->rate(feedback, turn, chat_);
}

std::optional<std::string> folderCardScanQuery(const std::optional<std::string>& caseID,
                                               const std::optional<std::string>& request) {
    if (request) {
        const auto trimmed = Platform::Foundation::Unicode::trimmingWhitespaceAndNewlines(*request);
        if (!trimmed.empty()) {
            return std::string(trimmed);
        }
    }
    if (!caseID) {
        return std::nullopt;
    }
    const auto known = Platform::Foundation::fromRawValue<AgentAbilitiesCore::CleanupCase::ID>(*caseID);
    if (!known) {
        return std::nullopt;
    }
    if (auto tip = CleanupCaseTips::tip(*known)) {
        return std::move(tip->request);
    }
    return std::nullopt;
}

std::optional<std::string> optionsCardWorkflow(std::optional<ChatGestures::RowAction> action) {
    using Action = ChatGestures::RowAction;
    if (action == Action::start || action == Action::continue_) {
        return std::string(ChatWorkflows::guidedCleanup);
    }
    return std::nullopt;
}

void showInFileViewer(Platform::Links::Workspace& workspace, const Platform::Foundation::URL& url) {
    const std::filesystem::path path = url.filePath();
    std::error_code error;
    // The link itself, not what it points to.
    const auto status = std::filesystem::symlink_status(path, error);
    const bool plainFolder = !error && std::filesystem::is_directory(status) && !isPackageName(path);
    if (plainFolder) {
        (void)workspace.selectFile(std::nullopt, url.path());
    } else {
        workspace.activateFileViewerSelectingURLs({url});
    }
}

bool chatCanBeCleared(const RuvoApplication::AssistantState& state, const ChatGestures::ChatID& chat) {
    const auto entry = state.chatStates.find(chat);
    return entry != state.chatStates.end() && !entry->second.hasActiveTurn();
}

bool chatTurnIsActive(const RuvoApplication::AssistantState& state, const ChatGestures::ChatID& chat) {
    const auto entry = state.chatStates.find(chat);
    return entry != state.chatStates.end() && entry->second.hasActiveTurn();
}

} // namespace RuvoModule
