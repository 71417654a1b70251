/*
 * Words the two limits for the reader and for the seal. A limit other than modelTime gets the
 * token sentence, while the seal kind comes from the header's rawValues table.
 */
#include <RuvoHarnessAdapter/Control/TurnLimitReached.hpp>

#include <Platform/Foundation/Coding.hpp>

namespace RuvoHarnessAdapter {

std::string TurnLimitReached::description() const {
    return limit_ == Limit::modelTime ? "The turn used up the time it may spend waiting for the model."
                                      : "The turn used up its token budget.";
}

RuvoHarness::TurnSealBlock::FailureKind TurnLimitReached::sealKind() const {
    return std::string(Platform::Foundation::rawValue(limit_));
}

} // namespace RuvoHarnessAdapter
