/*
 * Joins names into English phrases; `shortList` leaves fewer than five names to `listPhrase` and
 * shortens longer lists itself.
 */
#include <SparrowickRSkill/ListPhrase.hpp>

namespace SparrowickRSkill {

std::string listPhrase(std::span<const std::string> names) {
    if (names.empty()) {
        return {};
    }
    std::string phrase = names.front();
    for (std::size_t index = 1; index < names.size(); ++index) {
        phrase += index + 1 == names.size() ? " and " : ", ";
        phrase += names[index];
    }
    return phrase;
}

std::string shortList(std::span<const std::string> names) {
    if (names.size() < 5) {
        return listPhrase(names);
    }
    // Five names give three and "2 more", so the count here is never below 2.
    return names[0] + ", " + names[1] + ", " + names[2] + " and " + std::to_string(names.size() - 3) + " more";
}

} // namespace SparrowickRSkill
