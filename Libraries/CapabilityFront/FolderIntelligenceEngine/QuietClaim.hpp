#pragma once

#include <string>
#include <variant>

namespace CapabilityFront {

/// Whether a folder can be said to stay quiet, and for how long.
class QuietClaim {
public:
    /// Expected to stay quiet for `span`, in duration words.
    struct Expected {
        std::string span;
    };
    /// Observed too briefly to tell.
    struct TooEarly {};
    /// No estimate exists.
    struct Unknown {};
    using Value = std::variant<Expected, TooEarly, Unknown>;

    [[nodiscard]] static QuietClaim expected(std::string span) { return QuietClaim(Expected{std::move(span)}); }
    [[nodiscard]] static QuietClaim tooEarly() { return QuietClaim(TooEarly{}); }
    [[nodiscard]] static QuietClaim unknown() { return QuietClaim(Unknown{}); }

    [[nodiscard]] const Value& value() const { return value_; }
    friend bool operator==(const QuietClaim& a, const QuietClaim& b);

private:
    explicit QuietClaim(Value value) : value_(std::move(value)) {}
    Value value_;
};

} // namespace CapabilityFront
