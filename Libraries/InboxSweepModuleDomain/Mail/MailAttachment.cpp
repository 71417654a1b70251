/*
 * Sorts an attachment into one file kind by looking up its lower-cased MIME type, and after that
 * its file name's extension, in fixed tables. The first MIME match ends the search, so the
 * extension is read only when the MIME type is absent or matches nothing. If both fail, the kind
 * stays `other`. The tables are function-local statics, built on first use and shared by later
 * calls.
 */
#include <InboxSweepModuleDomain/Mail/MailAttachment.hpp>

#include <InboxSweepModuleDomain/Mail/MailText.hpp>

#include <unordered_set>

namespace InboxSweepModuleDomain {

namespace {

using Names = std::unordered_set<std::string_view>;

// The set holds views of string literals, which live as long as the program, so no entry can
// dangle. Entries must be lower case, because lookups use lower-cased text.
const Names& archiveMIMETypes() {
    static const Names names{
        "application/zip",
        "application/x-zip-compressed",
        "application/x-rar-compressed",
        "application/vnd.rar",
        "application/x-7z-compressed",
        "application/x-tar",
        "application/gzip",
        "application/x-gzip",
        "application/x-bzip2",
        "application/x-xz",
        "application/x-apple-diskimage",
    };
    return names;
}

// PDF is not listed because the constructor gives it a kind of its own before it looks here. Text
// types are matched there by prefix.
const Names& documentMIMETypes() {
    static const Names names{
        "application/msword",
        "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
        "application/vnd.ms-excel",
        "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
        "application/vnd.ms-powerpoint",
        "application/vnd.openxmlformats-officedocument.presentationml.presentation",
        "application/vnd.apple.pages",
        "application/vnd.apple.numbers",
        "application/vnd.apple.keynote",
        "application/rtf",
        "application/vnd.oasis.opendocument.text",
        "application/vnd.oasis.opendocument.spreadsheet",
        "application/vnd.oasis.opendocument.presentation",
    };
    return names;
}

const Names& imageExtensions() {
    static const Names names{"png", "jpg", "jpeg", "gif", "heic", "heif", "webp", "tiff", "tif", "bmp", "svg"};
    return names;
}

const Names& videoExtensions() {
    static const Names names{"mp4", "mov", "m4v", "avi", "mkv", "webm"};
    return names;
}

const Names& audioExtensions() {
    static const Names names{"mp3", "m4a", "aac", "wav", "flac", "ogg", "aiff"};
    return names;
}

const Names& archiveExtensions() {
    static const Names names{"zip", "rar", "7z", "tar", "gz", "tgz", "bz2", "xz", "dmg"};
    return names;
}

// Plain-text extensions such as "csv" matter only when the MIME type did not already match
// "text/".
const Names& documentExtensions() {
    static const Names names{"doc", "docx", "xls", "xlsx", "ppt", "pptx", "pages", "numbers",
                             "key", "txt",  "rtf", "csv",  "md",  "odt",  "ods",   "odp"};
    return names;
}

/// The path extension of a file name: after the last dot of the last path component; none for a component whose
/// only dot leads it or that ends with a dot.
std::string_view pathExtension(std::string_view fileName) {
    // Trailing slashes go first, otherwise "a/b.txt/" would leave an empty last component instead
    // of "b.txt". A lone "/" is kept here and becomes empty in the next step.
    while (fileName.size() > 1 && fileName.back() == '/') {
        fileName.remove_suffix(1);
    }
    if (const auto slash = fileName.rfind('/'); slash != std::string_view::npos) {
        fileName.remove_prefix(slash + 1);
    }
    const auto dot = fileName.rfind('.');
    // Rejects "README", ".profile" and "notes."; for "a.tar.gz" the last dot is at 5, so the
    // result is "gz". The result is a view into the caller's text and must not outlive it.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == fileName.size()) {
        return {};
    }
    return fileName.substr(dot + 1);
}

} // namespace

MailAttachmentFileType::MailAttachmentFileType(const std::optional<std::string>& mimeType,
                                               const std::optional<std::string>& fileName)
    : value_(other) {
    // An absent MIME type becomes an empty string, which matches no test below and so falls
    // through to the extension.
    const std::string mime = mimeType ? lowercasedAddress(*mimeType) : std::string();
    if (mime == "application/pdf") {
        value_ = pdf;
        return;
    }
    if (mime.starts_with("image/")) {
        value_ = image;
        return;
    }
    if (mime.starts_with("video/")) {
        value_ = video;
        return;
    }
    if (mime.starts_with("audio/")) {
        value_ = audio;
        return;
    }
    if (archiveMIMETypes().contains(mime)) {
        value_ = archive;
        return;
    }
    // A "text/csv" attachment named "x.pdf" ends here as `document`, because the MIME type wins
    // over the name.
    if (documentMIMETypes().contains(mime) || mime.starts_with("text/")) {
        value_ = document;
        return;
    }
    // For example, "application/octet-stream" with "Scan.PDF" reaches this line, gives "pdf" and
    // becomes `pdf`.
    const std::string extension = fileName ? lowercasedAddress(pathExtension(*fileName)) : std::string();
    if (extension.empty()) {
        // Leaves the `other` set in the initializer list.
        return;
    }
    if (extension == "pdf") {
        value_ = pdf;
    } else if (imageExtensions().contains(extension)) {
        value_ = image;
    } else if (videoExtensions().contains(extension)) {
        value_ = video;
    } else if (audioExtensions().contains(extension)) {
        value_ = audio;
    } else if (archiveExtensions().contains(extension)) {
        value_ = archive;
    } else if (documentExtensions().contains(extension)) {
        value_ = document;
    }
}

const std::array<MailAttachmentFileType, 7>& MailAttachmentFileType::allCases() {
    // The length is written out here and in the header, so a new case needs both changed as well
    // as an entry in this list.
    static constexpr std::array<MailAttachmentFileType, 7> cases{document, pdf, image, video, audio, archive, other};
    return cases;
}

const std::array<AttachmentSizeClass, 4>& AttachmentSizeClass::allCases() {
    static constexpr std::array<AttachmentSizeClass, 4> cases{large, average, small, withoutAttachments};
    return cases;
}

} // namespace InboxSweepModuleDomain
