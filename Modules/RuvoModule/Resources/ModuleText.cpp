/*
 * Resolves a key to text from the module bundle for the current locale through the design kit, and
 * counts the calls in a process-wide counter that can be read back.
 */
#include <RuvoModule/Resources/ModuleText.hpp>

#include <RuvoModule/Resources/RuvoModuleResources.hpp>

#include <RuvoDesignKit/Tokens/LocalizedText.hpp>

#include <Platform/Foundation/Locale.hpp>

#include <atomic>
#include <span>

namespace RuvoModule::detail {
namespace {

std::atomic<std::size_t> lookups{0};

} // namespace

std::string moduleText(std::string_view key, std::initializer_list<RuvoDesignKit::detail::FormatArgument> arguments) {
    // Relaxed order is enough: the counter guards no other data, so only its own total has to be
    // right.
    lookups.fetch_add(1, std::memory_order_relaxed);
    return RuvoDesignKit::detail::localizedText(key, std::span(arguments.begin(), arguments.size()),
                                                RuvoModuleResources::bundle(), Platform::Foundation::Locale::current());
}

std::size_t moduleTextLookupCount() {
    return lookups.load(std::memory_order_relaxed);
}

} // namespace RuvoModule::detail
