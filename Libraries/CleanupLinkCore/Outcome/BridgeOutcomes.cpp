/*
 * Turns outcomes and unserved reasons into log text and hash values. Each of the four functions
 * visits the variant with one lambda per case, so a case added to either variant does not compile
 * until it is handled here. An outcome leaves the details of its reason to the reason's own
 * functions.
 */
#include <CleanupLinkCore/Outcome/BridgeInvocationOutcome.hpp>
#include <CleanupLinkCore/Outcome/BridgeUnservedReason.hpp>

#include <Platform/Foundation/Hasher.hpp>

#include <fmt/format.h>

namespace CleanupLinkCore {

namespace {

// Inherits from the lambdas given and merges their call operators into one overload set, from
// which `std::visit` picks by the type of the case held.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };

} // namespace

std::string BridgeUnservedReason::description() const {
    return std::visit(Overloaded{
                          [](NoHostApp) { return std::string("noHostApp"); },
                          [](StartFailed reason) { return fmt::format("startFailed({})", caseName(reason.failure)); },
                          [](HelloTimedOut) { return std::string("helloTimedOut"); },
                          [](ContractMismatch reason) {
                              return fmt::format("contractMismatch(worker: {}, client: {})", reason.worker,
                                                 reason.client);
                          },
                      },
                      value_);
}

std::size_t BridgeUnservedReason::hash() const {
    Platform::Foundation::Hasher hasher;
    // The case index goes in first because `NoHostApp` (0) and `HelloTimedOut` (2) add nothing
    // else and would otherwise hash alike.
    hasher.combine(value_.index());
    std::visit(Overloaded{
                   [](NoHostApp) {},
                   [&](StartFailed reason) { hasher.combine(reason.failure); },
                   [](HelloTimedOut) {},
                   [&](ContractMismatch reason) { hasher.combine(reason.worker).combine(reason.client); },
               },
               value_);
    return hasher.finalize();
}

// The texts nest: a spawn failure reads "unserved(startFailed(spawnFailed))". A served outcome
// shows only its case, so neither the result's content nor an error result can be told from this
// text.
std::string BridgeInvocationOutcome::description() const {
    return std::visit(
        Overloaded{
            [](const Served&) { return std::string("served"); },
            [](const Unserved& outcome) { return fmt::format("unserved({})", outcome.reason.description()); },
            [](Lost outcome) { return fmt::format("lost(requestSent: {})", outcome.requestSent); },
            [](Cancelled) { return std::string("cancelled"); },
        },
        value_);
}

std::size_t BridgeInvocationOutcome::hash() const {
    Platform::Foundation::Hasher hasher;
    hasher.combine(value_.index());
    // The payload follows the index: `lost(true)` feeds 2 and then true, `cancelled()` only 3.
    // Every field added to a case's equality can be added here too, but nothing that equality
    // ignores.
    std::visit(Overloaded{
                   [&](const Served& outcome) { hasher.combine(outcome.result); },
                   [&](const Unserved& outcome) { hasher.combine(outcome.reason); },
                   [&](Lost outcome) { hasher.combine(outcome.requestSent); },
                   [](Cancelled) {},
               },
               value_);
    return hasher.finalize();
}

} // namespace CleanupLinkCore
