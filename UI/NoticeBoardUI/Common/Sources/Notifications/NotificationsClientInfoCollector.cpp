#include <NoticeBoardUI/Common/Sources/Notifications/NotificationsClientInfoCollector.hpp>

#include <Platform/Core/Error.hpp>

#include <exception>
#include <string>

namespace NoticeBoardUI {

namespace {

/// An entry whose value could not be read, named by its key.
class ClientInfoReadError final : public Platform::Core::Error {
public:
    ClientInfoReadError(std::string key, std::string cause) : key_(std::move(key)), cause_(std::move(cause)) {}
    [[nodiscard]] std::string description() const override {
        return "client information entry '" + key_ + "' could not be read: " + cause_;
    }

private:
    std::string key_;
    std::string cause_;
};

} // namespace

NotificationsClientInfoCollector::NotificationsClientInfoCollector(PreferenceEntries preferenceEntries)
    : preferenceEntries_(std::move(preferenceEntries)) {}

ClientInfoPayload::Preferences NotificationsClientInfoCollector::collectPreferences() const {
    ClientInfoPayload::Preferences preferences;
    for (const ClientInfoEntry& entry : preferenceEntries_()) {
        JSONValue value;
        try {
            value = entry.readValue();
        } catch (...) {
            throw ClientInfoReadError(entry.key, Platform::Core::describe(std::current_exception()));
        }
        preferences.insert_or_assign(entry.key, std::move(value));
    }
    return preferences;
}

} // namespace NoticeBoardUI
