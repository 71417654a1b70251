/*
 * Builds, stores, renders and hashes the seal of a cancelled or failed turn. The factories put
 * their single named detail into meta under a MetaKey name, kind() looks the failure kind up
 * there, and wireText() writes the whole map out as attributes.
 */
#include <RuvoHarness/Model/TurnSealBlock.hpp>

#include <RuvoHarness/Model/HarnessTagEscaping.hpp>

#include <Platform/Foundation/Decoder.hpp>
#include <Platform/Foundation/Encoder.hpp>
#include <Platform/Foundation/Hasher.hpp>

namespace RuvoHarness {

TurnSealBlock TurnSealBlock::cancelled(bool force) {
    return TurnSealBlock{Reason::cancelled, {{std::string(MetaKey::force), force ? "true" : "false"}}, "Cancelled."};
}

TurnSealBlock TurnSealBlock::failed(std::string kind, std::string detail) {
    return TurnSealBlock{Reason::failed, {{std::string(MetaKey::kind), std::move(kind)}}, std::move(detail)};
}

// Looks only at meta, so a seal from cancelled(true), whose one entry is "force", gives nullopt.
std::optional<TurnSealBlock::FailureKind> TurnSealBlock::kind() const {
    auto entry = meta.find(std::string(MetaKey::kind));
    if (entry == meta.end()) {
        return std::nullopt;
    }
    return FailureKind(entry->second);
}

// The reason comes first, then the entries in key order, then the text: cancelled(true) gives the
// attributes reason="cancelled" force="true" and the text "Cancelled.".
std::string TurnSealBlock::wireText() const {
    std::string text = "<turn-seal reason=\"" + reason.rawValue + "\"";
    for (const auto& [key, value] : meta) {
        text += ' ';
        text += key;
        text += "=\"";
        text += escapedForHarnessTag(value);
        text += '"';
    }
    text += '>';
    text += escapedForHarnessTag(detail);
    text += "</turn-seal>";
    return text;
}

void TurnSealBlock::encode(Platform::Foundation::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("reason", reason.rawValue);
    container.encode("meta", meta);
    container.encode("detail", detail);
}

TurnSealBlock TurnSealBlock::decode(const Platform::Foundation::Decoder& decoder) {
    auto container = decoder.container();
    // Takes whatever reason text was stored, so a reason without a constant of its own survives a
    // read and a write.
    return TurnSealBlock{Reason{container.decode<std::string>("reason")},
                         container.decode<std::map<std::string, std::string>>("meta"),
                         container.decode<std::string>("detail")};
}

} // namespace RuvoHarness

std::size_t std::hash<RuvoHarness::TurnSealBlock::Reason>::operator()(
    const RuvoHarness::TurnSealBlock::Reason& reason) const noexcept {
    return std::hash<std::string>{}(reason.rawValue);
}

std::size_t std::hash<RuvoHarness::TurnSealBlock::FailureKind>::operator()(
    const RuvoHarness::TurnSealBlock::FailureKind& kind) const noexcept {
    return std::hash<std::string>{}(kind.rawValue);
}

std::size_t std::hash<RuvoHarness::TurnSealBlock>::operator()(const RuvoHarness::TurnSealBlock& seal) const noexcept {
    Platform::Foundation::Hasher hasher;
    // The entry count goes in ahead of the entries to mark where the map ends and the detail
    // begins. The map's key order makes equal seals feed the hasher in the same sequence.
    hasher.combine(seal.reason.rawValue).combine(seal.meta.size());
    for (const auto& [key, value] : seal.meta) {
        hasher.combine(key).combine(value);
    }
    return hasher.combine(seal.detail).finalize();
}
