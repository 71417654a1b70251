#include <RuvoHarness/Model/HarnessTagEscaping.hpp>

namespace RuvoHarness {

std::string escapedForHarnessTag(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    // Mapping each character once equals the three ordered replacements: the "&" they insert is never re-escaped.
    for (char c : text) {
        switch (c) {
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        default:
            result += c;
        }
    }
    return result;
}

} // namespace RuvoHarness
