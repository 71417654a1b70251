#pragma once

#include <MailboxGateway/Transport/MailAccountsStoreType.hpp>

#include <exception>
#include <map>
#include <mutex>

namespace MailboxGateway::Testing {

/// An accounts store in memory. `failReadsWith` makes every `authSession` read throw that error; reads are counted.
class InMemoryMailAccountsStore final : public MailAccountsStoreType {
public:
    void save(const Platform::SignIn::AuthSession& session, std::string_view email) override;
    [[nodiscard]] std::optional<Platform::SignIn::AuthSession> authSession(std::string_view email) override;
    void removeAuthSession(std::string_view email) override;
    [[nodiscard]] std::vector<std::string> accountEmails() override;

    void failReadsWith(std::exception_ptr error);
    [[nodiscard]] int reads() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, Platform::SignIn::AuthSession, std::less<>> sessions_; // guarded by mutex_
    std::exception_ptr readError_;                                               // guarded by mutex_
    int reads_ = 0;                                                              // guarded by mutex_
};

} // namespace MailboxGateway::Testing
