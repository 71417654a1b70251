#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityFailure.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityHost.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityJSON.hpp>
#include <AgentAbilitiesCore/Catalog/CapabilityResult.hpp>

#include <Platform/Foundation/Date.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace AgentAbilitiesCore {

/// What a model or an outside agent receives for one capability call, shaped for its host: a text, a structured
/// value (JSON null when nothing better exists) and whether the call failed. Building one never fails; every
/// conversion that can fail falls back to a fixed value. For a host that does not publish file paths the
/// structured value loses every "path" member; JSON already written into the text keeps them.
class CapabilityResponse {
public:
    /// `now` dates the "scanned_at" stamps of cleanup outputs and is used nowhere else.
    CapabilityResponse(const CapabilityResult& result, const CapabilityHost& host, Platform::Foundation::Date now);
    /// The response of a failure alone, as the failure branch of a result builds it.
    CapabilityResponse(const CapabilityFailure& failure, const CapabilityHost& host);

    /// "[" + code + "] ".
    [[nodiscard]] static std::string codePrefix(std::string_view code);

    [[nodiscard]] const std::string& text() const& noexcept { return text_; }
    [[nodiscard]] const CapabilityJSON& structured() const& noexcept { return structured_; }
    /// A response that goes away hands its parts over instead of copying them (a document's tree is most of the
    /// cost of answering).
    [[nodiscard]] std::string text() && noexcept { return std::move(text_); }
    [[nodiscard]] CapabilityJSON structured() && noexcept { return std::move(structured_); }
    [[nodiscard]] bool isError() const noexcept { return isError_; }

    friend bool operator==(const CapabilityResponse&, const CapabilityResponse&) = default;

private:
    void finish(std::string text, CapabilityJSON structured, bool isError, const CapabilityHost& host);

    std::string text_{};
    CapabilityJSON structured_{};
    bool isError_ = false;
};

namespace detail {
/// Every object that carries a valid "scanned_at" (ISO 8601, whole seconds, zone required) also gets `member`: the
/// whole minutes from then to `now`, 0 when not above 0. Children are stamped first; an existing member is replaced.
[[nodiscard]] CapabilityJSON stampingMinutesAgo(CapabilityJSON value, Platform::Foundation::Date now,
                                                std::string_view member);
} // namespace detail

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::CapabilityResponse> {
    std::size_t operator()(const AgentAbilitiesCore::CapabilityResponse& response) const;
};
