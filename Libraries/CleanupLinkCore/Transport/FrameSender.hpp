#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

namespace CleanupLinkCore {

/// The process that sent a frame, as the kernel named it in the credentials of every read of the frame; none when
/// a read came without credentials or its reads name different processes.
using FrameSender = std::optional<pid_t>;

/// The bytes of one received payload and who sent them; called one payload at a time.
using SentPayloadHandler = std::function<void(std::string payload, FrameSender sender)>;

} // namespace CleanupLinkCore
