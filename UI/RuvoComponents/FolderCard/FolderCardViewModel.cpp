#include <RuvoComponents/FolderCard/FolderCardViewModel.hpp>

#include <RuvoComponents/Strings/RuvoComponentsAsset.hpp>
#include <RuvoComponents/Strings/RuvoComponentsStrings.hpp>

#include <RuvoUIExtensions/Streams/SetNewValueIfChanged.hpp>

#include <Platform/Foundation/ByteCountFormatter.hpp>
#include <Platform/Foundation/NumberFormatting.hpp>
#include <Platform/Foundation/UserFolders.hpp>

#include <algorithm>
#include <array>

namespace RuvoComponents {

namespace {

namespace Strings = RuvoComponentsStrings::Chat;
using Platform::Foundation::ByteCountFormatter;
using Platform::Foundation::Locale;
using Platform::Foundation::NumberFormatting;
using RuvoUIExtensions::setNewValueIfChanged;

/// `value / divisor` rounded to the nearest integer, halves away from zero, for `value` above 0.
std::int64_t rounded(std::int64_t value, std::int64_t divisor) {
    const auto quotient = value / divisor;
    const auto remainder = value % divisor;
    return remainder >= divisor - remainder ? quotient + 1 : quotient;
}

const std::string* categoryName(std::string_view category) {
    using Entry = std::pair<std::string_view, const std::string& (*)()>;
    static constexpr std::array<Entry, 5> names{{
        {"documents", &Strings::MacCard::Category::documents},
        {"applications", &Strings::MacCard::Category::applications},
        {"desktop", &Strings::MacCard::Category::desktop},
        {"downloads", &Strings::MacCard::Category::downloads},
        {"other", &Strings::MacCard::Category::other},
    }};
    const auto found = std::ranges::find(names, category, &Entry::first);
    return found == names.end() ? nullptr : &found->second();
}

struct KindEntry {
    std::string_view kind;
    const std::string& (*name)();
    const RuvoComponentsImages* icon;
};

const KindEntry* kindEntry(std::string_view kind) {
    namespace Asset = RuvoComponentsAsset;
    static constexpr std::array<KindEntry, 6> kinds{{
        {"dormant_store", &Strings::MacCard::Kind::dormantStore, &Asset::kindDormantStore},
        {"large_store", &Strings::MacCard::Kind::largeStore, &Asset::kindLargeStore},
        {"warm_regular", &Strings::MacCard::Kind::warmRegular, &Asset::kindWarmRegular},
        {"cleanup_churn", &Strings::MacCard::Kind::cleanupChurn, &Asset::kindCleanupChurn},
        {"config_store", &Strings::MacCard::Kind::configStore, &Asset::kindConfigStore},
        {"hot_workspace", &Strings::MacCard::Kind::hotWorkspace, &Asset::kindHotWorkspace},
    }};
    const auto found = std::ranges::find(kinds, kind, &KindEntry::kind);
    return found == kinds.end() ? nullptr : &*found;
}

FolderCardViewModel::Disk makeDisk(const FolderCardViewModel::Card::Mac::Disk& disk, const Locale& locale) {
    using Arc = FolderCardViewModel::Arc;
    std::vector<Arc> arcs;
    if (disk.totalBytes > 0) {
        for (const auto& entry : disk.categories) {
            const auto* name = categoryName(entry.category);
            if (name == nullptr) {
                continue;
            }
            const double share = double(std::max<std::int64_t>(entry.bytes, 0)) / double(disk.totalBytes);
            if (share >= 0.005) {
                arcs.push_back(Arc{entry.category, *name, share});
            }
        }
    }
    std::ranges::stable_sort(arcs, [](const Arc& a, const Arc& b) {
        const bool aOther = a.category == "other";
        const bool bOther = b.category == "other";
        if (aOther != bOther) {
            return bOther;
        }
        if (a.share != b.share) {
            return a.share > b.share;
        }
        return a.category < b.category;
    });
    auto [number, unit] = FolderCardViewModel::ringText(disk.usedBytes, locale);
    return FolderCardViewModel::Disk{Strings::MacCard::used(ByteCountFormatter::fileString(disk.usedBytes),
                                                            ByteCountFormatter::fileString(disk.totalBytes)),
                                     Strings::MacCard::free(ByteCountFormatter::fileString(disk.freeBytes)),
                                     std::move(number), std::move(unit), std::move(arcs)};
}

FolderCardViewModel::Home makeHome(const FolderCardViewModel::Card::Mac::Home& home, const Locale& locale) {
    FolderCardViewModel::Home made;
    if (home.sizeBytes) {
        std::tie(made.ringNumber, made.ringUnit) = FolderCardViewModel::ringText(*home.sizeBytes, locale);
        if (home.diskTotalBytes && *home.diskTotalBytes > 0) {
            const double share =
                std::min(double(std::max<std::int64_t>(*home.sizeBytes, 0)) / double(*home.diskTotalBytes), 1.0);
            made.share = share;
            made.subtitle = Strings::MacCard::Home::share(NumberFormatting::percent(share, locale),
                                                          ByteCountFormatter::fileString(*home.diskTotalBytes));
        }
    }
    if (home.fileCount) {
        made.factsLine = Strings::MacCard::Home::files(NumberFormatting::compactName(*home.fileCount, locale));
    }
    return made;
}

std::optional<FolderCardViewModel::Mac> makeMac(const FolderCardViewModel::Card::Mac& mac, const Locale& locale) {
    FolderCardViewModel::Mac made;
    if (mac.disk) {
        made.disk = makeDisk(*mac.disk, locale);
    }
    if (mac.home) {
        made.home = makeHome(*mac.home, locale);
    }
    if (!made.disk && !made.home) {
        return std::nullopt;
    }
    for (const auto& entry : mac.kinds) {
        if (const auto* known = kindEntry(entry.kind)) {
            made.kinds.push_back(FolderCardViewModel::SpaceKind{
                entry.kind, known->name(), ByteCountFormatter::fileString(entry.sizeBytes), *known->icon});
        }
    }
    return made;
}

} // namespace

const std::string& FolderCardViewModel::Solution::identity() const {
    if (request) {
        return *request;
    }
    return caseID ? *caseID : title;
}

bool FolderCardViewModel::Disk::hasLegendArcs() const {
    return std::ranges::any_of(arcs, [](const Arc& arc) { return arc.category != "other"; });
}

FolderCardViewModel::FolderCardViewModel(ChatUIMessage message) : ChatMessageViewModel(std::move(message)) {
    derive();
}

void FolderCardViewModel::messageDidChange(bool) {
    derive();
}

void FolderCardViewModel::derive() {
    const auto card = message().contents().folderCard();
    if (!card) {
        return;
    }
    const auto locale = Locale::current();
    setNewValueIfChanged(card->kind(), kind_);
    setNewValueIfChanged(card->title(), title_);
    setNewValueIfChanged(card->subtitle(), subtitle_);
    setNewValueIfChanged(card->folder(), folder_);
    setNewValueIfChanged(card->mac() ? makeMac(*card->mac(), locale) : std::nullopt, mac_);
    if (const auto& folder = card->folder()) {
        auto [number, unit] = ringText(folder->sizeBytes, locale);
        setNewValueIfChanged(std::move(number), ringNumber_);
        setNewValueIfChanged(std::move(unit), ringUnit_);
        std::vector<Item> items;
        items.reserve(folder->largestItems.size());
        for (const auto& entry : folder->largestItems) {
            items.push_back(Item{std::int64_t(items.size()), entry.name,
                                 ByteCountFormatter::fileString(entry.sizeBytes), entry.target});
        }
        setNewValueIfChanged(std::move(items), largestItems_);
    }
    std::vector<Solution> solutions;
    solutions.reserve(card->solutions().size());
    for (const auto& solution : card->solutions()) {
        solutions.push_back(
            Solution{solution.caseID, solution.request.value_or(solution.title), solution.request, solution.reason});
    }
    setNewValueIfChanged(std::move(solutions), solutions_);
}

void FolderCardViewModel::setIsScanEnabled(bool isEnabled) {
    setNewValueIfChanged(isEnabled, isScanEnabled_);
}

bool FolderCardViewModel::hasContent() const {
    return folder_.get().has_value() || mac_.get().has_value();
}

void FolderCardViewModel::showLocationInFinder() const {
    std::optional<std::string> location;
    if (const auto folder = folder_.get(); folder && folder->location) {
        location = folder->location;
    } else if (const auto mac = mac_.get(); mac && mac->home) {
        location = "~";
    }
    if (!location || !onShowInFinder) {
        return;
    }
    onShowInFinder(Platform::Foundation::URL::fileURL(expandingHome(*location), true));
}

void FolderCardViewModel::open(const Item& item) const {
    if (const auto location = item.target.fileLocation()) {
        if (onShowInFinder) {
            onShowInFinder(Platform::Foundation::URL::fileURL(expandingHome(*location), false));
        }
        return;
    }
    if (const auto id = item.target.folderID()) {
        if (auto request = describeRequest(*id); request && onDescribeFolder) {
            onDescribeFolder(*request);
        }
    }
}

std::optional<std::string> FolderCardViewModel::describeRequest(std::string_view folderID) {
    constexpr std::string_view prefix = "f_";
    if (!folderID.starts_with(prefix) || folderID.size() == prefix.size()) {
        return std::nullopt;
    }
    const auto digits = folderID.substr(prefix.size());
    if (!std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return "What's in folder " + std::string(folderID) + "?";
}

std::string FolderCardViewModel::shortenedPath(std::string_view path) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const auto slash = path.find('/', start);
        pieces.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    if (pieces.size() < 5) {
        return std::string(path);
    }
    return std::string(pieces[0]) + "/" + std::string(pieces[1]) + "/\u2026/" + std::string(pieces.back());
}

std::pair<std::string, std::string> FolderCardViewModel::ringText(std::int64_t bytes, const Locale& locale) {
    namespace Unit = Strings::FolderCard::Unit;
    const auto text = [&](double value, const std::string& unit, int fractionDigits) {
        return std::pair(NumberFormatting::fixed(value, fractionDigits, locale), unit);
    };
    if (bytes <= 0) {
        return text(0, Unit::kb(), 0);
    }
    if (const auto k = rounded(bytes, 1000); k <= 1) {
        return text(1, Unit::kb(), 0);
    } else if (k < 1000) {
        return text(double(k), Unit::kb(), 0);
    }
    if (const auto m = rounded(bytes, 1'000'000); m < 1000) {
        return text(double(m), Unit::mb(), 0);
    }
    if (const auto tenths = rounded(bytes, 100'000'000); tenths < 1000) {
        return text(double(tenths) / 10, Unit::gb(), 1);
    }
    if (const auto g = rounded(bytes, 1'000'000'000); g < 1000) {
        return text(double(g), Unit::gb(), 0);
    }
    if (const auto tenths = rounded(bytes, 100'000'000'000); tenths < 1000) {
        return text(double(tenths) / 10, Unit::tb(), 1);
    }
    return text(double(rounded(bytes, 1'000'000'000'000)), Unit::tb(), 0);
}

std::string FolderCardViewModel::expandingHome(std::string_view path) {
    if (!path.starts_with('~')) {
        return std::string(path);
    }
    const auto home = Platform::Foundation::UserFolders::homeOfRealUser();
    return home ? home->string() + std::string(path.substr(1)) : std::string(path);
}

} // namespace RuvoComponents
