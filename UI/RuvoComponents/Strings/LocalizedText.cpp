#include <RuvoComponents/Strings/LocalizedText.hpp>

#include <RuvoComponents/Strings/RuvoComponentsResources.hpp>

#include <RuvoDesignKit/Tokens/LocalizedText.hpp>

namespace RuvoComponents::detail {

std::string localizedText(std::string_view key,
                          std::initializer_list<RuvoDesignKit::detail::FormatArgument> arguments) {
    return RuvoDesignKit::detail::localizedText(key, std::span(arguments.begin(), arguments.size()),
                                                RuvoComponentsResources::bundle(),
                                                Platform::Foundation::Locale::current());
}

} // namespace RuvoComponents::detail
