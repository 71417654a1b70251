#pragma once

#include <sys/types.h>

#include <expected>

namespace Platform::ProcessIdentity {

/// Who holds the other end of a Unix-domain socket: for a socket pair, the process that created the pair.
struct PeerCredentials {
    pid_t pid = 0;
    uid_t user = 0;
    gid_t group = 0;
    friend bool operator==(const PeerCredentials&, const PeerCredentials&) = default;
};

/// `SO_PEERCRED` of `descriptor`; the error is the `errno` (ENOTSOCK for a pipe or a file), or EINVAL when the
/// answer is short.
[[nodiscard]] std::expected<PeerCredentials, int> peerCredentials(int descriptor);

} // namespace Platform::ProcessIdentity
