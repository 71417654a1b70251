#pragma once

#include <AgentAbilitiesCore/Catalog/CapabilityJSON.hpp>
#include <AgentAbilitiesCore/Outputs/CleanupToolOutput.hpp>
#include <AgentAbilitiesCore/ResultSchema/PermissionNotice.hpp>

#include <Platform/Core/Error.hpp>
#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/FieldTable.hpp>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace AgentAbilitiesCore {

/// Extra data a failure is answered with: named JSON members and an optional reason.
struct CapabilityFailureData {
    std::optional<std::string> reason{};
    std::map<std::string, CapabilityJSON> data{};

    static constexpr auto fields = [] {
        using namespace Platform::Foundation;
        return fieldTable<TextEquality::exact>(field("reason", &CapabilityFailureData::reason).omittedWhenAbsent(),
                                               field("data", &CapabilityFailureData::data));
    }();
    friend bool operator==(const CapabilityFailureData&, const CapabilityFailureData&) = default;
};

/// Why a capability call failed. A value across the capability border; inside a handler it may be thrown, and its
/// description is its message. In JSON a one-key union under the case names ("invalidInput", "busy", ...), with
/// "_0" and "_1" for unlabelled values.
class CapabilityFailure : public Platform::Core::Error {
public:
    /// How a failed step is shown to the user (`displayText`).
    enum class StepTextClass { fact, nothing, general };

    struct Unavailable {
        /// The whole text for the model.
        std::string reason;
        /// The reason already says what to do next.
        bool saysNextStep = false;
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };
    struct InvalidInput {
        /// An argument such as "scan_id", or a scope such as "select".
        std::string field;
        std::string reason;
        friend bool operator==(const InvalidInput&, const InvalidInput&) = default;
    };
    struct Busy {
        friend bool operator==(const Busy&, const Busy&) = default;
    };
    struct Cancelled {
        friend bool operator==(const Cancelled&, const Cancelled&) = default;
    };
    struct ScanNotFound {
        friend bool operator==(const ScanNotFound&, const ScanNotFound&) = default;
    };
    struct ScanExpired {
        friend bool operator==(const ScanExpired&, const ScanExpired&) = default;
    };
    struct AppTerminated {
        friend bool operator==(const AppTerminated&, const AppTerminated&) = default;
    };
    struct TimedOut {
        friend bool operator==(const TimedOut&, const TimedOut&) = default;
    };
    struct InternalError {
        friend bool operator==(const InternalError&, const InternalError&) = default;
    };
    struct SelectionChanged {
        /// The present selection, to show again.
        CleanupToolOutput current;
        friend bool operator==(const SelectionChanged&, const SelectionChanged&) = default;
    };
    struct PermissionRequired {
        std::vector<ResultSchemaV2::PermissionNotice> notices;
        /// The failure's message.
        std::string note;
        friend bool operator==(const PermissionRequired&, const PermissionRequired&) = default;
    };
    struct NotReady {
        friend bool operator==(const NotReady&, const NotReady&) = default;
    };
    struct WithData {
        /// Shared and immutable, so copies of a deep failure stay cheap.
        std::shared_ptr<const CapabilityFailure> inner;
        CapabilityFailureData data;
        /// Compares the inner failures, not the boxes.
        friend bool operator==(const WithData& a, const WithData& b);
    };

    /// The cases in their declaration and coding order.
    using Value = std::variant<Unavailable, InvalidInput, Busy, Cancelled, ScanNotFound, ScanExpired, AppTerminated,
                               TimedOut, InternalError, SelectionChanged, PermissionRequired, NotReady, WithData>;

    static constexpr std::array<std::string_view, std::variant_size_v<Value>> caseNames{
        "unavailable",        "invalidInput",  "busy",     "cancelled",     "scanNotFound",
        "scanExpired",        "appTerminated", "timedOut", "internalError", "selectionChanged",
        "permissionRequired", "notReady",      "withData"};

    static constexpr std::string_view nodeIDField = "node_id";
    static constexpr std::string_view selectionChangedCode = "selection_changed";

    explicit CapabilityFailure(Value value) : value_(std::move(value)) {}

    [[nodiscard]] static CapabilityFailure unavailable(std::string reason, bool saysNextStep) {
        return CapabilityFailure(Unavailable{std::move(reason), saysNextStep});
    }
    [[nodiscard]] static CapabilityFailure invalidInput(std::string field, std::string reason) {
        return CapabilityFailure(InvalidInput{std::move(field), std::move(reason)});
    }
    [[nodiscard]] static CapabilityFailure busy() { return CapabilityFailure(Busy{}); }
    [[nodiscard]] static CapabilityFailure cancelled() { return CapabilityFailure(Cancelled{}); }
    [[nodiscard]] static CapabilityFailure scanNotFound() { return CapabilityFailure(ScanNotFound{}); }
    [[nodiscard]] static CapabilityFailure scanExpired() { return CapabilityFailure(ScanExpired{}); }
    [[nodiscard]] static CapabilityFailure appTerminated() { return CapabilityFailure(AppTerminated{}); }
    [[nodiscard]] static CapabilityFailure timedOut() { return CapabilityFailure(TimedOut{}); }
    [[nodiscard]] static CapabilityFailure internalError() { return CapabilityFailure(InternalError{}); }
    /// The case with the present selection; code "selection_changed".
    [[nodiscard]] static CapabilityFailure selectionChanged(CleanupToolOutput current) {
        return CapabilityFailure(SelectionChanged{std::move(current)});
    }
    [[nodiscard]] static CapabilityFailure permissionRequired(std::vector<ResultSchemaV2::PermissionNotice> notices,
                                                              std::string note) {
        return CapabilityFailure(PermissionRequired{std::move(notices), std::move(note)});
    }
    [[nodiscard]] static CapabilityFailure notReady() { return CapabilityFailure(NotReady{}); }
    [[nodiscard]] static CapabilityFailure withData(CapabilityFailure inner, CapabilityFailureData data) {
        return CapabilityFailure(
            WithData{std::make_shared<const CapabilityFailure>(std::move(inner)), std::move(data)});
    }

    /// A node identifier that names no node of the scan.
    [[nodiscard]] static CapabilityFailure unknownNode();
    [[nodiscard]] static CapabilityFailure nothingSelected();
    /// The static value: an invalid "scan_id" (code "invalid_input"), unlike the case taking the current selection.
    [[nodiscard]] static CapabilityFailure selectionChanged();
    /// Undone by `unselectableNodeID`.
    [[nodiscard]] static CapabilityFailure cannotBeSelected(std::string_view nodeID);

    [[nodiscard]] const Value& value() const { return value_; }

    /// The snake_case code; a failure with data answers its inner failure's.
    [[nodiscard]] std::string code() const;
    /// The text for the model; for a failure with data, its data as compact JSON with the inner code.
    [[nodiscard]] std::string message() const;
    /// The innermost failure, every data wrapper unwrapped.
    [[nodiscard]] const CapabilityFailure& base() const;
    [[nodiscard]] StepTextClass stepTextClass() const;
    /// `base`'s message for a fact, the general sentence for `general`, none for `nothing`.
    [[nodiscard]] std::optional<std::string> displayText() const;
    /// This failure answered as data; a failure with data and `cancelled` come back unchanged.
    [[nodiscard]] CapabilityFailure asData(std::optional<std::string> reason,
                                           std::map<std::string, CapabilityJSON> data) const;
    /// The node identifier of a failure made by `cannotBeSelected`.
    [[nodiscard]] std::optional<std::string> unselectableNodeID() const;

    [[nodiscard]] std::string description() const override { return message(); }

    void encode(Platform::Foundation::Encoder& encoder) const;
    static CapabilityFailure decode(const Platform::Foundation::Decoder& decoder);

    friend bool operator==(const CapabilityFailure& a, const CapabilityFailure& b) { return a.value_ == b.value_; }

private:
    Value value_;
};

} // namespace AgentAbilitiesCore

template <> struct std::hash<AgentAbilitiesCore::CapabilityFailureData> {
    std::size_t operator()(const AgentAbilitiesCore::CapabilityFailureData& data) const;
};
template <> struct std::hash<AgentAbilitiesCore::CapabilityFailure> {
    /// The case position, then the case's values; a failure with data hashes its inner failure deeply.
    std::size_t operator()(const AgentAbilitiesCore::CapabilityFailure& failure) const;
};
