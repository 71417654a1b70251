/*
 * Names the origins of a chat request, maps each to the text it is written as, and lists them for
 * iteration. The enum, the text table and the list are kept in step by hand.
 */
#pragma once

#include <Platform/Foundation/Coding.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace RuvoDomain {

/// Where a request came from; written as its raw value.
enum class ChatRequestSource { typed, tip, optionsCard, folderCard, script };

// The texts are not all the enumerator names: optionsCard is written as "options_card". Changing
// one changes the written form.
constexpr auto rawValues(ChatRequestSource) {
    return std::to_array<std::pair<ChatRequestSource, std::string_view>>({
        {ChatRequestSource::typed, "typed"},
        {ChatRequestSource::tip, "tip"},
        {ChatRequestSource::optionsCard, "options_card"},
        {ChatRequestSource::folderCard, "folder_card"},
        {ChatRequestSource::script, "script"},
    });
}

// The array takes its size from its entries, so a source left out here still compiles but is
// skipped by loops over the list.
inline constexpr std::array allChatRequestSources{ChatRequestSource::typed, ChatRequestSource::tip,
                                                  ChatRequestSource::optionsCard, ChatRequestSource::folderCard,
                                                  ChatRequestSource::script};

} // namespace RuvoDomain

template <> struct std::hash<RuvoDomain::ChatRequestSource> {
    std::size_t operator()(RuvoDomain::ChatRequestSource source) const noexcept {
        return std::hash<std::string_view>{}(Platform::Foundation::rawValue(source));
    }
};
