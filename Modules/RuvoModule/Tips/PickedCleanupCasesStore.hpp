#pragma once

#include <AgentAbilitiesCore/Catalog/CleanupCase.hpp>
#include <Platform/Preferences/PreferenceStorageType.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace RuvoModule {

/// The clean-up cases the user chose from the tips, most recent first, each once.
class PickedCleanupCasesStore {
public:
    using CaseID = AgentAbilitiesCore::CleanupCase::ID;

    virtual ~PickedCleanupCasesStore() = default;

    [[nodiscard]] virtual std::vector<CaseID> pickedCases() const = 0;
    /// Puts `pickedCase` in front, removing it from where it was.
    virtual void recordPick(CaseID pickedCase) = 0;
};

/// The picks in the application's preferences: under `key`, an array of the cases' raw values. A missing key or a
/// value that is not an array of texts reads as no picks; texts that name no case are skipped.
class UserDefaultsPickedCleanupCasesStore final : public PickedCleanupCasesStore {
public:
    static constexpr std::string_view standardKey = "RuvoChatPickedCleanupCases";

    explicit UserDefaultsPickedCleanupCasesStore(std::shared_ptr<Platform::Preferences::PreferenceStorageType> defaults,
                                                 std::string key = std::string(standardKey))
        : defaults_(std::move(defaults)), key_(std::move(key)) {}

    [[nodiscard]] std::vector<CaseID> pickedCases() const override;
    /// Writes the whole list back. A list the preferences file cannot take stays in memory for this launch: a
    /// tip's pick is never worth a failure the user sees.
    void recordPick(CaseID pickedCase) override;

    [[nodiscard]] const std::shared_ptr<Platform::Preferences::PreferenceStorageType>& defaults() const {
        return defaults_;
    }
    [[nodiscard]] const std::string& key() const { return key_; }

private:
    const std::shared_ptr<Platform::Preferences::PreferenceStorageType> defaults_;
    const std::string key_;
};

} // namespace RuvoModule
