#pragma once

#include <Platform/HTTP/URLError.hpp>

#include <curl/curl.h>

namespace Platform::HTTP::detail {

/// The URL-loading error kind of a failed transfer.
[[nodiscard]] URLError::Code urlErrorCode(CURLcode result);

} // namespace Platform::HTTP::detail
