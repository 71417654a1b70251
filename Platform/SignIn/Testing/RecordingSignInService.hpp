#pragma once

#include <Platform/SignIn/SignInServiceType.hpp>

#include <mutex>
#include <vector>

namespace Platform::SignIn::Testing {

/// Records each sign-in and cancel; a sign-in completes at once with the outcome set (an error of the general
/// domain by default), and a cancel while `holdsSignIns` keeps one pending completes it as cancelled.
class RecordingSignInService final : public SignInServiceType {
public:
    void runSignIn(const PresentingWindow& window, const std::optional<std::string>& loginHint,
                   Handler handler) override;
    void cancel() override;

    void setOutcome(std::shared_ptr<AuthSession> session, std::shared_ptr<const SignInError> error);
    /// Keeps sign-ins pending until `cancel` or `completePending`.
    void setHoldsSignIns(bool holds);
    /// Completes a pending sign-in with the outcome set.
    void completePending();

    [[nodiscard]] std::vector<std::optional<std::string>> loginHints() const;
    [[nodiscard]] int cancelCount() const;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<AuthSession> session_;          // guarded by mutex_
    std::shared_ptr<const SignInError> error_;      // guarded by mutex_
    bool holds_ = false;                            // guarded by mutex_
    Handler pending_;                               // guarded by mutex_
    std::vector<std::optional<std::string>> hints_; // guarded by mutex_
    int cancels_ = 0;                               // guarded by mutex_
};

} // namespace Platform::SignIn::Testing
