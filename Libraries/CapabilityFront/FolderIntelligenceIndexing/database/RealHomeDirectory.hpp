#pragma once

#include <string>

namespace CapabilityFront {

/// The absolute path of the running user's home folder: the password database's entry, which HOME cannot redirect,
/// else the home folder the environment names; empty when there is none.
[[nodiscard]] std::string realHomeDirectoryPath();

} // namespace CapabilityFront
