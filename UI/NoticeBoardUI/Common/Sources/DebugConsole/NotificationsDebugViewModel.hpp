#pragma once

#include <NoticeBoardUI/Common/Sources/DebugConsole/AppTargetingRowState.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/AutoModalRowState.hpp>
#include <NoticeBoardUI/Common/Sources/DebugConsole/DebugFolderPicking.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/Notification.hpp>
#include <NoticeBoardUI/Common/Sources/Notifications/NotificationsDebugConsole.hpp>

#include <Platform/Foundation/URL.hpp>
#include <Platform/Links/Workspace.hpp>
#include <Platform/Publishers/CancellableSet.hpp>
#include <Platform/Publishers/ObservableObjectPublisher.hpp>
#include <Platform/Publishers/Published.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace NoticeBoardUI {

/// The state and actions of the notification debug console: a mirror of the centre's published list, the centre's
/// storage file as editable JSON, and the debug preferences the centre consults (remote fetch pause, modal override
/// folder, modal web inspection, auto-modal readiness window, app-install overrides). Every action reports in
/// `statusMessage`; nothing is logged.
///
/// `objectWillChange` is sent before every assignment of a published field, equal values included. Main thread
/// only. The shared preference storage must be configured before the model is made.
///
/// The pause, web-inspection and app-install-override preferences sit behind the debug gate
/// (`NotificationsDebugOverrides::isDebugMenuEnabled`): read as false or empty and not written while it is shut.
/// The modal override switch and folder and the readiness window are read and written regardless.
class NotificationsDebugViewModel : public std::enable_shared_from_this<NotificationsDebugViewModel> {
    struct Token {};

public:
    using AppTargetingVerdict = std::function<NotificationAppEligibility::Verdict(const NotificationAppTargeting&)>;
    using AppInstallOverrides = std::map<std::string, bool>;

    /// Reads the preferences, subscribes to the centre's list (delivered on the main queue, the model held weakly)
    /// and loads the storage file. The centre is held weakly, since it holds the console; once it is gone the
    /// actions that call it do nothing.
    [[nodiscard]] static std::shared_ptr<NotificationsDebugViewModel>
    make(NotificationsDebugConsoleContext context, std::shared_ptr<DebugFolderPicking> folderPicker,
         std::shared_ptr<Platform::Links::Workspace> workspace);

    NotificationsDebugViewModel(Token, NotificationsDebugConsoleContext context,
                                std::shared_ptr<DebugFolderPicking> folderPicker,
                                std::shared_ptr<Platform::Links::Workspace> workspace);
    NotificationsDebugViewModel(const NotificationsDebugViewModel&) = delete;
    NotificationsDebugViewModel& operator=(const NotificationsDebugViewModel&) = delete;

    [[nodiscard]] const Platform::Publishers::ObservableObjectPublisher& objectWillChange() const {
        return objectWillChange_;
    }

    /// The last publication's notifications that have not expired, in the order published.
    [[nodiscard]] const Platform::Publishers::Published<std::vector<Notification>>& liveNotifications() const {
        return liveNotifications_;
    }
    [[nodiscard]] const Platform::Publishers::Published<std::vector<Notification>>& expiredNotifications() const {
        return expiredNotifications_;
    }
    /// The storage file as shown and edited.
    [[nodiscard]] const Platform::Publishers::Published<std::string>& jsonText() const { return jsonText_; }
    /// The storage tab's error line.
    [[nodiscard]] const Platform::Publishers::Published<std::optional<std::string>>& jsonSaveError() const {
        return jsonSaveError_;
    }
    [[nodiscard]] const Platform::Publishers::Published<std::optional<std::string>>& statusMessage() const {
        return statusMessage_;
    }
    /// Read by the centre at each refresh; the model itself never reads it.
    [[nodiscard]] const Platform::Publishers::Published<bool>& showExpiredNotifications() const {
        return showExpiredNotifications_;
    }
    [[nodiscard]] const Platform::Publishers::Published<bool>& isRemoteFetchPaused() const {
        return isRemoteFetchPaused_;
    }
    [[nodiscard]] const Platform::Publishers::Published<std::optional<Platform::Foundation::URL>>&
    modalOverrideFolderURL() const {
        return modalOverrideFolderURL_;
    }
    [[nodiscard]] const Platform::Publishers::Published<bool>& modalOverrideEnabled() const {
        return modalOverrideEnabled_;
    }
    [[nodiscard]] const Platform::Publishers::Published<bool>& isModalWebInspectorEnabled() const {
        return isModalWebInspectorEnabled_;
    }
    /// One row per auto-modal notification, newest first.
    [[nodiscard]] const Platform::Publishers::Published<std::vector<AutoModalRowState>>& autoModalRows() const {
        return autoModalRows_;
    }
    [[nodiscard]] const Platform::Publishers::Published<std::optional<std::string>>& autoModalCandidateID() const {
        return autoModalCandidateID_;
    }
    /// The readiness window field, in seconds.
    [[nodiscard]] const Platform::Publishers::Published<std::string>& readinessTimeoutText() const {
        return readinessTimeoutText_;
    }
    /// One row per stored notification with app-targeting rules, by id.
    [[nodiscard]] const Platform::Publishers::Published<std::vector<AppTargetingRowState>>& appTargetingRows() const {
        return appTargetingRows_;
    }
    /// Bundle identifier to whether it counts as installed.
    [[nodiscard]] const Platform::Publishers::Published<AppInstallOverrides>& appInstallOverrides() const {
        return appInstallOverrides_;
    }
    [[nodiscard]] const Platform::Publishers::Published<std::string>& overrideBundleIDText() const {
        return overrideBundleIDText_;
    }

    [[nodiscard]] const Platform::Foundation::URL& storageFileURL() const { return storageFileURL_; }
    [[nodiscard]] std::shared_ptr<NotificationsCore> notificationsCore() const { return notificationsCore_.lock(); }
    [[nodiscard]] const AppTargetingVerdict& appTargetingVerdict() const { return appTargetingVerdict_; }
    /// The file viewer the storage and modal tabs reveal files in.
    [[nodiscard]] const std::shared_ptr<Platform::Links::Workspace>& workspace() const { return workspace_; }

    // The fields the views write themselves.
    void setStatusMessage(std::optional<std::string> message);
    /// Also tells the centre, which reads the switch from its own queue.
    void setShowExpiredNotifications(bool shown);
    void setJsonText(std::string text);
    void setReadinessTimeoutText(std::string text);
    void setOverrideBundleIDText(std::string text);

    void setRemoteFetchPaused(bool paused);
    /// Replaces `jsonText` with the file's contents and rebuilds `appTargetingRows`.
    void reloadStorageFile();
    /// Writes `jsonText` as typed over the storage file once it reads as JSON; reloads nothing.
    void saveStorageFile();
    /// Writes an empty array over the storage file and reloads.
    void clearStorage();
    void chooseModalOverrideFolder();
    /// Verifies the chosen folder as a modal package, on the calling thread.
    void validateModalOverrideFolder();
    /// Shows the chosen folder selected in the file viewer; no status.
    void revealModalOverrideFolder();
    void setModalOverrideEnabled(bool enabled);
    void setModalWebInspectorEnabled(bool enabled);
    /// Runs the centre's auto-modal attempt past its presentation gate; says so when the centre is gone.
    void presentAutoModalNow();
    void resetAutoModalAttempt();
    /// Stores `readinessTimeoutText` as typed, unclamped, when it is one finite number.
    void applyReadinessTimeout();
    /// Adds an override for `overrideBundleIDText`, trimmed; a blank field does nothing.
    void addAppInstallOverride(bool installed);
    void removeAppInstallOverride(const std::string& bundleIdentifier);

    /// Pretty text of a JSON document whose top level is an array or an object, members in document order.
    [[nodiscard]] static std::optional<std::string> prettyPrintedJSON(std::string_view bytes);

private:
    void observeNotifications();
    void handleNotifications(const std::vector<Notification>& notifications);
    void rebuildAppTargetingRows(std::string_view bytes);
    void storeAppInstallOverrides(const AppInstallOverrides& overrides);

    template <typename T> void assign(Platform::Publishers::Published<T>& field, T value) {
        objectWillChange_.send();
        field.set(value);
    }

    Platform::Publishers::ObservableObjectPublisher objectWillChange_;

    Platform::Publishers::Published<std::vector<Notification>> liveNotifications_{std::vector<Notification>()};
    Platform::Publishers::Published<std::vector<Notification>> expiredNotifications_{std::vector<Notification>()};
    Platform::Publishers::Published<std::string> jsonText_{std::string()};
    Platform::Publishers::Published<std::optional<std::string>> jsonSaveError_{std::nullopt};
    Platform::Publishers::Published<std::optional<std::string>> statusMessage_{std::nullopt};
    Platform::Publishers::Published<bool> showExpiredNotifications_{false};
    Platform::Publishers::Published<bool> isRemoteFetchPaused_{false};
    Platform::Publishers::Published<std::optional<Platform::Foundation::URL>> modalOverrideFolderURL_{std::nullopt};
    Platform::Publishers::Published<bool> modalOverrideEnabled_{false};
    Platform::Publishers::Published<bool> isModalWebInspectorEnabled_{false};
    Platform::Publishers::Published<std::vector<AutoModalRowState>> autoModalRows_{std::vector<AutoModalRowState>()};
    Platform::Publishers::Published<std::optional<std::string>> autoModalCandidateID_{std::nullopt};
    Platform::Publishers::Published<std::string> readinessTimeoutText_{std::string()};
    Platform::Publishers::Published<std::vector<AppTargetingRowState>> appTargetingRows_{
        std::vector<AppTargetingRowState>()};
    Platform::Publishers::Published<AppInstallOverrides> appInstallOverrides_{AppInstallOverrides()};
    Platform::Publishers::Published<std::string> overrideBundleIDText_{std::string()};

    const Platform::Foundation::URL storageFileURL_;
    const std::weak_ptr<NotificationsCore> notificationsCore_;
    const std::weak_ptr<NotificationsCoreDebugSupport> debugSupport_;
    const AppTargetingVerdict appTargetingVerdict_;
    const std::function<void(bool)> showExpiredChanged_;
    const std::shared_ptr<DebugFolderPicking> folderPicker_;
    const std::shared_ptr<Platform::Links::Workspace> workspace_;
    Platform::Publishers::CancellableSet cancellables_;
};

} // namespace NoticeBoardUI
