/*
 * Looks up the home folders for a list of requested names and returns one JSON message. Each text
 * is first turned into a FolderName by the search, and only a complete set of names is passed on
 * to it. The search's answer is either a list of results, one JSON object each, or a case reported
 * as name search being unavailable.
 */
#include <CapabilityFront/Folders/FindFoldersHandler.hpp>

#include <CapabilityFront/Cleanup/ChatFailure.hpp>
#include <CapabilityFront/System/EncodedJSONText.hpp>

#include <AgentAbilitiesCore/Catalog/SparrowickCapabilityCatalog.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>

#include <Platform/Concurrency/Cancellation.hpp>

#include <utility>

namespace CapabilityFront {

using AgentAbilitiesCore::CapabilityFailure;
using AgentAbilitiesCore::CapabilityResult;
using Platform::Foundation::JSONArray;
using Platform::Foundation::JSONObject;

FindFoldersHandler::FindFoldersHandler(std::shared_ptr<const FolderSearch> search, AgentAbilitiesCore::SizeFormat sizes)
    : search_(std::move(search)), sizes_(std::move(sizes)) {}

const AgentAbilitiesCore::CapabilityID& FindFoldersHandler::id() const {
    return AgentAbilitiesCore::CapabilityID::findFolders;
}

CapabilityResult FindFoldersHandler::handle(const AgentAbilitiesCore::CapabilityInvocation& /*invocation*/,
                                            const AgentAbilitiesCore::CapabilityArguments& arguments,
                                            const Progress& /*progress*/) const {
    const auto requested = arguments.strings(AgentAbilitiesCore::SparrowickCapabilityCatalog::parameterNames)
                               .value_or(std::vector<std::string>{});
    std::vector<FolderName> names;
    names.reserve(requested.size());
    for (const std::string& text : requested) {
        auto name = search_->name(text);
        if (!name) {
            // Stopping early leaves names shorter than requested, which the size check below turns
            // into a failure.
            break;
        }
        names.push_back(std::move(*name));
    }
    // Both tests are needed. A missing argument gives 0 names for 0 requested, which only the
    // first catches; three texts with a blank second give 1 against 3, which only the second
    // catches.
    if (names.empty() || names.size() != requested.size()) {
        return CapabilityResult::failure(ChatFailure::badArgument("names", std::nullopt, "a name is not blank"));
    }

    const FolderSearch::Answer answer = search_->find(names);
    // Looked at before the answer is opened, so a cancelled call reports cancellation even if the
    // search was unavailable too.
    if (Platform::Concurrency::isCancelled()) {
        return CapabilityResult::failure(CapabilityFailure::cancelled());
    }
    // The pointer refers into answer and is null when the variant holds its other case, so answer
    // has to stay alive until the loop is done.
    const auto* found = std::get_if<std::vector<FolderSearch::Found>>(&answer);
    if (found == nullptr) {
        return CapabilityResult::failure(ChatFailure::nameSearchUnavailable());
    }
    JSONArray folders;
    folders.reserve(found->size());
    for (const FolderSearch::Found& entry : *found) {
        JSONArray matches;
        matches.reserve(entry.folders.size());
        for (const auto& folder : entry.folders) {
            matches.push_back(folder->json(sizes_, true));
        }
        // The total is reported beside the matches because it can be larger than the number
        // listed.
        JSONObject object{{"name", entry.name}, {"total", entry.total}, {"matches", std::move(matches)}};
        if (entry.total == 0) {
            // The key exists only for a name without any match; with one match or more it is left
            // out, not sent as an empty list.
            object.insertOrAssign("similar", JSONArray(entry.similar.begin(), entry.similar.end()));
        }
        folders.emplace_back(std::move(object));
    }
    const JSONObject document{{"kind", "found_folders"}, {"folders", std::move(folders)}};
    return CapabilityResult::success(AgentAbilitiesCore::CapabilityPayload::message(encodedJSONText(document)));
}

} // namespace CapabilityFront
