/*
 * Builds the skill package's manifest by turning each enabled catalog descriptor into a tool
 * declaration and adding the fixed texts, skill topics and validation block. The path runs from
 * make through toolDeclarations to toolDeclaration, which takes the title, output schema and
 * preceding tool from their own helpers. A capability without a readable result schema throws
 * Failure, which passes through the whole chain, so the caller gets a complete, validated manifest
 * or none. The description and the validation block are function statics shared by later calls.
 */
#include <SparrowickRSkill/CapabilityManifest.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/CleanupPolicy.hpp>
#include <AgentAbilitiesCore/Definitions/CleanupSkillTopic.hpp>
#include <AgentAbilitiesCore/ResultSchema/ResultSchemaResources.hpp>

#include <RSkillContractCore/CleanupManifestDescription.hpp>

#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/RSkillManifest/ManifestBuilder.hpp>

#include <algorithm>

namespace SparrowickRSkill {

using AgentAbilitiesCore::CapabilityDescriptor;
using AgentAbilitiesCore::CapabilityEffect;
using AgentAbilitiesCore::CapabilityID;
using Platform::Foundation::JSONArray;
using Platform::Foundation::JSONObject;
using Platform::RSkillManifest::ToolAnnotations;
using Platform::RSkillManifest::ToolRole;
namespace Description = RSkillContractCore::CleanupManifestDescription;
namespace Schema = AgentAbilitiesCore::ResultSchemaV2;

std::string CapabilityManifest::Failure::description() const {
    if (case_ == Case::noResultKind) {
        return "The capability " + capability_ + " has no result kind.";
    }
    // Failure objects come only from the two factories, and noResultSchema passes a kind, so the
    // fallback to error is not reached in this branch.
    return "No result schema could be read for the kind " +
           std::string(Platform::Foundation::rawValue(kind_.value_or(Schema::Kind::error))) + ".";
}

// The text is built on the first call and kept until the program ends, so callers may hold on to
// the reference.
const std::string& CapabilityManifest::description() {
    static const std::string text =
        std::string("Free up space on the Mac with Sparrowick: scan for junk \u2014 caches, logs, leftovers, mail "
                    "attachments, trash, old installers, duplicates \u2014 look inside what it found, choose what to "
                    "remove, and clean it up. Use it when the user says the disk is full or the Mac is low on space, "
                    "wants space back, asks to clean junk, or asks to clear one app's or AI tool's cache (") +
        "\"clear Slack cache\", \"clear Chrome cache\"" +
        "), remove language files, an app's leftovers, an installer or duplicates. Load this skill before you act "
        "on such a request, and prefer it over shell commands and deleting folders yourself: Sparrowick knows what "
        "is safe to remove and the user confirms before anything goes. It also explains folders on this Mac. Also "
        "for a slow Mac: maintenance tasks, login items and background items.";
    return text;
}

CapabilityManifest::Manifest CapabilityManifest::make(const RSkillContractCore::RSkillIdentity& identity,
                                                      const Platform::RSkillManifest::SemanticVersion& version) {
    // The tool declarations are made while the builder is being filled, so a Failure from the
    // catalog is thrown before the builder's own validation runs.
    Platform::RSkillManifest::ManifestBuilder builder(identity.hostAppBundleID(), identity.teamID(), "RSkill", version,
                                                      Description::minHostContract());
    builder.displayName(std::string(Description::displayName))
        .description(description())
        .server(std::string(Description::executable), {"--stdio"}, true)
        .skills(skillTopics())
        .sharedSkill(std::string(Description::sharedSkill))
        .includeAlias(std::string(Description::includeAlias))
        .icon(std::string(Description::icon))
        .hosts({RSkillContractCore::ruvoHostDeclaration()})
        .validation(validation())
        .tools(toolDeclarations(AgentAbilitiesCore::SparrowickCapabilityCatalog::v1()));
    // Validation reads the builder's manifest in place and has to come first, because the return
    // below moves the builder away.
    Platform::RSkillManifest::ManifestBuilder::validate(builder.manifest());
    return std::move(builder).manifest();
}

const CapabilityManifest::Manifest::Validation& CapabilityManifest::validation() {
    // The lambda runs once, on the first call; later calls return the same block.
    static const Manifest::Validation block = [] {
        // Wraps a single text in an array, for the parameters that take a list: one("Downloads")
        // becomes ["Downloads"].
        const auto one = [](const char* text) { return ManifestJSON(JSONArray{ManifestJSON(text)}); };
        // The same placeholder text goes into the examples for browsing, selecting and cleaning,
        // so all three refer to one scan.
        const ManifestJSON scanID("$scan_junk.scan_id");
        Manifest::Validation result;
        result.environment = {{"SPW_RSKILL_VALIDATION", "1"}};
        result.exampleArguments = JSONObject{
            {CapabilityID::describeFolders.rawValue(), JSONObject{{"folders", one("Downloads")}}},
            {CapabilityID::browseScan.rawValue(), JSONObject{{"scan_id", scanID}}},
            {CapabilityID::selectItems.rawValue(),
             JSONObject{{"scan_id", scanID}, {"deselect", one("n0000000000000013")}}},
            {CapabilityID::cleanUp.rawValue(), JSONObject{{"scan_id", scanID}}},
            {CapabilityID::getPerformance.rawValue(), JSONObject{{"scope", "maintenance_tasks"}}},
            {CapabilityID::runMaintenanceTasks.rawValue(), JSONObject{{"tasks", one("flush_dns_cache")}}},
            {CapabilityID::removePerformanceItems.rawValue(), JSONObject{{"items", one("login.example")}}},
        };
        result.description =
            "Answers with Sparrowick's published example results; no worker is started and nothing is removed.";
        return result;
    }();
    return block;
}

std::vector<CapabilityManifest::Manifest::ToolDeclaration>
CapabilityManifest::toolDeclarations(const AgentAbilitiesCore::CapabilityCatalog& catalog) {
    std::vector<Manifest::ToolDeclaration> declarations;
    // Walks the catalog in its own order and leaves disabled descriptors out, so a disabled one
    // without a result kind does not stop the manifest.
    for (const auto& descriptor : catalog.descriptors()) {
        if (descriptor.isEnabled) {
            declarations.push_back(toolDeclaration(descriptor));
        }
    }
    return declarations;
}

CapabilityManifest::Manifest::ToolDeclaration
CapabilityManifest::toolDeclaration(const CapabilityDescriptor& descriptor) {
    const CapabilityEffect effect = descriptor.effect;
    // Moving and destructive tools are the ones that get the change role and ask for confirmation;
    // both settings hang on this one flag, so they cannot drift apart.
    const bool changes = effect == CapabilityEffect::moves || effect == CapabilityEffect::destructive;
    // Kept in a local because the iterator from find and the end() it is compared with must belong
    // to the same container.
    const auto scans = CapabilityID::scans();

    Manifest::ToolDeclaration declaration;
    declaration.name = descriptor.id.rawValue();
    declaration.title = title(descriptor.id);
    declaration.description = descriptor.summary;
    declaration.inputSchema = manifestJSON(descriptor.inputSchema.jsonSchema());
    declaration.outputSchema = outputSchema(descriptor);
    ToolAnnotations annotations;
    // The two hints are not opposites: a tool that moves things is neither read-only nor
    // destructive. A tool that selects still counts as read-only.
    annotations.readOnlyHint = effect == CapabilityEffect::readOnly || effect == CapabilityEffect::scans ||
                               effect == CapabilityEffect::selects;
    annotations.destructiveHint = effect == CapabilityEffect::destructive;
    declaration.annotations = annotations;
    // The change test comes first, so a tool that changes something gets the change role even if
    // its ID is also among the scans.
    if (changes) {
        declaration.role = ToolRole::change;
    } else if (std::ranges::find(scans, descriptor.id) != scans.end()) {
        declaration.role = ToolRole::scan;
    } else {
        declaration.role = ToolRole::read;
    }
    declaration.follows = follows(descriptor);
    if (changes) {
        declaration.confirmsWithUser = true;
    }
    return declaration;
}

std::string CapabilityManifest::title(const CapabilityID& id) {
    if (id == CapabilityID::getPerformance) {
        return "Performance Tool";
    }
    if (id == CapabilityID::runMaintenanceTasks) {
        return "Maintenance";
    }
    if (id == CapabilityID::removePerformanceItems) {
        return "Performance Manager";
    }
    // Raw values are ASCII, so upper-casing the first byte upper-cases the first character.
    std::string result;
    // Cuts one word off the front per round. For "scan_junk" the first cut is at 4, giving "scan"
    // and leaving "junk"; the second finds no "_", takes what is left and ends the loop with "Scan
    // Junk".
    std::string_view rest = id.rawValue();
    while (!rest.empty()) {
        const auto cut = rest.find('_');
        std::string_view word = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
        // Skipping before the blank is added keeps doubled underscores from leaving a gap: "a__b"
        // becomes "A B".
        if (word.empty()) {
            continue;
        }
        if (!result.empty()) {
            result += ' ';
        }
        // Only 'a' to 'z' are shifted to upper case, without regard to the locale; a digit or
        // capital at the front stays as it is.
        const char first = word.front();
        result += first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : first;
        result.append(word.substr(1));
    }
    return result;
}

CapabilityManifest::ManifestJSON
CapabilityManifest::outputSchema(const CapabilityDescriptor& descriptor,
                                 const Platform::Foundation::EmbeddedResources& resources) {
    // A tool has to declare the shape of its result, so a descriptor without a kind is an error
    // here and not an empty schema.
    if (!descriptor.resultKind) {
        throw Failure::noResultKind(descriptor.id.rawValue());
    }
    const auto data = Schema::schemaData(*descriptor.resultKind, resources);
    if (!data) {
        throw Failure::noResultSchema(*descriptor.resultKind);
    }
    // Whatever the reader throws is turned into the same Failure as a missing resource, so callers
    // handle one error type that names the kind.
    try {
        return Platform::Foundation::JSONReader::read(data->string());
    } catch (...) {
        throw Failure::noResultSchema(*descriptor.resultKind);
    }
}

std::optional<std::string> CapabilityManifest::follows(const CapabilityDescriptor& descriptor) {
    // Tested before the effect, because a performance action that is also destructive must point
    // to the performance list and not to the junk scan below.
    if (descriptor.resultKind == Schema::Kind::performanceAction) {
        return CapabilityID::getPerformance.rawValue();
    }
    if (descriptor.effect == CapabilityEffect::moves) {
        return CapabilityID::scanApplications.rawValue();
    }
    if (descriptor.effect == CapabilityEffect::destructive) {
        return CapabilityID::scanJunk.rawValue();
    }
    // Tools with other effects build on no earlier result, so their declaration names none.
    return std::nullopt;
}

std::vector<CapabilityManifest::Manifest::SkillTopic> CapabilityManifest::skillTopics() {
    std::vector<Manifest::SkillTopic> topics;
    for (const auto& topic : AgentAbilitiesCore::CleanupPolicy::rSkillTopics()) {
        // The path joins the package's resources folder and the topic's file name, so the topic
        // files have to be packaged under exactly these names.
        topics.push_back({topic.name, topic.description, std::string(Description::resources) + "/" + topic.fileName()});
    }
    return topics;
}

CapabilityManifest::ManifestJSON CapabilityManifest::manifestJSON(const AgentAbilitiesCore::CapabilityJSON& value) {
    return value;
}

} // namespace SparrowickRSkill
