#pragma once

#include <RuvoApplication/Cards/ConfirmationCardService.hpp>
#include <RuvoApplication/Chat/ChatApplicationServiceType.hpp>
#include <RuvoApplication/Store/AssistantState.hpp>

#include <RuvoDomain/Cards/ConfirmationCard.hpp>
#include <RuvoDomain/Chat/ReplyFeedback.hpp>

#include <Platform/Foundation/URL.hpp>

#include <memory>
#include <optional>
#include <string>

namespace Platform::Links {
class Workspace;
}

namespace RuvoApplication {
class AssistantStore;
class ReplyFeedbackService;
} // namespace RuvoApplication

namespace RuvoModule {

/// What the gestures of one chat's transcript do: store actions for that chat and reply votes. Holds the store
/// weakly, so once the store is gone every dispatching gesture does nothing. Main thread.
class ChatGestures {
public:
    using ChatID = RuvoApplication::ChatID;
    using TurnID = RuvoApplication::TurnID;
    using CardID = RuvoDomain::Phantom<RuvoDomain::ConfirmationCard, RuvoDomain::UUID>;
    using RowAction = RuvoDomain::ConfirmationCard::Row::Action;

    ChatGestures(std::weak_ptr<RuvoApplication::AssistantStore> store, ChatID chat,
                 std::shared_ptr<RuvoApplication::ReplyFeedbackService> replyFeedback);

    void clearChat() const;
    void answerCard(const CardID& card, bool confirmed) const;
    void toggleCard(const CardID& card, const std::string& nodeID, bool isOn) const;
    void reviewCard(const CardID& card, std::optional<RuvoApplication::ConfirmationCardService::Rect> frame) const;
    /// Submits the solution's request, else its case's request text; nothing when neither has text.
    void scanFromFolderCard(const std::optional<std::string>& caseID, const std::optional<std::string>& request) const;
    void describeFolder(const std::string& text) const;
    void pickOption(const std::string& text, std::optional<RowAction> action) const;
    /// Needs no store.
    void rateReply(const TurnID& turn, const RuvoDomain::ReplyFeedback& feedback) const;

    [[nodiscard]] const ChatID& chat() const { return chat_; }

private:
    template <typename A> void dispatch(A action) const;

    std::weak_ptr<RuvoApplication::AssistantStore> store_;
    ChatID chat_;
    std::shared_ptr<RuvoApplication::ReplyFeedbackService> replyFeedback_;
};

/// The query a folder card's scan submits: the request trimmed of white space and newlines, else the request text of
/// the case whose raw value `caseID` is (the uninstaller has none), else none.
[[nodiscard]] std::optional<std::string> folderCardScanQuery(const std::optional<std::string>& caseID,
                                                             const std::optional<std::string>& request);

/// "guided-cleanup" for an options card's start and continue rows; no workflow for any other pick.
[[nodiscard]] std::optional<std::string> optionsCardWorkflow(std::optional<ChatGestures::RowAction> action);

/// A plain folder opens in the file viewer; a file, a bundle folder, a symbolic link or an item that cannot be read
/// is shown selected in its enclosing folder.
void showInFileViewer(Platform::Links::Workspace& workspace, const Platform::Foundation::URL& url);

/// Whether a new turn may start in the chat: false for a chat the state does not hold and while its turn runs.
[[nodiscard]] bool chatCanBeCleared(const RuvoApplication::AssistantState& state, const ChatGestures::ChatID& chat);
/// The chat's current turn thinks, submits or runs a tool.
[[nodiscard]] bool chatTurnIsActive(const RuvoApplication::AssistantState& state, const ChatGestures::ChatID& chat);

} // namespace RuvoModule
