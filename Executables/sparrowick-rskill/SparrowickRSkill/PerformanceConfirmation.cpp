/*
 * Builds the texts that ask a person to confirm a removal of performance items or a maintenance
 * run. `record` fills a map from item identifier to display text, and `removalQuestion` reads it
 * under the same lock, so a listing must be recorded before its items can be asked about. The
 * maintenance message needs no such state: it comes from the arguments and a fixed table of words.
 */
#include <SparrowickRSkill/PerformanceConfirmation.hpp>

#include <SparrowickRSkill/DocumentReading.hpp>
#include <SparrowickRSkill/ListPhrase.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Definitions/RemovePerformanceItemsTool.hpp>
#include <AgentAbilitiesCore/Outputs/NameText.hpp>
#include <AgentAbilitiesCore/ResultSchema/Performance.hpp>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace SparrowickRSkill {

namespace {

namespace Schema = AgentAbilitiesCore::ResultSchemaV2;

// `noteWhenAlone` is used only when its task is the single one kept; an empty note adds nothing to
// the message.
struct TaskWords {
    std::string_view key;
    std::string_view words;
    std::string_view noteWhenAlone;
};

constexpr std::array<TaskWords, 8> taskWords{{
    {"flush_dns_cache", "flush the DNS cache", "Websites may take a moment longer to open the first time."},
    {"free_up_purgeable_space", "free up purgeable space", ""},
    {"reindex_spotlight", "reindex Spotlight", "Search will be slower until it finishes."},
    {"repair_disk_permissions", "repair disk permissions", ""},
    {"speed_up_mail", "speed up Mail", ""},
    {"free_up_ram", "free up RAM", "Apps you have open stay open."},
    {"run_periodic_scripts", "run the periodic scripts", ""},
    {"thin_local_snapshots", "thin Time Machine snapshots", ""},
}};

} // namespace

void PerformanceConfirmation::record(const RSkillContractCore::JSONValue& structured) {
    const auto document = readDocument<Schema::Performance>(structured);
    if (!document) {
        return;
    }
    // The document is read before the lock is taken, so the lock covers only the changes to the
    // map.
    auto guard = lock_.lock();
    for (const auto* list : {&document->loginItems, &document->backgroundItems}) {
        if (!*list) {
            continue;
        }
        for (const auto& item : **list) {
            // A later listing replaces the text of an item already known, and items it leaves out
            // stay known. The text is the item's `identifier`, or its `name` when it has none.
            items_.insert_or_assign(item.id, item.identifier.value_or(item.name));
        }
    }
}

PerformanceConfirmation::RemovalQuestion
PerformanceConfirmation::removalQuestion(const RSkillContractCore::JSONValue& arguments, std::string_view itemIDsKey) {
    const auto* list = RSkillContractCore::subscript(arguments, itemIDsKey);
    if (!list || !list->arrayValue()) {
        return MixedKinds{};
    }
    std::vector<std::string> ids;
    for (const auto& element : *list->arrayValue()) {
        if (const auto* id = element.stringValue()) {
            ids.push_back(*id);
        }
    }
    // Decided from the identifiers alone and before the lookup, so a list without one common kind
    // gives `MixedKinds` even when some of its items are also unlisted.
    const auto kind = AgentAbilitiesCore::RemovePerformanceItemsTool::kind(ids);
    if (!kind) {
        return MixedKinds{};
    }
    std::vector<std::string> names;
    names.reserve(ids.size());
    {
        auto guard = lock_.lock();
        for (const auto& id : ids) {
            const auto entry = items_.find(id);
            if (entry == items_.end()) {
                // One unknown identifier is enough to give no question, since its item could not
                // be named in the text.
                return UnlistedIDs{};
            }
            // The identifier itself is shown when `line` gives nothing for the stored text.
            names.push_back(AgentAbilitiesCore::NameText::line(entry->second, 80).value_or(id));
        }
    }
    const auto listed = shortList(names);
    if (*kind == Schema::Done::Kind::loginItem) {
        return Question{"Allow Ruvo to change login items?",
                        listed + " will no longer open when you log in. " +
                            (names.size() == 1 ? "The app stays on your Mac." : "The apps stay on your Mac.")};
    }
    return Question{"Allow Ruvo to remove background items?",
                    listed + " will no longer run in the background. Some apps need their background items to work."};
}

std::string maintenanceQuestionMessage(const RSkillContractCore::JSONValue& arguments) {
    static constexpr std::string_view general = "Sparrowick will run maintenance tasks.";
    const auto* tasks =
        RSkillContractCore::subscript(arguments, AgentAbilitiesCore::SparrowickCapabilityCatalog::parameterTasks);
    if (!tasks || !tasks->arrayValue()) {
        return std::string(general);
    }
    std::vector<const TaskWords*> kept;
    for (const auto& element : *tasks->arrayValue()) {
        const auto* key = element.stringValue();
        if (!key) {
            continue;
        }
        const auto task = std::ranges::find(taskWords, std::string_view(*key), &TaskWords::key);
        if (task != taskWords.end()) {
            // The pointer stays valid because the table has static storage.
            kept.push_back(&*task);
        }
    }
    if (kept.empty()) {
        return std::string(general);
    }
    std::string_view note;
    // A single kept task brings its own note; among several, only Spotlight adds one.
    // `reindex_spotlight` alone ends in "Search will be slower until it finishes."; with
    // `free_up_ram` beside it the end is "Search may be slower while Spotlight reindexes.", and
    // the note about open apps is left out.
    if (kept.size() == 1) {
        note = kept.front()->noteWhenAlone;
    } else if (std::ranges::any_of(kept, [](const auto* task) { return task->key == "reindex_spotlight"; })) {
        note = "Search may be slower while Spotlight reindexes.";
    }
    std::vector<std::string> words;
    words.reserve(kept.size());
    for (const auto* task : kept) {
        words.emplace_back(task->words);
    }
    // `speed_up_mail` and `free_up_ram` give "Sparrowick will speed up Mail and free up RAM.", in
    // the order of the arguments.
    auto message = "Sparrowick will " + listPhrase(words) + ".";
    if (!note.empty()) {
        message += " ";
        message += note;
    }
    return message;
}

} // namespace SparrowickRSkill
