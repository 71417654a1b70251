/*
 * Turns clean-up cases into tips carrying localised request texts, and finds the tip again from
 * such a text. Both directions go through one switch from case to text, so a tip's request always
 * leads back to a case with that same text. The standard order serves as the list of offered
 * cases, as the starting order and as the search order.
 */
#include <RuvoModule/Tips/CleanupCaseTips.hpp>

#include <RuvoModule/Resources/RuvoModuleStrings.hpp>

#include <algorithm>
#include <array>

namespace RuvoModule::CleanupCaseTips {

namespace {

// Null means the case has no tip. The switch has no default, so a compiler can warn when a new
// case is not handled.
const std::string* requestOf(CaseID id) {
    namespace Case = RuvoModuleStrings::Home::Case;
    switch (id) {
    case CaseID::aiJunk:
        return &Case::AiJunk::request();
    case CaseID::systemJunk:
        return &Case::SystemJunk::request();
    case CaseID::mailAttachments:
        return &Case::MailAttachments::request();
    case CaseID::trashBins:
        return &Case::TrashBins::request();
    case CaseID::appLeftovers:
        return &Case::AppLeftovers::request();
    case CaseID::apps32Bit:
        return &Case::Apps32bit::request();
    case CaseID::installers:
        return &Case::Installers::request();
    case CaseID::freshDuplicates:
        return &Case::FreshDuplicates::request();
    case CaseID::purgeableSpace:
        return &Case::PurgeableSpace::request();
    case CaseID::largeOldFiles:
        return &Case::LargeOldFiles::request();
    case CaseID::downloads:
        return &Case::Downloads::request();
    case CaseID::uninstaller:
        return nullptr;
    }
    return nullptr;
}

bool contains(const std::vector<CaseID>& cases, CaseID id) {
    return std::find(cases.begin(), cases.end(), id) != cases.end();
}

} // namespace

std::span<const CaseID> standardOrder() {
    // Static storage keeps the returned span valid after the call.
    static constexpr std::array order{CaseID::trashBins,       CaseID::aiJunk,        CaseID::freshDuplicates,
                                      CaseID::systemJunk,      CaseID::largeOldFiles, CaseID::downloads,
                                      CaseID::mailAttachments, CaseID::appLeftovers,  CaseID::apps32Bit,
                                      CaseID::installers,      CaseID::purgeableSpace};
    return order;
}

std::vector<Tip> tips(const std::vector<CaseID>& picked) {
    std::vector<CaseID> once;
    // A case is kept only where no equal one follows: downloads, aiJunk, downloads becomes aiJunk,
    // downloads.
    for (auto at = picked.begin(); at != picked.end(); ++at) {
        if (std::find(std::next(at), picked.end(), *at) == picked.end()) {
            once.push_back(*at);
        }
    }
    std::vector<CaseID> ordered;
    for (const CaseID id : standardOrder()) {
        if (!contains(once, id)) {
            ordered.push_back(id);
        }
    }
    ordered.insert(ordered.end(), once.begin(), once.end());

    // A picked uninstaller gets as far as `ordered`, which takes in all picks, and is dropped here
    // because it has no tip.
    std::vector<Tip> result;
    for (const CaseID id : ordered) {
        if (auto offered = tip(id)) {
            result.push_back(*std::move(offered));
        }
    }
    return result;
}

std::optional<Tip> tip(CaseID forCase) {
    if (const std::string* request = requestOf(forCase)) {
        return Tip{forCase, *request};
    }
    return std::nullopt;
}

std::optional<Tip> tip(std::string_view forRequest) {
    for (const CaseID id : standardOrder()) {
        // The dereference needs no null check as long as the standard order leaves out the
        // uninstaller, the one case without a request.
        if (const std::string* request = requestOf(id); *request == forRequest) {
            return Tip{id, *request};
        }
    }
    return std::nullopt;
}

} // namespace RuvoModule::CleanupCaseTips
