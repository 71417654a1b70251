#include <RuvoModule/Resources/ModuleText.hpp>

#include <RuvoModule/Resources/RuvoModuleResources.hpp>

#include <RuvoDesignKit/Tokens/LocalizedText.hpp>

#include <Platform/Foundation/Locale.hpp>

#include <atomic>

namespace RuvoModule::detail {
namespace {

std::atomic<std::size_t> lookups{0};

} // namespace

std::string moduleText(std::string_view key, std::optional<std::string_view> argument) {
    lookups.fetch_add(1, std::memory_order_relaxed);
    return RuvoDesignKit::detail::localizedText(key, argument, RuvoModuleResources::bundle(),
                                                Platform::Foundation::Locale::current());
}

std::size_t moduleTextLookupCount() {
    return lookups.load(std::memory_order_relaxed);
}

} // namespace RuvoModule::detail
