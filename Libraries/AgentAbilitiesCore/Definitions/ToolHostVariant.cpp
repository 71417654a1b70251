/*
 * Makes changed copies of a host's offer and hashes offers. Neither method alters the object it is
 * called on: `withReadOnlyNoteAtEnd` builds the new summary and lets `with` carry over the schema,
 * the traits and the failure flag. The hash covers the same fields as equality.
 */
#include <AgentAbilitiesCore/Definitions/ToolHostVariant.hpp>

#include <Platform/Foundation/Hasher.hpp>
#include <Platform/Foundation/Unicode.hpp>

#include <string_view>

namespace AgentAbilitiesCore {

namespace {
constexpr std::string_view readOnlyPrefix = "Read-only: ";
constexpr std::string_view readOnlyNote = " Read-only.";
} // namespace

ToolHostVariant ToolHostVariant::with(std::optional<std::string> summary,
                                      std::optional<CapabilitySchema> inputSchema) const {
    return {summary ? std::move(*summary) : this->summary, inputSchema ? std::move(*inputSchema) : this->inputSchema,
            traits, answersFailuresAsData};
}

ToolHostVariant ToolHostVariant::withReadOnlyNoteAtEnd() const {
    if (!std::string_view(summary).starts_with(readOnlyPrefix)) {
        return *this;
    }
    // For example, "Read-only: lists caches." leaves "lists caches." here and ends as "Lists
    // caches. Read-only."
    const auto rest = std::string_view(summary).substr(readOnlyPrefix.size());
    const auto first = Platform::Foundation::Unicode::graphemePrefix(rest, 1);
    auto rewritten = Platform::Foundation::Unicode::uppercased(first);
    // Skips by the size of the original character, because its upper-case form can take a
    // different number of bytes.
    rewritten.append(rest.substr(first.size()));
    rewritten.append(readOnlyNote);
    return with(std::move(rewritten), std::nullopt);
}

} // namespace AgentAbilitiesCore

std::size_t
std::hash<AgentAbilitiesCore::ToolHostVariant>::operator()(const AgentAbilitiesCore::ToolHostVariant& variant) const {
    // Summaries compare byte for byte, so they hash so too; traits are fed in their fixed set order.
    Platform::Foundation::BasicHasher<Platform::Foundation::TextEquality::exact> hasher;
    hasher.combine(variant.summary).combine(std::hash<AgentAbilitiesCore::CapabilitySchema>{}(variant.inputSchema));
    hasher.combine(variant.traits.size());
    for (const auto trait : variant.traits) {
        hasher.combine(std::hash<AgentAbilitiesCore::ToolTrait>{}(trait));
    }
    return hasher.combine(variant.answersFailuresAsData).finalize();
}
