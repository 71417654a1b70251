/*
 * Turns owners, counts, confidence levels and related tools into the wording and document values
 * that the folder index answers have in common. A handler first gathers bundle identifiers with
 * collect, resolves them once through lookedUp, then hands the same map to ownerWords for the text
 * and documentOwner for the document, so both agree on which apps have a name. The functions keep
 * no state between calls.
 */
#include <CapabilityFront/Folders/OverviewAnswerTexts.hpp>

#include <CapabilityFront/Cleanup/SkillHostResultText.hpp>

#include <utility>

namespace CapabilityFront::OverviewAnswerTexts {

using Document = AgentAbilitiesCore::ResultSchemaV2::Folders;

// An identifier that appName cannot name gets no entry; ownerWords then says "an app" and
// documentOwner leaves the name unset.
AppNames lookedUp(const std::unordered_set<std::string>& bundleIDs, const AppName& appName) {
    AppNames names;
    names.reserve(bundleIDs.size());
    for (const std::string& bundleID : bundleIDs) {
        if (auto name = appName(bundleID)) {
            names.emplace(bundleID, std::move(*name));
        }
    }
    return names;
}

// A missing, macOS or removed-app owner adds nothing, and the set folds repeats, so an app that
// owns many folders is looked up once.
void collect(std::unordered_set<std::string>& bundleIDs, const std::optional<Owner>& owner) {
    if (owner) {
        if (const auto* app = std::get_if<Owner::App>(&owner->value())) {
            bundleIDs.insert(app->bundleID);
        }
    }
}

std::string countWords(std::int64_t count, std::string_view noun) {
    // The plural is a bare "s", so the noun must be a regular one: "write" with 0 gives "0
    // writes".
    std::string out = count == 1 ? std::string("1") : FolderTexts::countText(count);
    out += ' ';
    out += noun;
    if (count != 1) {
        out += 's';
    }
    return out;
}

std::string_view confidenceWords(Confidence confidence) {
    switch (confidence) {
    case Confidence::sure:
        return "sure";
    case Confidence::fairlySure:
        return "fairly sure";
    case Confidence::unsure:
        break;
    }
    // Placed after the switch, so a value outside the enumerators also reads as unsure.
    return "unsure";
}

std::string ownerWords(const Owner& owner, const AppNames& names) {
    if (std::holds_alternative<Owner::RemovedApp>(owner.value())) {
        return "may be left by a removed app; the app leftovers scan can check";
    }
    if (std::holds_alternative<Owner::MacOS>(owner.value())) {
        return "macOS";
    }
    // Both other owners have returned above, so std::get finds an app here. The name is escaped at
    // this point, and callers must not escape the result again.
    const auto found = names.find(std::get<Owner::App>(owner.value()).bundleID);
    return found == names.end() ? std::string("an app") : markdownEscaped(found->second);
}

std::optional<Document::Owner> documentOwner(const std::optional<Owner>& owner, const AppNames& names) {
    if (!owner) {
        return std::nullopt;
    }
    if (std::holds_alternative<Owner::RemovedApp>(owner->value())) {
        return Document::Owner{.kind = Document::Owner::Kind::removedApp};
    }
    if (std::holds_alternative<Owner::MacOS>(owner->value())) {
        return Document::Owner{.kind = Document::Owner::Kind::macos};
    }
    Document::Owner app{.kind = Document::Owner::Kind::app};
    if (const auto found = names.find(std::get<Owner::App>(owner->value()).bundleID); found != names.end()) {
        // The document takes the name as looked up, without the markdown escaping of ownerWords.
        app.name = found->second;
    }
    return app;
}

std::vector<Document::Related> documentRelated(std::span<const RelatedTool> related,
                                               const FolderTexts::RelatedCapabilities& capabilities) {
    std::vector<Document::Related> out;
    // Bound by non-const reference so that each entry's strings can be moved out.
    for (auto& entry : FolderTexts::namedRelated(related, capabilities)) {
        if (auto* module = std::get_if<std::string>(&entry.target)) {
            out.push_back({.module = std::move(*module), .reason = std::move(entry.reason)});
        } else {
            out.push_back({.tool = std::get<AgentAbilitiesCore::CapabilityID>(entry.target).rawValue(),
                           .reason = std::move(entry.reason)});
        }
    }
    return out;
}

Document::Confidence documentConfidence(Confidence confidence) {
    switch (confidence) {
    case Confidence::sure:
        return Document::Confidence::sure;
    case Confidence::fairlySure:
        return Document::Confidence::fairlySure;
    case Confidence::unsure:
        break;
    }
    return Document::Confidence::unsure;
}

std::string joined(std::span<const std::string> pieces, std::string_view separator) {
    // Counts one separator too many, which only makes the reservation larger: "a" and "b" with ";
    // " reserve 6 bytes for the 4 of "a; b".
    std::size_t size = 0;
    for (const auto& piece : pieces) {
        size += piece.size() + separator.size();
    }
    std::string out;
    out.reserve(size);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += pieces[i];
    }
    return out;
}

std::string lines(std::span<const std::string> lines) {
    return joined(lines, "\n");
}

} // namespace CapabilityFront::OverviewAnswerTexts
