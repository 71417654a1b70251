#pragma once

#include <FolderInsightServiceAPI/FolderFacts.hpp>
#include <FolderInsightServiceAPI/FolderQuickLook.hpp>
#include <FolderInsightServiceAPI/NotCoveredReason.hpp>

#include <variant>

namespace FolderInsightServiceAPI {

/// What the index reader says about one requested folder.
class FolderAnswer {
public:
    struct NotFound {};
    /// The cases in their order: described, quick look, not covered, not found.
    using Value = std::variant<FolderFacts, FolderQuickLook, NotCoveredReason, NotFound>;

    /// The index covers the folder.
    [[nodiscard]] static FolderAnswer described(FolderFacts facts) { return FolderAnswer(std::move(facts)); }
    /// The index does not hold the folder, which is not excluded; a walk on disk gathered these facts.
    [[nodiscard]] static FolderAnswer quickLook(FolderQuickLook look) { return FolderAnswer(std::move(look)); }
    /// The folder lies outside what the index covers.
    [[nodiscard]] static FolderAnswer notCovered(NotCoveredReason reason) { return FolderAnswer(reason); }
    /// No folder was found for the request.
    [[nodiscard]] static FolderAnswer notFound() { return FolderAnswer(NotFound{}); }

    [[nodiscard]] const Value& value() const { return value_; }
    friend bool operator==(const FolderAnswer& a, const FolderAnswer& b);

private:
    explicit FolderAnswer(Value value) : value_(std::move(value)) {}
    Value value_;
};

} // namespace FolderInsightServiceAPI
