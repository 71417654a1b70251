#pragma once

#include <Platform/Preferences/PreferenceStorageType.hpp>
#include <Platform/Preferences/PreferenceTable.hpp>

#include <filesystem>
#include <string>

namespace Platform::Preferences {

/// Preferences kept in one JSON object file, rewritten whole after each change through a temporary file and a
/// rename, so a crash leaves the old or the new file, never a torn one. A file that cannot be read or is not a
/// JSON object is moved aside to "<file>.bad" and the store starts empty (every key reads its default).
///
/// The file is read once, at construction: two processes over the same file are not coordinated, and the last
/// one to write wins.
class JSONFilePreferenceStorage final : public PreferenceStorageType {
public:
    explicit JSONFilePreferenceStorage(std::filesystem::path file);

    /// "preferences.json" in the application's folder of the user's XDG config folder.
    [[nodiscard]] static std::filesystem::path defaultFile(const std::string& applicationFolder);

    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

    [[nodiscard]] std::optional<Foundation::JSONValue> storedValue(const std::string& name) const override;
    /// Throws `PreferencesError` when the file cannot be written; the value stays set in memory.
    void setStoredValue(const std::string& name, std::optional<Foundation::JSONValue> value) override;
    [[nodiscard]] Publishers::AnyPublisher<std::optional<Foundation::JSONValue>, Publishers::Never>
    storedValuePublisher(const std::string& name) override;

private:
    std::filesystem::path file_;
    detail::PreferenceTable table_;
};

} // namespace Platform::Preferences
