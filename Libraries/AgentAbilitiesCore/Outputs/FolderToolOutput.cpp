/*
 * Joins a text and its optional display into one string, reserving the whole length first so that
 * the appends after it do not reallocate.
 */
#include <AgentAbilitiesCore/Outputs/FolderToolOutput.hpp>

namespace AgentAbilitiesCore {

std::string leadText(std::string_view text, const std::optional<std::string>& display) {
    std::string lead(text);
    if (display) {
        constexpr std::string_view open = "\n<display>\n";
        constexpr std::string_view close = "\n</display>";
        lead.reserve(lead.size() + open.size() + display->size() + close.size());
        lead.append(open).append(*display).append(close);
    }
    return lead;
}

} // namespace AgentAbilitiesCore
