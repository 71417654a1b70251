#pragma once

#include <RuvoDesignKit/Windows/WindowForm.hpp>

namespace RuvoComponents {

/// Edge insets in points.
struct EdgeInsets {
    double top;
    double leading;
    double bottom;
    double trailing;

    friend constexpr bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

/// The insets of the chat's content in the given window form; both classic forms share theirs.
[[nodiscard]] constexpr EdgeInsets chatContentInsets(RuvoDesignKit::WindowForm form) {
    return form.isClassic() ? EdgeInsets{5, 85, 20, 85} : EdgeInsets{0, 65, 65, 65};
}

} // namespace RuvoComponents
