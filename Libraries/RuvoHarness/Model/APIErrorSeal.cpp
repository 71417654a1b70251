/*
 * Reduces the ways a model call can fail to one pair of kind and detail, which turnSeal() then
 * writes as a failed turn seal. Failures that arrive as exceptions go through forError(), while an
 * incomplete stream and a truncated reply get their seals directly, with no exception involved.
 */
#include <RuvoHarness/Model/APIErrorSeal.hpp>

#include <RuvoHarness/Model/APIClientError.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/Foundation/Unicode.hpp>

namespace RuvoHarness {

std::optional<APIErrorSeal> APIErrorSeal::forError(const std::exception_ptr& error) {
    if (!error) {
        return std::nullopt;
    }
    // Rethrowing recovers the type behind the pointer. The handlers are tried in order, so a
    // cancellation leaves here before the catch-all could record it as an apiError.
    try {
        std::rethrow_exception(error);
    } catch (const Platform::Concurrency::CancellationError&) {
        return std::nullopt;
    } catch (const APIClientError& clientError) {
        return clientError.seal();
    } catch (...) {
        return APIErrorSeal{TurnSealBlock::FailureKind::apiError, Platform::Core::describe(error)};
    }
}

APIErrorSeal APIErrorSeal::streamIncomplete() {
    return APIErrorSeal{TurnSealBlock::FailureKind::streamIncomplete,
                        "Stream ended without a complete assistant message"};
}

// A stop reason of "length" gives the detail "Model output truncated (finish_reason=length)".
APIErrorSeal APIErrorSeal::truncated(std::string_view stopReason) {
    return APIErrorSeal{TurnSealBlock::FailureKind::truncated,
                        "Model output truncated (finish_reason=" + std::string(stopReason) + ")"};
}

TurnSealBlock APIErrorSeal::turnSeal() const {
    return TurnSealBlock::failed(kind.rawValue, detail);
}

} // namespace RuvoHarness

std::size_t std::hash<RuvoHarness::APIErrorSeal>::operator()(const RuvoHarness::APIErrorSeal& seal) const noexcept {
    return Platform::Foundation::Unicode::hashCombine(std::hash<std::string>{}(seal.kind.rawValue),
                                                      std::hash<std::string>{}(seal.detail));
}
