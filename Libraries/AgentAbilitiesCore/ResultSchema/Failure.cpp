/*
 * Builds the error document from a capability failure. The constructor from a `CapabilityFailure`
 * first delegates to the one for code and message, then adds the detail that fits the failure's
 * base; for a changed selection it goes through `currentScan`.
 */
#include <AgentAbilitiesCore/ResultSchema/Failure.hpp>

#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/EncodingError.hpp>
#include <Platform/Foundation/JSONWriter.hpp>

namespace AgentAbilitiesCore::ResultSchemaV2 {

namespace {

/// The output's document read as a scan; none when it is absent, another kind or unreadable.
std::optional<Scan> currentScan(const CleanupToolOutput& output) {
    if (!output.structured) {
        return std::nullopt;
    }
    try {
        // Goes through JSON text, so a document that cannot be written and one that does not
        // decode as a `Scan` both end in none.
        return decode<Scan>(Platform::Foundation::JSONWriter::write(*output.structured));
    } catch (const Platform::Foundation::DecodingError&) {
    } catch (const Platform::Foundation::EncodingError&) {
    } catch (const DecodingFailure&) {
    }
    return std::nullopt;
}

} // namespace

// `error` is declared after `code` and `message`, so its moves come after their copies.
Failure::Failure(std::string code, std::string message)
    : code(code), message(message), error{std::move(code), std::move(message)} {}

Failure::Failure(const CapabilityFailure& failure) : Failure(failure.base().code(), failure.base().message()) {
    // Other failures leave all three optionals empty.
    const auto& base = failure.base().value();
    if (const auto* input = std::get_if<CapabilityFailure::InvalidInput>(&base)) {
        field = input->field;
    } else if (const auto* changed = std::get_if<CapabilityFailure::SelectionChanged>(&base)) {
        current = currentScan(changed->current);
    } else if (const auto* required = std::get_if<CapabilityFailure::PermissionRequired>(&base)) {
        permissions = required->notices;
    }
}

} // namespace AgentAbilitiesCore::ResultSchemaV2
