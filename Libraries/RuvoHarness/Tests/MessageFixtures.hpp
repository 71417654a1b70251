/*
 * Builds messages and content blocks with predictable values for tests, so that two calls with the
 * same arguments give equal results.
 */
#pragma once

#include <RuvoHarness/Model/ConversationMessage.hpp>

#include <fmt/format.h>

#include <vector>

namespace RuvoHarness::Fixtures {

/// A fixed identity per number, so expected messages can be written beside the inputs.
inline Platform::Foundation::UUID fixedID(int number) {
    // The number is padded to 12 digits, so 2 ends in 000000000002. The parse result is
    // dereferenced unchecked; keep numbers non-negative, as a minus sign is not a hex digit.
    return *Platform::Foundation::UUID::parse(fmt::format("00000000-0000-4000-8000-{:012}", number));
}

// The number sets both the id and the date, so use a different one for each message in a
// conversation.
inline ConversationMessage message(ConversationMessage::Role role, int number, std::vector<ContentBlock> content) {
    return ConversationMessage(fixedID(number), Platform::Foundation::Date(number), role, std::move(content),
                               std::nullopt, std::nullopt);
}

inline ConversationMessage user(int number, std::vector<ContentBlock> content) {
    return message(ConversationMessage::Role::user, number, std::move(content));
}

inline ConversationMessage assistant(int number, std::vector<ContentBlock> content) {
    return message(ConversationMessage::Role::assistant, number, std::move(content));
}

inline ContentBlock text(std::string text) {
    return TextBlock{std::move(text)};
}
inline ContentBlock use(std::string id) {
    return ToolUseBlock{std::move(id), {}, "Read"};
}
// Pass the id given to use() to make a matching pair.
inline ContentBlock result(std::string id) {
    return ToolResultBlock(std::move(id), "ok", false, std::nullopt);
}

} // namespace RuvoHarness::Fixtures
