#pragma once

#include <string_view>

namespace NoticeBoardUI {

/// Whether a notification id can name its package folder, one path component inside the centre's storage
/// directory: not empty, ".", ".." or a name the directory already uses (".staging", "notifications.json", its
/// ".bad" copy and the form of its temporary files, exact case), and holding neither "/" nor a NUL byte (path calls
/// end a path at the NUL, so "..\0x" would name the directory's parent).
[[nodiscard]] bool isUsableModalFolderName(std::string_view id);

} // namespace NoticeBoardUI
