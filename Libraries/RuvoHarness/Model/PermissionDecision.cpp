/*
 * Hashes a decision from both its outcome and its reason, the two members that equality compares,
 * so equal decisions hash alike.
 */
#include <RuvoHarness/Model/PermissionDecision.hpp>

#include <Platform/Foundation/Unicode.hpp>

std::size_t
std::hash<RuvoHarness::PermissionDecision>::operator()(const RuvoHarness::PermissionDecision& decision) const noexcept {
    return Platform::Foundation::Unicode::hashCombine(
        std::hash<RuvoHarness::PermissionDecision::Outcome>{}(decision.outcome),
        std::hash<RuvoHarness::PermissionDecision::Reason>{}(decision.reason));
}
