// The skill contract's coded messages and error codes as the bridge sends them: what reads writes and reads back
// equal; a refused code or message fails with `DecodingError` or the contract's own `RSkillContractError`. Texts
// that reach agents are checked by the message rule, which every accepted message passes.
#include "RecordRoundTrip.hpp"

#include <RSkillContractCore/CodedMessage.hpp>
#include <RSkillContractCore/JSONValue.hpp>
#include <RSkillContractCore/MessageRule.hpp>
#include <RSkillContractCore/RSkillContractError.hpp>
#include <RSkillContractCore/RSkillErrorCode.hpp>

using namespace RSkillContractCore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = RuvoFuzz::text(data, size);
    try {
        validateMessage(input, "message", CodedMessage<RSkillErrorCode>::maxMessageLength);
        RUVO_FUZZ_CHECK(!looksLikeFilePath(input));
    } catch (const RSkillContractError&) {
    }
    try {
        (void)decodeJSONValue(input);
    } catch (const Platform::Foundation::DecodingError&) {
    }
    try {
        RuvoFuzz::expectRoundTrips<RSkillErrorCode, CodedMessage<RSkillErrorCode>>(input);
    } catch (const RSkillContractError&) {
    }
    return 0;
}
