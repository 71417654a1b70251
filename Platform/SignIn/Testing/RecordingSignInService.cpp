/*
 * Answers sign-ins with a preset outcome instead of a browser, and notes the login hints and
 * cancels it receives. A sign-in either finishes inside runSignIn, on the caller's thread, or,
 * while holding is on, leaves its handler for cancel or completePending to take. Handlers run with
 * the mutex released, so they may call back into the service without deadlock.
 */
#include <Platform/SignIn/Testing/RecordingSignInService.hpp>

namespace Platform::SignIn::Testing {

void RecordingSignInService::runSignIn(const PresentingWindow&, const std::optional<std::string>& loginHint,
                                       Handler handler) {
    std::unique_lock lock(mutex_);
    hints_.push_back(loginHint);
    if (holds_) {
        pending_ = std::move(handler);
        return;
    }
    auto session = session_;
    // With a session or an error set, error_ is passed on unchanged, null included; the general
    // error is built only when neither is set.
    auto error = session || error_ ? error_
                                   : std::make_shared<const SignInError>(std::string(oauthGeneralErrorDomain),
                                                                         serverError, "No outcome was set.");
    lock.unlock();
    handler(std::move(session), std::move(error));
}

void RecordingSignInService::cancel() {
    Handler pending;
    {
        std::lock_guard lock(mutex_);
        ++cancels_;
        // Swapping the handler out under the lock lets only one of cancel and completePending get
        // it, so it cannot run twice. The cancel is counted even when nothing is pending.
        pending = std::exchange(pending_, nullptr);
    }
    if (pending) {
        pending(nullptr, SignInError::cancelled());
    }
}

void RecordingSignInService::setOutcome(std::shared_ptr<AuthSession> session,
                                        std::shared_ptr<const SignInError> error) {
    std::lock_guard lock(mutex_);
    session_ = std::move(session);
    error_ = std::move(error);
}

void RecordingSignInService::setHoldsSignIns(bool holds) {
    std::lock_guard lock(mutex_);
    // Turning holding off does not complete a sign-in that is already pending; it affects only
    // later ones.
    holds_ = holds;
}

void RecordingSignInService::completePending() {
    Handler pending;
    std::shared_ptr<AuthSession> session;
    std::shared_ptr<const SignInError> error;
    {
        std::lock_guard lock(mutex_);
        pending = std::exchange(pending_, nullptr);
        // The outcome is read now, so one set after the held sign-in began still applies.
        session = session_;
        error = error_;
    }
    if (pending) {
        pending(std::move(session), std::move(error));
    }
}

std::vector<std::optional<std::string>> RecordingSignInService::loginHints() const {
    std::lock_guard lock(mutex_);
    return hints_;
}

int RecordingSignInService::cancelCount() const {
    std::lock_guard lock(mutex_);
    return cancels_;
}

} // namespace Platform::SignIn::Testing
