/*
 * Turns a keychain failure into one readable sentence, chosen by its kind. Some kinds quote the
 * item name and the unhandled kind quotes the numeric status. The other texts are fixed, so a name
 * given with one of those kinds does not show in the sentence.
 */
#include <Platform/SignIn/Keychain/KeychainStoreError.hpp>

namespace Platform::SignIn {

std::string KeychainStoreError::description() const {
    switch (kind_) {
    case Kind::noService:
        return "No keychain service name was given.";
    case Kind::passwordNotFound:
        return "No keychain item named \"" + itemName_ + "\" was found.";
    case Kind::unexpectedPasswordData:
        return "The keychain item \"" + itemName_ + "\" holds unexpected data.";
    case Kind::unhandled:
        return "The keychain failed with status " + std::to_string(status_) + ".";
    case Kind::failedToDeletePassword:
        return "The keychain item could not be deleted.";
    case Kind::failedToDeletePasswordBecauseItemNotFound:
        return "The keychain item \"" + itemName_ + "\" could not be deleted: it does not exist.";
    case Kind::failedToSetPassword:
        return "The keychain item could not be written.";
    case Kind::failedToConvertAuthSessionToData:
        return "The authorization session could not be archived.";
    case Kind::failedToConvertKeychainDataToAuthSession:
        return "The keychain item \"" + itemName_ + "\" holds no readable authorization session.";
    case Kind::failedToConvertAuthSessionToResponseText:
        return "No response text could be built from the authorization session.";
    case Kind::failedToConvertRedirectURL:
        return "The redirect address could not be converted.";
    }
    // Reached only when kind_ holds a value outside the enumerators. A kind added without a case
    // of its own would also end up here.
    return "The keychain store failed.";
}

} // namespace Platform::SignIn
