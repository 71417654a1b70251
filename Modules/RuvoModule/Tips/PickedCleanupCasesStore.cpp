/*
 * Keeps the picks as raw texts in preferences and converts them to cases on every read. Nothing is
 * cached here: recording a pick reads the list, changes it and writes it back whole.
 */
#include <RuvoModule/Tips/PickedCleanupCasesStore.hpp>

#include <Platform/Preferences/PreferenceProperty.hpp>
#include <Platform/Preferences/PreferencesError.hpp>

#include <algorithm>

namespace RuvoModule {

namespace {

using Property = Platform::Preferences::PreferenceProperty<std::vector<std::string>>;

// The empty list is the default value handed to the property.
Property property(const std::shared_ptr<Platform::Preferences::PreferenceStorageType>& defaults,
                  const std::string& key) {
    return Property(defaults, Platform::Preferences::PreferenceKey<std::vector<std::string>>{key, {}});
}

} // namespace

std::vector<PickedCleanupCasesStore::CaseID> UserDefaultsPickedCleanupCasesStore::pickedCases() const {
    std::vector<CaseID> cases;
    for (const auto& stored : property(defaults_, key_).value()) {
        if (const auto id = Platform::Foundation::fromRawValue<CaseID>(stored)) {
            cases.push_back(*id);
        }
    }
    return cases;
}

void UserDefaultsPickedCleanupCasesStore::recordPick(CaseID pickedCase) {
    auto cases = pickedCases();
    // Erasing before inserting keeps the case from appearing twice: downloads, aiJunk with aiJunk
    // picked becomes aiJunk, downloads.
    std::erase(cases, pickedCase);
    cases.insert(cases.begin(), pickedCase);
    // Stored texts that name no case were skipped by the read, so this write drops them for good.
    std::vector<std::string> stored;
    for (const CaseID id : cases) {
        stored.emplace_back(Platform::Foundation::rawValue(id));
    }
    try {
        property(defaults_, key_).setValue(stored);
    } catch (const Platform::Preferences::PreferencesError&) {
        // The storage keeps the value in memory; the file catches up with the next write that succeeds.
    }
}

} // namespace RuvoModule
