#include <RuvoDesignKit/Buttons/ButtonRole.hpp>

#include <array>
#include <utility>

namespace RuvoDesignKit {

namespace {

constexpr std::array<std::pair<UIRole, std::string_view>, 3> roleNames{{
    {UIRole::primary, "primary"},
    {UIRole::secondary, "secondary"},
    {UIRole::tertiary, "tertiary"},
}};

constexpr std::array<std::pair<InputButtonSize, double>, 3> inputSizes{{
    {InputButtonSize::large, 18},
    {InputButtonSize::medium, 13},
    {InputButtonSize::small, 11},
}};

} // namespace

std::string_view rawValue(UIRole role) {
    return roleNames.at(static_cast<std::size_t>(role)).second;
}

std::optional<UIRole> uiRole(std::string_view text) {
    for (const auto& [role, name] : roleNames) {
        if (name == text) {
            return role;
        }
    }
    return std::nullopt;
}

double rawValue(InputButtonSize size) {
    return inputSizes.at(static_cast<std::size_t>(size)).second;
}

std::optional<InputButtonSize> inputButtonSize(double points) {
    for (const auto& [size, value] : inputSizes) {
        if (value == points) {
            return size;
        }
    }
    return std::nullopt;
}

} // namespace RuvoDesignKit
