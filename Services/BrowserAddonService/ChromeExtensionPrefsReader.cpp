#include <BrowserAddonService/ChromeExtensionPrefsReader.hpp>

#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONValue.hpp>

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace BrowserAddonService {

using Platform::Foundation::JSONObject;
using Platform::Foundation::JSONReader;
using Platform::Foundation::JSONValue;
using Platform::Foundation::URL;

namespace {

constexpr std::array<std::string_view, 2> preferenceFileNames{"Preferences", "Secure Preferences"};

/// Profile folders that never hold the user's extensions.
const std::set<std::string, std::less<>>& skippedProfiles() {
    static const std::set<std::string, std::less<>> names{"System Profile", "Guest Profile"};
    return names;
}

/// The file's JSON when it loads, parses and is an object at the top.
std::optional<JSONValue> loadObject(const Platform::FileKeeper::FileKeeperServiceType& files, const URL& url) {
    const auto data = files.dataAt(url);
    if (!data) {
        return std::nullopt;
    }
    try {
        JSONValue value = JSONReader::read(data->string());
        if (value.objectValue()) {
            return value;
        }
    } catch (...) {
    }
    return std::nullopt;
}

/// The object at `key` of `object`, if `object` is one and the member is too.
const JSONObject* member(const JSONObject* object, std::string_view key) {
    if (!object) {
        return nullptr;
    }
    const JSONValue* value = object->find(key);
    return value ? value->objectValue() : nullptr;
}

const JSONObject* settingsEntry(const JSONValue& preferences, std::string_view extensionID) {
    return member(member(member(preferences.objectValue(), "extensions"), "settings"), extensionID);
}

bool isDisabled(const JSONObject& entry) {
    if (const JSONValue* state = entry.find("state");
        state && state->kind() == JSONValue::Kind::integer && state->intValue() == 0) {
        return true;
    }
    if (const JSONValue* reasons = entry.find("disable_reasons")) {
        if (const auto* array = reasons->arrayValue()) {
            return !array->empty();
        }
        if (reasons->kind() == JSONValue::Kind::integer) {
            return reasons->intValue() != 0;
        }
    }
    return false;
}

bool pins(const JSONValue& preferences, std::string_view extensionID) {
    const JSONObject* extensions = member(preferences.objectValue(), "extensions");
    const JSONValue* pinned = extensions ? extensions->find("pinned_extensions") : nullptr;
    const auto* array = pinned ? pinned->arrayValue() : nullptr;
    return array && std::any_of(array->begin(), array->end(), [&](const JSONValue& value) {
               const auto* text = value.stringValue();
               return text && *text == extensionID;
           });
}

} // namespace

ChromeExtensionPrefsReader::ChromeExtensionPrefsReader(
    URL chromeSupportDirectory, std::string extensionID,
    std::shared_ptr<const Platform::FileKeeper::FileKeeperServiceType> fileManager)
    : chromeSupportDirectory_(std::move(chromeSupportDirectory)), extensionID_(std::move(extensionID)),
      fileManager_(std::move(fileManager)) {}

ChromeExtensionPrefsReading ChromeExtensionPrefsReader::read() const {
    const std::string folder = chromeSupportDirectory_.path();
    const auto entries = fileManager_->contentsOfDirectoryAtPath(folder);
    if (!entries) {
        return fileManager_->fileExistsAtPath(folder) ? ChromeExtensionPrefsReading::unreadable()
                                                      : ChromeExtensionPrefsReading::notFound();
    }
    std::vector<URL> profiles;
    for (const std::string& name : *entries) {
        if (!skippedProfiles().contains(name)) {
            profiles.push_back(chromeSupportDirectory_.appendingPathComponent(name, true));
        }
    }

    std::vector<bool> enabledPins;
    bool sawDisabled = false;
    bool sawUnreadable = false;
    bool parsedAny = false;
    for (const URL& profile : profiles) {
        std::vector<JSONValue> parsed;
        for (const std::string_view fileName : preferenceFileNames) {
            const URL file = profile.appendingPathComponent(fileName);
            if (auto preferences = loadObject(*fileManager_, file)) {
                parsed.push_back(std::move(*preferences));
                parsedAny = true;
            } else if (fileManager_->fileExistsAtPath(file.path())) {
                sawUnreadable = true;
            }
        }
        // The two files are read together: an entry or a pin in either counts.
        std::vector<const JSONObject*> settings;
        for (const JSONValue& preferences : parsed) {
            if (const JSONObject* entry = settingsEntry(preferences, extensionID_)) {
                settings.push_back(entry);
            }
        }
        const bool installed = std::any_of(settings.begin(), settings.end(), [](const JSONObject* entry) {
            return entry->contains("location") || entry->contains("path");
        });
        if (!installed) {
            continue;
        }
        if (std::any_of(settings.begin(), settings.end(), [](const JSONObject* entry) { return isDisabled(*entry); })) {
            sawDisabled = true;
            continue;
        }
        enabledPins.push_back(std::any_of(parsed.begin(), parsed.end(), [&](const JSONValue& preferences) {
            return pins(preferences, extensionID_);
        }));
    }

    if (!enabledPins.empty()) {
        return ChromeExtensionPrefsReading::installed(
            std::any_of(enabledPins.begin(), enabledPins.end(), [](bool pinned) { return pinned; }));
    }
    if (sawDisabled) {
        return ChromeExtensionPrefsReading::disabled();
    }
    if (sawUnreadable) {
        return ChromeExtensionPrefsReading::unreadable();
    }
    if (parsedAny) {
        return ChromeExtensionPrefsReading::notFound();
    }
    // A preference file that appeared after its profile was read.
    const bool holdsPreferences = std::any_of(profiles.begin(), profiles.end(), [&](const URL& profile) {
        return std::any_of(preferenceFileNames.begin(), preferenceFileNames.end(), [&](std::string_view fileName) {
            return fileManager_->fileExistsAtPath(profile.appendingPathComponent(fileName).path());
        });
    });
    return holdsPreferences ? ChromeExtensionPrefsReading::unreadable() : ChromeExtensionPrefsReading::notFound();
}

} // namespace BrowserAddonService
