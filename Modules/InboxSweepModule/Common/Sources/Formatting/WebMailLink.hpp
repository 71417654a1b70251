#pragma once

#include <InboxSweepModuleDomain/Mail/EmailAccount.hpp>

#include <Platform/Foundation/URL.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace InboxSweepModule {

/// The provider's web mail and account-chooser hosts: configuration of the module builder.
struct WebMailHosts {
    std::string webMailHost = "mail.google.com";
    std::string accountChooserHost = "accounts.google.com";

    friend bool operator==(const WebMailHosts&, const WebMailHosts&) = default;
};

/// The address that opens one message in the provider's web mail in the right account, through the account
/// chooser: "https://<chooser>/AccountChooser?Email=<address>&continue=<inner>", the inner address
/// "https://<web mail>/mail/?authuser=<address>#all/<message>" and both values percent-encoded keeping only RFC
/// 3986's unreserved characters. None when the trimmed message identifier or address is empty or holds "&", "/",
/// "?", "%" or any white space.
[[nodiscard]] std::optional<Platform::Foundation::URL> webMailURL(std::string_view messageID,
                                                                  const InboxSweepModuleDomain::EmailAccount& account,
                                                                  const WebMailHosts& hosts = {});

} // namespace InboxSweepModule
