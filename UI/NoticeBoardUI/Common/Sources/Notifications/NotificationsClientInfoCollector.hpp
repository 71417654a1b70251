#pragma once

#include <NoticeBoardUI/Common/Sources/Notifications/ClientInfoEntry.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/NotificationsClientInfoCollectorType.hpp>

#include <functional>
#include <vector>

namespace NoticeBoardUI {

/// Reads the host's entries anew for every collection; nothing is kept between collections.
class NotificationsClientInfoCollector final : public NotificationsClientInfoCollectorType {
public:
    using PreferenceEntries = std::function<std::vector<ClientInfoEntry>()>;

    explicit NotificationsClientInfoCollector(PreferenceEntries preferenceEntries);

    /// Asks for the entries once and reads each once, in order; a later entry with the same key replaces the
    /// earlier value. An entry that throws ends the collection with an error naming its key.
    [[nodiscard]] ClientInfoPayload::Preferences collectPreferences() const override;

private:
    PreferenceEntries preferenceEntries_;
};

} // namespace NoticeBoardUI
