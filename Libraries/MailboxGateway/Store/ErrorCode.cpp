#include <MailboxGateway/Store/ErrorCode.hpp>

#include <MailboxGateway/Accounts/MailKeychainHelper.hpp>

#include <Platform/SQLite/DatabaseError.hpp>
#include <Platform/SignIn/Keychain/KeychainStoreError.hpp>

#include <system_error>

namespace MailboxGateway {

std::int64_t errorCode(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const KeychainOSStatusError& failure) {
        return failure.code();
    } catch (const Platform::SignIn::KeychainStoreError& failure) {
        if (failure.kind() == Platform::SignIn::KeychainStoreError::Kind::unhandled) {
            return failure.status();
        }
        if (failure.kind() == Platform::SignIn::KeychainStoreError::Kind::passwordNotFound) {
            return KeychainStatus::itemNotFound;
        }
        return static_cast<std::int64_t>(failure.kind());
    } catch (const Platform::SQLite::DatabaseError& failure) {
        return failure.extendedResultCode();
    } catch (const std::system_error& failure) {
        return failure.code().value();
    } catch (...) {
        return 1;
    }
}

} // namespace MailboxGateway
