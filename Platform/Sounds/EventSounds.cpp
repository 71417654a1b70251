#include <Platform/Sounds/EventSounds.hpp>

#include <algorithm>
#include <array>

namespace Platform::Sounds {

namespace {

// Every id is a file the sound theme ships, so the cue plays on a desktop with no other theme installed.
constexpr auto table = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"MessageSent", "message"},
    {"VoiceInputStart", "service-login"},
    {"VoiceInputEnd", "service-logout"},
    {"ReloadTips", "audio-volume-change"},
    {"Like", "bell"},
    {"Dislike", "dialog-warning"},
    {"PushNotification", "message-new-instant"},
    {"Error", "dialog-error"},
    {"Confirmation", "dialog-information"},
    {"Success", "complete"},
    {"CompactFormShow", "power-plug"},
    {"CompactFormHide", "power-unplug"},
    {"Close", "device-removed"},
    {"Open", "device-added"},
});

} // namespace

std::span<const std::pair<std::string_view, std::string_view>> eventSoundTable() {
    return table;
}

std::optional<std::string_view> eventSoundID(std::string_view name) {
    const auto* found = std::ranges::find(table, name, &std::pair<std::string_view, std::string_view>::first);
    if (found == table.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace Platform::Sounds
