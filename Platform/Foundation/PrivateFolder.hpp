#pragma once

#include <filesystem>

namespace Platform::Foundation {

/// Makes `folder` and the folders on the way to it that are missing, each at 0700 whatever the umask: a user's data
/// and its base folders are theirs alone (a shared group and umask 002 would make them 0775, which lets that group
/// swap what lies in them). Folders that exist are left as they are. Throws `std::filesystem::filesystem_error`
/// when one cannot be made, as `std::filesystem::create_directories` does.
void makePrivateFolders(const std::filesystem::path& folder);

/// Makes `file` an empty file at 0600 when nothing is at its name, and sets a regular file of the user's own that
/// others may read or write back to 0600, so that what is written in it (and a journal that takes its mode) is the
/// user's alone. A link at its name is not followed. Best effort: a file that cannot be made or changed is left to
/// whoever opens it next to fail on.
void makePrivateFile(const std::filesystem::path& file);

} // namespace Platform::Foundation
