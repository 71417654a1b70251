#include <RuvoComponents/Strings/RuvoComponentsAsset.hpp>
#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace RuvoComponents;

struct Key {
    std::string key;
    std::string accessor;
    std::string arguments;

    friend bool operator==(const Key&, const Key&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Key& k) {
        return out << k.key << " -> " << k.accessor << " (" << k.arguments << ")";
    }
};

// Typed from the key list: key, accessor path below RuvoComponentsStrings, argument kinds.
const std::vector<Key> golden = {
    {"chat.empty-state-message", "Chat::emptyStateMessage", ""},
    {"chat.memory-saved", "Chat::memorySaved", ""},
    {"chat.activity-group.cancelled", "Chat::ActivityGroup::cancelled", ""},
    {"chat.activity-group.accessibility.expand-hint", "Chat::ActivityGroup::Accessibility::expandHint", ""},
    {"chat.cleanup-confirmation-card.cancelled", "Chat::CleanupConfirmationCard::cancelled", ""},
    {"chat.cleanup-confirmation-card.cleaned", "Chat::CleanupConfirmationCard::cleaned", "text"},
    {"chat.cleanup-confirmation-card.confirm", "Chat::CleanupConfirmationCard::confirm", ""},
    {"chat.cleanup-confirmation-card.failed", "Chat::CleanupConfirmationCard::failed", ""},
    {"chat.cleanup-confirmation-card.message", "Chat::CleanupConfirmationCard::message", "text"},
    {"chat.cleanup-confirmation-card.review", "Chat::CleanupConfirmationCard::review", ""},
    {"chat.cleanup-confirmation-card.row-failed", "Chat::CleanupConfirmationCard::rowFailed", ""},
    {"chat.cleanup-confirmation-card.skip", "Chat::CleanupConfirmationCard::skip", ""},
    {"chat.cleanup-confirmation-card.skipped", "Chat::CleanupConfirmationCard::skipped", ""},
    {"chat.cleanup-confirmation-card.title", "Chat::CleanupConfirmationCard::title", "text"},
    {"chat.cleanup-confirmation-card.accessibility.confirm-hint",
     "Chat::CleanupConfirmationCard::Accessibility::confirmHint", "text,text"},
    {"chat.cleanup-confirmation-card.accessibility.review-hint",
     "Chat::CleanupConfirmationCard::Accessibility::reviewHint", "text"},
    {"chat.cleanup-confirmation-card.accessibility.skip-hint", "Chat::CleanupConfirmationCard::Accessibility::skipHint",
     "text"},
    {"chat.clear-question.title", "Chat::ClearQuestion::title", ""},
    {"chat.clear-question.one-message", "Chat::ClearQuestion::oneMessage", ""},
    {"chat.clear-question.messages", "Chat::ClearQuestion::messages", "integer"},
    {"chat.clear-question.clear", "Chat::ClearQuestion::clear", ""},
    {"chat.clear-question.cancel", "Chat::ClearQuestion::cancel", ""},
    {"chat.folder-card.item-file-hint", "Chat::FolderCard::itemFileHint", ""},
    {"chat.folder-card.item-folder-hint", "Chat::FolderCard::itemFolderHint", ""},
    {"chat.folder-card.largest-items", "Chat::FolderCard::largestItems", ""},
    {"chat.folder-card.open-in-finder", "Chat::FolderCard::openInFinder", ""},
    {"chat.folder-card.scan", "Chat::FolderCard::scan", ""},
    {"chat.folder-card.scan-accessibility", "Chat::FolderCard::scanAccessibility", "text"},
    {"chat.folder-card.file-type.apps", "Chat::FolderCard::FileType::apps", ""},
    {"chat.folder-card.file-type.archives", "Chat::FolderCard::FileType::archives", ""},
    {"chat.folder-card.file-type.audio", "Chat::FolderCard::FileType::audio", ""},
    {"chat.folder-card.file-type.code", "Chat::FolderCard::FileType::code", ""},
    {"chat.folder-card.file-type.documents", "Chat::FolderCard::FileType::documents", ""},
    {"chat.folder-card.file-type.images", "Chat::FolderCard::FileType::images", ""},
    {"chat.folder-card.file-type.other", "Chat::FolderCard::FileType::other", ""},
    {"chat.folder-card.file-type.system", "Chat::FolderCard::FileType::system", ""},
    {"chat.folder-card.file-type.text", "Chat::FolderCard::FileType::text", ""},
    {"chat.folder-card.file-type.videos", "Chat::FolderCard::FileType::videos", ""},
    {"chat.folder-card.unit.gb", "Chat::FolderCard::Unit::gb", ""},
    {"chat.folder-card.unit.kb", "Chat::FolderCard::Unit::kb", ""},
    {"chat.folder-card.unit.mb", "Chat::FolderCard::Unit::mb", ""},
    {"chat.folder-card.unit.tb", "Chat::FolderCard::Unit::tb", ""},
    {"chat.install-ruvo-card.heading", "Chat::InstallRuvoCard::heading", ""},
    {"chat.install-ruvo-card.install-button", "Chat::InstallRuvoCard::installButton", ""},
    {"chat.install-ruvo-card.message", "Chat::InstallRuvoCard::message", ""},
    {"chat.install-ruvo-card.title", "Chat::InstallRuvoCard::title", ""},
    {"chat.mac-card.free", "Chat::MacCard::free", "text"},
    {"chat.mac-card.ring-accessibility", "Chat::MacCard::ringAccessibility", "text"},
    {"chat.mac-card.used", "Chat::MacCard::used", "text,text"},
    {"chat.mac-card.what-takes-up-space", "Chat::MacCard::whatTakesUpSpace", ""},
    {"chat.mac-card.category.applications", "Chat::MacCard::Category::applications", ""},
    {"chat.mac-card.category.desktop", "Chat::MacCard::Category::desktop", ""},
    {"chat.mac-card.category.documents", "Chat::MacCard::Category::documents", ""},
    {"chat.mac-card.category.downloads", "Chat::MacCard::Category::downloads", ""},
    {"chat.mac-card.category.other", "Chat::MacCard::Category::other", ""},
    {"chat.mac-card.home.files", "Chat::MacCard::Home::files", "text"},
    {"chat.mac-card.home.share", "Chat::MacCard::Home::share", "text,text"},
    {"chat.mac-card.kind.cleanup-churn", "Chat::MacCard::Kind::cleanupChurn", ""},
    {"chat.mac-card.kind.config-store", "Chat::MacCard::Kind::configStore", ""},
    {"chat.mac-card.kind.dormant-store", "Chat::MacCard::Kind::dormantStore", ""},
    {"chat.mac-card.kind.hot-workspace", "Chat::MacCard::Kind::hotWorkspace", ""},
    {"chat.mac-card.kind.large-store", "Chat::MacCard::Kind::largeStore", ""},
    {"chat.mac-card.kind.warm-regular", "Chat::MacCard::Kind::warmRegular", ""},
    {"chat.options-card.button-accessibility", "Chat::OptionsCard::buttonAccessibility", "text,text"},
    {"chat.options-card.choose", "Chat::OptionsCard::choose", ""},
    {"chat.options-card.clean-up", "Chat::OptionsCard::cleanUp", ""},
    {"chat.options-card.continue", "Chat::OptionsCard::continue_", ""},
    {"chat.options-card.end", "Chat::OptionsCard::end", ""},
    {"chat.options-card.remove", "Chat::OptionsCard::remove", ""},
    {"chat.options-card.run", "Chat::OptionsCard::run", ""},
    {"chat.options-card.scan", "Chat::OptionsCard::scan", ""},
    {"chat.options-card.start", "Chat::OptionsCard::start", ""},
    {"chat.options-card.uninstall", "Chat::OptionsCard::uninstall", ""},
    {"chat.options-card.up-to", "Chat::OptionsCard::upTo", "text"},
    {"chat.permission.not-now", "Chat::Permission::notNow", ""},
    {"chat.permission.skipped", "Chat::Permission::skipped", ""},
    {"chat.permission.full-disk-access.allow", "Chat::Permission::FullDiskAccess::allow", ""},
    {"chat.permission.full-disk-access.granted", "Chat::Permission::FullDiskAccess::granted", ""},
    {"chat.permission.full-disk-access.subtitle", "Chat::Permission::FullDiskAccess::subtitle", ""},
    {"chat.permission.full-disk-access.title", "Chat::Permission::FullDiskAccess::title", ""},
    {"chat.reply-feedback.reason.inaccurate", "Chat::ReplyFeedback::Reason::inaccurate", ""},
    {"chat.reply-feedback.reason.not-what-asked", "Chat::ReplyFeedback::Reason::notWhatAsked", ""},
    {"chat.reply-feedback.reason.other", "Chat::ReplyFeedback::Reason::other", ""},
    {"chat.reply-feedback.reason.slow", "Chat::ReplyFeedback::Reason::slow", ""},
    {"chat.reply-feedback.reason.unclear", "Chat::ReplyFeedback::Reason::unclear", ""},
    {"chat.reply-feedback.reason.wrong-items", "Chat::ReplyFeedback::Reason::wrongItems", ""},
    {"chat.tool-call-progress.header.performed-actions", "Chat::ToolCallProgress::Header::performedActions", "integer"},
    {"chat.tool-call-progress.header.with-outcome", "Chat::ToolCallProgress::Header::withOutcome", "text,text"},
    {"chat.tool-call-progress.header.outcome.failed", "Chat::ToolCallProgress::Header::Outcome::failed", "integer"},
    {"chat.tool-call-progress.status.failed", "Chat::ToolCallProgress::Status::failed", ""},
    {"chat.tool-call-progress.status.running", "Chat::ToolCallProgress::Status::running", ""},
    {"chat.tool-call-progress.status.succeeded", "Chat::ToolCallProgress::Status::succeeded", ""},
    {"chat.typing-indicator.accessibility", "Chat::TypingIndicator::accessibility", ""},
    {"personalization.title", "Personalization::title", ""},
    {"personalization.about.placeholder", "Personalization::About::placeholder", ""},
    {"personalization.about.subtitle", "Personalization::About::subtitle", ""},
    {"personalization.about.title", "Personalization::About::title", ""},
    {"personalization.manage-memories.back", "Personalization::ManageMemories::back", ""},
    {"personalization.manage-memories.delete-all", "Personalization::ManageMemories::deleteAll", ""},
    {"personalization.manage-memories.title", "Personalization::ManageMemories::title", ""},
    {"personalization.manage-memories.delete-all-confirmation.cancel",
     "Personalization::ManageMemories::DeleteAllConfirmation::cancel", ""},
    {"personalization.manage-memories.delete-all-confirmation.delete-all-memories",
     "Personalization::ManageMemories::DeleteAllConfirmation::deleteAllMemories", ""},
    {"personalization.manage-memories.delete-all-confirmation.subtitle",
     "Personalization::ManageMemories::DeleteAllConfirmation::subtitle", ""},
    {"personalization.manage-memories.delete-all-confirmation.title",
     "Personalization::ManageMemories::DeleteAllConfirmation::title", ""},
    {"personalization.manage-memories.delete-confirmation.cancel",
     "Personalization::ManageMemories::DeleteConfirmation::cancel", ""},
    {"personalization.manage-memories.delete-confirmation.delete-memory",
     "Personalization::ManageMemories::DeleteConfirmation::deleteMemory", ""},
    {"personalization.manage-memories.delete-confirmation.subtitle",
     "Personalization::ManageMemories::DeleteConfirmation::subtitle", ""},
    {"personalization.manage-memories.delete-confirmation.title",
     "Personalization::ManageMemories::DeleteConfirmation::title", ""},
    {"personalization.manage-memories.empty.subtitle", "Personalization::ManageMemories::Empty::subtitle", ""},
    {"personalization.manage-memories.empty.title", "Personalization::ManageMemories::Empty::title", ""},
    {"personalization.memory.manage-memories", "Personalization::Memory::manageMemories", ""},
    {"personalization.memory.subtitle", "Personalization::Memory::subtitle", ""},
    {"personalization.memory.title", "Personalization::Memory::title", ""},
    {"personalization.memory.use-saved-memories.subtitle", "Personalization::Memory::UseSavedMemories::subtitle", ""},
    {"personalization.memory.use-saved-memories.title", "Personalization::Memory::UseSavedMemories::title", ""},
    {"personalization.name.placeholder", "Personalization::Name::placeholder", ""},
    {"personalization.name.title", "Personalization::Name::title", ""},
    {"refreshTipsButton.tooltip", "RefreshTipsButton::tooltip", ""},
};

TEST(StringCatalogue, TheGeneratedKeysAreTheListedOnesWithTheirAccessorsAndArgumentKinds) {
    ASSERT_EQ(golden.size(), 118U);
    EXPECT_EQ(std::count_if(golden.begin(), golden.end(), [](const Key& k) { return !k.arguments.empty(); }), 18);
    std::vector<Key> generated;
    for (const auto& entry : RuvoComponentsStrings::keyEntries()) {
        generated.push_back({std::string(entry.key), std::string(entry.accessor), std::string(entry.arguments)});
    }
    EXPECT_EQ(generated, golden);
}

TEST(StringCatalogue, TheSevenImageEntriesNameTheirAssets) {
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"ruvoAppIcon", "RuvoAppIcon"},           {"kindCleanupChurn", "KindCleanupChurn"},
        {"kindConfigStore", "KindConfigStore"},   {"kindDormantStore", "KindDormantStore"},
        {"kindHotWorkspace", "KindHotWorkspace"}, {"kindLargeStore", "KindLargeStore"},
        {"kindWarmRegular", "KindWarmRegular"},
    };
    std::vector<std::pair<std::string, std::string>> generated;
    for (const auto& entry : RuvoComponentsAsset::imageEntries()) {
        generated.emplace_back(entry.accessor, entry.image->name());
    }
    EXPECT_EQ(generated, expected);
    EXPECT_EQ(RuvoComponentsAsset::kindLargeStore.name(), "KindLargeStore");
    EXPECT_EQ(RuvoComponentsAsset::imageEntries()[5].image, &RuvoComponentsAsset::kindLargeStore);
}

} // namespace
