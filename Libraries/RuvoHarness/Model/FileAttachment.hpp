#pragma once

#include <Platform/Foundation/URL.hpp>

#include <string>

namespace RuvoHarness {

/// A file the user picked in answer to a question.
struct FileAttachment {
    /// A file URL.
    Platform::Foundation::URL url;
    std::string mimeType;
    /// The file's name as the user saw it.
    std::string originalName;

    friend bool operator==(const FileAttachment&, const FileAttachment&) = default;
};

} // namespace RuvoHarness
