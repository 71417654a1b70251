#include <NoticeBoardUI/Common/Sources/DebugConsole/NotificationsDebugViewModel.hpp>

#include <NoticeBoardUI/Common/Sources/Notifications/DXNotificationError.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/DXNotificationStorage.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/NotificationAutoModalCoordinator.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/NotificationContentVerifier.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/NotificationsDebugOverrides.hpp>

#include <Platform/FileKeeper/LinuxFileKeeperService.hpp>
#include <Platform/Foundation/DecodingError.hpp>
#include <Platform/Foundation/JSONReader.hpp>
#include <Platform/Foundation/JSONWriter.hpp>
#include <Platform/Foundation/Unicode.hpp>
#include <Platform/Preferences/CommonSettingsKeys.hpp>
#include <Platform/Publishers/DispatchQueueScheduler.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <set>

namespace NoticeBoardUI {

namespace {

using Platform::Foundation::URL;
using Platform::Preferences::CommonSettingsKeys;
using Platform::Preferences::PreferenceKey;
using Keys = CommonSettingsKeys::Notifications;

constexpr std::string_view noStorageFileText = "// No storage file yet.\n// Trigger Force Refresh to populate it.";

// Gated preferences read as the type's empty value and are not written while the debug gate is shut.
template <typename T> T gatedRead(const PreferenceKey<T>& key) {
    return NotificationsDebugOverrides::isDebugMenuEnabled() ? key.asProperty().value() : T{};
}

template <typename T> void gatedWrite(const PreferenceKey<T>& key, const T& value) {
    if (NotificationsDebugOverrides::isDebugMenuEnabled()) {
        key.asProperty().setValue(value);
    }
}

/// The file's bytes; none when it is missing or cannot be read (a folder included).
std::optional<std::string> readContents(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string contents;
    std::array<char, 16384> buffer{};
    while (true) {
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        contents.append(buffer.data(), static_cast<std::size_t>(count));
    }
    ::close(fd);
    return contents;
}

/// Writes through a temporary file in the target's folder, flushed and renamed over the target, so a failure leaves
/// the old file as it was. Gives the `strerror` text of the failing step.
std::optional<std::string> writeAtomically(const std::string& target, std::string_view bytes) {
    std::string temporary = target + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return std::string(std::strerror(errno));
    }
    const auto fail = [&](int code, bool open) {
        if (open) {
            ::close(fd);
        }
        ::unlink(temporary.c_str());
        return std::optional<std::string>(std::strerror(code));
    };
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(errno, true);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::fsync(fd) != 0) {
        return fail(errno, true);
    }
    if (::close(fd) != 0) {
        return fail(errno, false);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        return fail(errno, false);
    }
    return std::nullopt;
}

/// A JSON document whose top level is an array or an object; throws `DecodingError` otherwise.
Platform::Foundation::JSONValue readJSONDocument(std::string_view bytes) {
    auto value = Platform::Foundation::JSONReader::read(bytes);
    if (!value.arrayValue() && !value.objectValue()) {
        throw Platform::Foundation::DecodingError::dataCorrupted(
            {}, "The top-level value is neither an array nor an object.");
    }
    return value;
}

/// One number in the C locale's notation filling the whole text: decimal or hexadecimal, with an optional exponent,
/// or the words for infinity and not-a-number. Leading white space fails, as does anything after the number.
std::optional<double> parseNumber(const std::string& text) {
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    if (text.empty() || std::strchr(" \t\n\v\f\r", text.front()) != nullptr || cLocale == locale_t(nullptr)) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double value = ::strtod_l(text.c_str(), &end, cLocale);
    if (end != text.c_str() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parseFiniteNumber(const std::string& text) {
    const auto value = parseNumber(text);
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

/// The shortest decimal text that reads back as `value`, always with a fractional digit: "10.0", "0.2".
std::string plainDecimalText(double value) {
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    std::string text(buffer.data(), result.ptr);
    if (std::isfinite(value) && text.find('.') == std::string::npos) {
        text += ".0";
    }
    return text;
}

std::vector<std::string> sortedList(const std::optional<std::set<std::string>>& identifiers) {
    // A std::set already iterates in ascending byte order.
    return identifiers ? std::vector<std::string>(identifiers->begin(), identifiers->end())
                       : std::vector<std::string>();
}

} // namespace

std::shared_ptr<NotificationsDebugViewModel>
NotificationsDebugViewModel::make(NotificationsDebugConsoleContext context,
                                  std::shared_ptr<DebugFolderPicking> folderPicker,
                                  std::shared_ptr<Platform::Links::Workspace> workspace) {
    auto model = std::make_shared<NotificationsDebugViewModel>(Token{}, std::move(context), std::move(folderPicker),
                                                               std::move(workspace));
    model->observeNotifications();
    model->reloadStorageFile();
    return model;
}

NotificationsDebugViewModel::NotificationsDebugViewModel(Token, NotificationsDebugConsoleContext context,
                                                         std::shared_ptr<DebugFolderPicking> folderPicker,
                                                         std::shared_ptr<Platform::Links::Workspace> workspace)
    : storageFileURL_(std::move(context.storageFileURL)), notificationsCore_(std::move(context.notificationsCore)),
      debugSupport_(std::move(context.debugSupport)), appTargetingVerdict_(std::move(context.appTargetingVerdict)),
      showExpiredChanged_(std::move(context.showExpiredChanged)), folderPicker_(std::move(folderPicker)),
      workspace_(std::move(workspace)) {
    appInstallOverrides_.set(gatedRead(Keys::appInstallOverrides));
    if (const auto path = Keys::modalDebugOverrideFolderPath.asProperty().value()) {
        modalOverrideFolderURL_.set(URL::fileURL(*path));
    }
    modalOverrideEnabled_.set(Keys::modalDebugOverrideEnabled.asProperty().value());
    readinessTimeoutText_.set(plainDecimalText(Keys::autoModalReadinessTimeout.asProperty().value()));
    isRemoteFetchPaused_.set(gatedRead(Keys::remoteFetchPaused));
    isModalWebInspectorEnabled_.set(gatedRead(Keys::modalWebInspectorEnabled));
}

void NotificationsDebugViewModel::setStatusMessage(std::optional<std::string> message) {
    assign(statusMessage_, std::move(message));
}

void NotificationsDebugViewModel::setShowExpiredNotifications(bool shown) {
    assign(showExpiredNotifications_, shown);
    if (showExpiredChanged_) {
        showExpiredChanged_(shown);
    }
}

void NotificationsDebugViewModel::setJsonText(std::string text) {
    assign(jsonText_, std::move(text));
}

void NotificationsDebugViewModel::setReadinessTimeoutText(std::string text) {
    assign(readinessTimeoutText_, std::move(text));
}

void NotificationsDebugViewModel::setOverrideBundleIDText(std::string text) {
    assign(overrideBundleIDText_, std::move(text));
}

void NotificationsDebugViewModel::observeNotifications() {
    const auto core = notificationsCore_.lock();
    if (!core) {
        return;
    }
    const std::weak_ptr<NotificationsDebugViewModel> weak = weak_from_this();
    core->notificationsPublisher()
        .receive(Platform::Publishers::DispatchQueueScheduler::main())
        .sink([weak](const std::vector<Notification>& notifications) {
            if (const auto self = weak.lock()) {
                self->handleNotifications(notifications);
            }
        })
        .store(cancellables_);
}

void NotificationsDebugViewModel::handleNotifications(const std::vector<Notification>& notifications) {
    std::vector<Notification> live;
    std::vector<Notification> expired;
    std::copy_if(notifications.begin(), notifications.end(), std::back_inserter(live),
                 [](const Notification& notification) { return !notification.isExpired(); });
    std::copy_if(notifications.begin(), notifications.end(), std::back_inserter(expired),
                 [](const Notification& notification) { return notification.isExpired(); });
    assign(liveNotifications_, std::move(live));
    assign(expiredNotifications_, std::move(expired));

    std::vector<const Notification*> autoModal;
    for (const Notification& notification : notifications) {
        if (notification.autoModal) {
            autoModal.push_back(&notification);
        }
    }
    std::stable_sort(autoModal.begin(), autoModal.end(),
                     [](const Notification* a, const Notification* b) { return a->timestamp > b->timestamp; });
    const auto support = debugSupport_.lock();
    std::vector<AutoModalRowState> rows;
    std::optional<std::string> candidate;
    if (support) {
        rows.reserve(autoModal.size());
        for (const Notification* notification : autoModal) {
            rows.push_back(AutoModalRowState{notification->id, support->autoModalEligibility(*notification)});
        }
        candidate = support->autoModalCandidateID();
    }
    assign(autoModalRows_, std::move(rows));
    assign(autoModalCandidateID_, std::move(candidate));
    reloadStorageFile();
}

void NotificationsDebugViewModel::reloadStorageFile() {
    assign(jsonSaveError_, std::optional<std::string>());
    const auto contents = readContents(storageFileURL_.path());
    if (!contents || contents->empty()) {
        assign(jsonText_, std::string(noStorageFileText));
        assign(appTargetingRows_, std::vector<AppTargetingRowState>());
        return;
    }
    rebuildAppTargetingRows(*contents);
    if (auto pretty = prettyPrintedJSON(*contents)) {
        assign(jsonText_, std::move(*pretty));
        return;
    }
    assign(jsonText_, Platform::Foundation::isValidUTF8(*contents) ? *contents : std::string("<binary data>"));
    assign(jsonSaveError_,
           std::optional<std::string>("File exists but could not be pretty-printed — it may be corrupt."));
}

std::optional<std::string> NotificationsDebugViewModel::prettyPrintedJSON(std::string_view bytes) {
    try {
        Platform::Foundation::JSONEncodingOptions options;
        options.prettyPrinted = true;
        return Platform::Foundation::JSONWriter::write(readJSONDocument(bytes), options);
    } catch (const Platform::Core::Error&) {
        return std::nullopt;
    }
}

void NotificationsDebugViewModel::rebuildAppTargetingRows(std::string_view bytes) {
    std::vector<StorageRecord> records;
    try {
        records = DXNotificationStorage::decodeRecords(bytes);
    } catch (const DXNotificationError&) {
        records.clear();
    }
    std::vector<const DXNotification*> targeted;
    for (const StorageRecord& record : records) {
        if (!record.notification.appTargeting.isUnrestricted()) {
            targeted.push_back(&record.notification);
        }
    }
    std::stable_sort(targeted.begin(), targeted.end(),
                     [](const DXNotification* a, const DXNotification* b) { return a->id < b->id; });
    std::vector<AppTargetingRowState> rows;
    rows.reserve(targeted.size());
    for (const DXNotification* notification : targeted) {
        const NotificationAppTargeting& targeting = notification->appTargeting;
        const NotificationAppRules* rules = targeting.rules();
        rows.push_back(AppTargetingRowState{
            .id = notification->id,
            .included = rules ? sortedList(rules->included) : std::vector<std::string>(),
            .excluded = rules ? sortedList(rules->excluded) : std::vector<std::string>(),
            .verdict = appTargetingVerdict_ ? appTargetingVerdict_(targeting)
                                            : NotificationAppEligibility::Verdict::eligible(),
        });
    }
    assign(appTargetingRows_, std::move(rows));
}

void NotificationsDebugViewModel::saveStorageFile() {
    assign(jsonSaveError_, std::optional<std::string>());
    const std::string bytes = jsonText_.get();
    if (!Platform::Foundation::isValidUTF8(bytes)) {
        assign(jsonSaveError_, std::optional<std::string>("Could not encode the text as UTF-8."));
        return;
    }
    try {
        (void)readJSONDocument(bytes);
    } catch (const Platform::Core::Error& error) {
        assign(jsonSaveError_, std::optional<std::string>("Invalid JSON: " + error.description()));
        return;
    }
    if (const auto failure = writeAtomically(storageFileURL_.path(), bytes)) {
        assign(jsonSaveError_, std::optional<std::string>("Write failed: " + *failure));
        return;
    }
    assign(statusMessage_, std::optional<std::string>("Saved ✓  (" + storageFileURL_.lastPathComponent() + ")"));
}

void NotificationsDebugViewModel::clearStorage() {
    assign(jsonSaveError_, std::optional<std::string>());
    if (const auto failure = writeAtomically(storageFileURL_.path(), "[]")) {
        assign(statusMessage_, std::optional<std::string>("Clear failed: " + *failure));
        return;
    }
    reloadStorageFile();
    assign(statusMessage_, std::optional<std::string>("Storage cleared."));
}

void NotificationsDebugViewModel::setRemoteFetchPaused(bool paused) {
    gatedWrite(Keys::remoteFetchPaused, paused);
    assign(isRemoteFetchPaused_, gatedRead(Keys::remoteFetchPaused));
    assign(statusMessage_, std::optional<std::string>(paused ? "Remote fetching paused — staged notifications now "
                                                               "survive a relaunch."
                                                             : "Remote fetching resumed."));
}

void NotificationsDebugViewModel::chooseModalOverrideFolder() {
    if (!folderPicker_) {
        return;
    }
    const auto folder = folderPicker_->chooseFolder("Choose");
    if (!folder) {
        return;
    }
    assign(modalOverrideFolderURL_, std::optional<URL>(*folder));
    Keys::modalDebugOverrideFolderPath.asProperty().setValue(folder->path());
    assign(statusMessage_,
           std::optional<std::string>("Modal override folder set to " + folder->lastPathComponent() + "."));
}

void NotificationsDebugViewModel::validateModalOverrideFolder() {
    const auto folder = modalOverrideFolderURL_.get();
    if (!folder) {
        assign(statusMessage_, std::optional<std::string>("Pick a folder first."));
        return;
    }
    const NotificationContentVerifier verifier(std::make_shared<Platform::FileKeeper::LinuxFileKeeperService>());
    const auto result = verifier.verify(*folder);
    if (!result) {
        assign(statusMessage_, std::optional<std::string>("Invalid modal package: " + result.error().textualForm()));
        return;
    }
    assign(statusMessage_,
           std::optional<std::string>("Valid modal package ✓ · video format: " + result->videoFormat.rawValue()));
}

void NotificationsDebugViewModel::revealModalOverrideFolder() {
    const auto folder = modalOverrideFolderURL_.get();
    if (folder && workspace_) {
        workspace_->activateFileViewerSelectingURLs({*folder});
    }
}

void NotificationsDebugViewModel::setModalOverrideEnabled(bool enabled) {
    assign(modalOverrideEnabled_, enabled);
    Keys::modalDebugOverrideEnabled.asProperty().setValue(enabled);
    assign(statusMessage_,
           std::optional<std::string>(enabled ? "Modal override enabled." : "Modal override disabled."));
}

void NotificationsDebugViewModel::setModalWebInspectorEnabled(bool enabled) {
    gatedWrite(Keys::modalWebInspectorEnabled, enabled);
    assign(isModalWebInspectorEnabled_, gatedRead(Keys::modalWebInspectorEnabled));
    assign(statusMessage_,
           std::optional<std::string>(enabled ? "Modals opened from now on can be inspected from their Inspect menu "
                                                "entry."
                                              : "Modal web inspection disabled."));
}

void NotificationsDebugViewModel::presentAutoModalNow() {
    const auto candidate = autoModalCandidateID_.get();
    if (!candidate) {
        assign(statusMessage_,
               std::optional<std::string>("No candidate — nothing would auto-present. Check the list below."));
        return;
    }
    const auto support = debugSupport_.lock();
    if (!support) {
        assign(statusMessage_, std::optional<std::string>("The notification centre is gone — nothing was presented."));
        return;
    }
    if (support->hasAutoModalAttemptRun()) {
        assign(statusMessage_, std::optional<std::string>(
                                   "This launch's attempt was already made — press Reset State to arm it again."));
        return;
    }
    support->presentAutoModalIgnoringGate();
    const auto typed = parseFiniteNumber(readinessTimeoutText_.get());
    const double wait =
        NotificationAutoModalCoordinator::readinessWindow(typed.value_or(std::numeric_limits<double>::quiet_NaN()));
    assign(statusMessage_, std::optional<std::string>("Attempting '" + *candidate + "' — waiting up to " +
                                                      plainDecimalText(wait) + "s for its content."));
}

void NotificationsDebugViewModel::resetAutoModalAttempt() {
    assign(jsonSaveError_, std::optional<std::string>());
    if (const auto support = debugSupport_.lock()) {
        support->resetAutoModalState();
    }
    assign(statusMessage_, std::optional<std::string>("Auto-modal state cleared — the attempt is armed again."));
}

void NotificationsDebugViewModel::applyReadinessTimeout() {
    if (const auto value = parseFiniteNumber(readinessTimeoutText_.get())) {
        Keys::autoModalReadinessTimeout.asProperty().setValue(*value);
        assign(statusMessage_, std::optional<std::string>("Readiness window set to " + plainDecimalText(*value) +
                                                          "s (clamped to 1…60 when used)."));
        return;
    }
    assign(statusMessage_, std::optional<std::string>("Not a number — keeping the previous window."));
    assign(readinessTimeoutText_, plainDecimalText(Keys::autoModalReadinessTimeout.asProperty().value()));
}

void NotificationsDebugViewModel::addAppInstallOverride(bool installed) {
    const std::string identifier(
        Platform::Foundation::Unicode::trimmingWhitespaceAndNewlines(overrideBundleIDText_.get()));
    if (identifier.empty()) {
        return;
    }
    AppInstallOverrides overrides = appInstallOverrides_.get();
    overrides[identifier] = installed;
    storeAppInstallOverrides(overrides);
    assign(overrideBundleIDText_, std::string());
    assign(statusMessage_, std::optional<std::string>("'" + identifier + "' now counts as " +
                                                      (installed ? "installed" : "missing") + "."));
}

void NotificationsDebugViewModel::removeAppInstallOverride(const std::string& bundleIdentifier) {
    AppInstallOverrides overrides = appInstallOverrides_.get();
    overrides.erase(bundleIdentifier);
    storeAppInstallOverrides(overrides);
    assign(statusMessage_, std::optional<std::string>("'" + bundleIdentifier + "' is checked on disk again."));
}

void NotificationsDebugViewModel::storeAppInstallOverrides(const AppInstallOverrides& overrides) {
    gatedWrite(Keys::appInstallOverrides, overrides);
    assign(appInstallOverrides_, gatedRead(Keys::appInstallOverrides));
    if (const auto core = notificationsCore_.lock()) {
        core->refresh(NotificationsRefreshMode::local);
    }
    // The refresh is queued on the centre's queue, so this reload runs first; the centre's publication reloads again.
    reloadStorageFile();
}

} // namespace NoticeBoardUI
