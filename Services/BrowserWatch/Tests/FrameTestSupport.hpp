#pragma once

#include <BrowserWatch/Wire/WebBrowserFrame.hpp>

namespace BrowserWatch::Testing {

/// What a frame carries.
using Payload = WebBrowserFrame::Payload;

} // namespace BrowserWatch::Testing
