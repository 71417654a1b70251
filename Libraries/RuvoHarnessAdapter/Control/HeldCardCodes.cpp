/*
 * Hands out one function-local set by reference, so callers share it without copying it.
 */
#include <RuvoHarnessAdapter/Control/HeldCardCodes.hpp>

namespace RuvoHarnessAdapter {

const std::unordered_set<std::string>& heldCardCodes() {
    static const std::unordered_set<std::string> codes{"text_before_card", "select_before_card"};
    return codes;
}

} // namespace RuvoHarnessAdapter
