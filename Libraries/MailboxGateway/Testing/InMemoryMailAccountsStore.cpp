/*
 * Keeps sign-in sessions in a map sorted by email, with one mutex taken by each method;
 * `authSession` is the one read that is counted and can be made to fail.
 */
#include <MailboxGateway/Testing/InMemoryMailAccountsStore.hpp>

#include <string>

namespace MailboxGateway::Testing {

void InMemoryMailAccountsStore::save(const Platform::SignIn::AuthSession& session, std::string_view email) {
    std::lock_guard lock(mutex_);
    // Saving an email that is already present replaces its session.
    sessions_.insert_or_assign(std::string(email), session);
}

std::optional<Platform::SignIn::AuthSession> InMemoryMailAccountsStore::authSession(std::string_view email) {
    std::lock_guard lock(mutex_);
    // Counted before the failure check, so a read that throws is included.
    ++reads_;
    if (readError_) {
        std::rethrow_exception(readError_);
    }
    const auto found = sessions_.find(email);
    if (found == sessions_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void InMemoryMailAccountsStore::removeAuthSession(std::string_view email) {
    std::lock_guard lock(mutex_);
    // An unknown email is ignored, so removing twice is harmless.
    if (const auto found = sessions_.find(email); found != sessions_.end()) {
        sessions_.erase(found);
    }
}

std::vector<std::string> InMemoryMailAccountsStore::accountEmails() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> emails;
    for (const auto& [email, session] : sessions_) {
        emails.push_back(email);
    }
    return emails;
}

void InMemoryMailAccountsStore::failReadsWith(std::exception_ptr error) {
    std::lock_guard lock(mutex_);
    // A null pointer makes reads work again, since `authSession` tests it before throwing.
    readError_ = std::move(error);
}

int InMemoryMailAccountsStore::reads() const {
    std::lock_guard lock(mutex_);
    return reads_;
}

} // namespace MailboxGateway::Testing
