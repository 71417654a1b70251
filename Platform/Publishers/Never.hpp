#pragma once

namespace Platform::Publishers {

/// The failure type of a publisher that never fails: no value of it can be made.
struct Never {
    Never() = delete;
    friend constexpr bool operator==(const Never&, const Never&) = default;
};

} // namespace Platform::Publishers
