/*
 * Maps an error to a short text by rethrowing it and letting the first matching handler choose the
 * wording, with the type name as the fallback.
 */
#include <MailboxGateway/Transport/GmailFailureReason.hpp>

#include <MailboxGateway/Transport/ErrorIdentity.hpp>
#include <MailboxGateway/Transport/GmailAPIClientError.hpp>
#include <MailboxGateway/Transport/GmailRequestFailure.hpp>

#include <Platform/Concurrency/CancellationError.hpp>
#include <Platform/SQLite/DatabaseError.hpp>

namespace MailboxGateway {

std::string gmailFailureReason(const std::exception_ptr& error) {
    // Handled first because rethrowing a null pointer is undefined behaviour.
    if (!error) {
        return dynamicTypeName(error);
    }
    try {
        std::rethrow_exception(error);
    } catch (const GmailRequestFailure& failure) {
        return failure.reasonText();
    } catch (const Platform::SQLite::DatabaseError& databaseError) {
        const std::string& message = databaseError.message();
        return "DatabaseError(" + std::to_string(databaseError.resultCode()) + ": " +
               (message.empty() ? std::string("no message") : message) + ")";
    } catch (const GmailAPIClientError& clientError) {
        // Only the alternative held is looked at, so no data inside it reaches the text; anything
        // but `SessionInvalid` gives the second wording.
        return std::holds_alternative<GmailAPIClientError::SessionInvalid>(clientError.value())
                   ? "sessionInvalid"
                   : "rateLimitRetriesExhausted";
    } catch (const Platform::Concurrency::CancellationError&) {
        return "cancelled";
    } catch (...) {
        return dynamicTypeName(error);
    }
}

} // namespace MailboxGateway
