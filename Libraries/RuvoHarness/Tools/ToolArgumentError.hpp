#pragma once

#include <Platform/Core/Error.hpp>

#include <string>

namespace RuvoHarness {

/// A tool argument that is missing or of the wrong kind; its description is what the model reads.
class ToolArgumentError final : public Platform::Core::Error {
public:
    enum class Case { missingField, wrongType };

    [[nodiscard]] static ToolArgumentError missingField(std::string field) {
        return ToolArgumentError(Case::missingField, std::move(field), {});
    }
    /// `expected` is one of "String", "Int", "Bool", "Double" and "ISO-8601 date".
    [[nodiscard]] static ToolArgumentError wrongType(std::string field, std::string expected) {
        return ToolArgumentError(Case::wrongType, std::move(field), std::move(expected));
    }

    [[nodiscard]] Case kind() const { return case_; }
    [[nodiscard]] const std::string& field() const { return field_; }
    /// The wanted kind of `wrongType`; empty for `missingField`.
    [[nodiscard]] const std::string& expected() const { return expected_; }

    /// "Missing required field: <key>" or "Field '<key>' has wrong type: expected <word>".
    [[nodiscard]] std::string description() const override {
        if (case_ == Case::missingField) {
            return "Missing required field: " + field_;
        }
        return "Field '" + field_ + "' has wrong type: expected " + expected_;
    }

    friend bool operator==(const ToolArgumentError& a, const ToolArgumentError& b) {
        return a.case_ == b.case_ && a.field_ == b.field_ && a.expected_ == b.expected_;
    }

private:
    ToolArgumentError(Case kind, std::string field, std::string expected)
        : case_(kind), field_(std::move(field)), expected_(std::move(expected)) {}

    Case case_;
    std::string field_;
    std::string expected_;
};

} // namespace RuvoHarness
