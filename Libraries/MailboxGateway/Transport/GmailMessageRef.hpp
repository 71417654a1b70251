/*
 * Pairs a message id with its thread id as a value usable as a key in unordered containers;
 * equality and the hash both read both strings, so equal refs hash alike.
 */
#pragma once

#include <Platform/Foundation/HashCombine.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace MailboxGateway {

/// A message and its thread as the listing names them.
struct GmailMessageRef {
    std::string id;
    std::string threadId;
    friend bool operator==(const GmailMessageRef&, const GmailMessageRef&) = default;
};

} // namespace MailboxGateway

template <> struct std::hash<MailboxGateway::GmailMessageRef> {
    std::size_t operator()(const MailboxGateway::GmailMessageRef& ref) const noexcept {
        return Platform::Foundation::hashCombine(std::hash<std::string>{}(ref.id),
                                                 std::hash<std::string>{}(ref.threadId));
    }
};
