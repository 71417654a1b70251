#pragma once

#include <RSkillContractCore/ContractCode.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace RSkillContractCore {

class RSkillErrorCode;

} // namespace RSkillContractCore

template <> struct std::hash<RSkillContractCore::RSkillErrorCode> {
    std::size_t operator()(const RSkillContractCore::RSkillErrorCode& code) const noexcept;
};

namespace RSkillContractCore {

/// The error codes of the skill server, the bridge and the capability layer. Any text that obeys the code rule is a
/// code; the constants are the ones the system defines, each with a default message. Equal and hashed by the exact
/// raw value. JSON: the bare string; decoding applies the code rule.
class RSkillErrorCode {
public:
    /// Stores any text unchecked.
    [[nodiscard]] static RSkillErrorCode unchecked(std::string rawValue) {
        return RSkillErrorCode(std::move(rawValue));
    }
    /// The code when `rawValue` obeys the code rule.
    [[nodiscard]] static std::optional<RSkillErrorCode> make(std::string_view rawValue) {
        return makeCode<RSkillErrorCode>(rawValue);
    }
    /// Throws `RSkillContractError` when `rawValue` breaks the code rule.
    [[nodiscard]] static RSkillErrorCode validating(std::string_view rawValue) {
        return validatingCode<RSkillErrorCode>(rawValue);
    }

    [[nodiscard]] const std::string& rawValue() const noexcept { return rawValue_; }
    [[nodiscard]] const std::string& description() const noexcept { return rawValue_; }
    [[nodiscard]] bool isKnown() const { return RSkillContractCore::isKnown(*this); }
    /// The message of a defined code; none for any other code.
    [[nodiscard]] std::optional<std::string_view> defaultMessage() const;

    static const RSkillErrorCode invalidInput;
    static const RSkillErrorCode busy;
    static const RSkillErrorCode disabled;
    static const RSkillErrorCode cancelled;
    static const RSkillErrorCode timedOut;
    static const RSkillErrorCode internalError;
    static const RSkillErrorCode unavailable;
    static const RSkillErrorCode scanNotFound;
    static const RSkillErrorCode scanExpired;
    static const RSkillErrorCode selectionChanged;
    static const RSkillErrorCode permissionRequired;
    static const RSkillErrorCode notReady;
    static const RSkillErrorCode appTerminated;
    static const RSkillErrorCode starting;
    static const RSkillErrorCode startFailed;
    static const RSkillErrorCode versionMismatch;
    static const RSkillErrorCode untrustedCaller;

    /// All seventeen defined codes.
    [[nodiscard]] static const std::unordered_set<RSkillErrorCode>& known();
    /// The eleven codes the capability layer shares.
    [[nodiscard]] static const std::unordered_set<RSkillErrorCode>& sharedWithAgentAbilities();

    friend bool operator==(const RSkillErrorCode&, const RSkillErrorCode&) = default;

    void encode(Platform::Foundation::Encoder& encoder) const { encodeCode(*this, encoder); }
    static RSkillErrorCode decode(const Platform::Foundation::Decoder& decoder) {
        return decodeCode<RSkillErrorCode>(decoder);
    }

private:
    explicit RSkillErrorCode(std::string rawValue) : rawValue_(std::move(rawValue)) {}

    std::string rawValue_;
};

inline const RSkillErrorCode RSkillErrorCode::invalidInput{"invalid_input"};
inline const RSkillErrorCode RSkillErrorCode::busy{"busy"};
inline const RSkillErrorCode RSkillErrorCode::disabled{"disabled"};
inline const RSkillErrorCode RSkillErrorCode::cancelled{"cancelled"};
inline const RSkillErrorCode RSkillErrorCode::timedOut{"timed_out"};
inline const RSkillErrorCode RSkillErrorCode::internalError{"internal_error"};
inline const RSkillErrorCode RSkillErrorCode::unavailable{"unavailable"};
inline const RSkillErrorCode RSkillErrorCode::scanNotFound{"scan_not_found"};
inline const RSkillErrorCode RSkillErrorCode::scanExpired{"scan_expired"};
inline const RSkillErrorCode RSkillErrorCode::selectionChanged{"selection_changed"};
inline const RSkillErrorCode RSkillErrorCode::permissionRequired{"permission_required"};
inline const RSkillErrorCode RSkillErrorCode::notReady{"not_ready"};
inline const RSkillErrorCode RSkillErrorCode::appTerminated{"app_terminated"};
inline const RSkillErrorCode RSkillErrorCode::starting{"starting"};
inline const RSkillErrorCode RSkillErrorCode::startFailed{"start_failed"};
inline const RSkillErrorCode RSkillErrorCode::versionMismatch{"version_mismatch"};
inline const RSkillErrorCode RSkillErrorCode::untrustedCaller{"untrusted_caller"};

} // namespace RSkillContractCore

inline std::size_t std::hash<RSkillContractCore::RSkillErrorCode>::operator()(
    const RSkillContractCore::RSkillErrorCode& code) const noexcept {
    return std::hash<std::string>{}(code.rawValue());
}
