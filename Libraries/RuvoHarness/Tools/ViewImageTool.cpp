/*
 * Resolves the requested path against the working directory and answers with a reference to a PNG
 * on disk. A file lying directly in the session's attachment folder is referenced in place;
 * anything else is converted and downscaled, written to that folder under a random name and
 * referenced there. A missing or undecodable image gives a non-recoverable outcome, while trouble
 * with the cache folder or file gives a recoverable one.
 */
#include <RuvoHarness/Tools/ViewImageTool.hpp>

#include <RuvoHarness/Engine/Paths.hpp>
#include <RuvoHarness/Tools/ImageResizer.hpp>
#include <RuvoHarness/Tools/InternalToolName.hpp>
#include <RuvoHarness/Tools/ToolArguments.hpp>
#include <RuvoHarness/Tools/ToolExecutionContext.hpp>
#include <RuvoHarness/Tools/ToolPathHelper.hpp>
#include <RuvoHarness/Tools/ToolSchemaParts.hpp>

#include <Platform/Foundation/UUID.hpp>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace RuvoHarness {

namespace fs = std::filesystem;

namespace {

/// The path without "." and ".." steps and without a trailing separator.
fs::path standardized(const fs::path& path) {
    // The normalisation works on the text alone: symbolic links are not followed and the path need
    // not exist.
    fs::path normal = path.lexically_normal();
    // A trailing separator survives normalisation as an empty file name, so "/a/b/" becomes "/a/b"
    // through its parent. The root "/" has no relative part and stays as it is.
    if (normal.has_relative_path() && !normal.has_filename()) {
        normal = normal.parent_path();
    }
    return normal;
}

// The block holds a file URL and not the bytes, so the file must stay in place for as long as the
// outcome is used.
ToolOutcome imageOutcome(const fs::path& file, PixelDimensions dimensions) {
    return ToolOutcome::success(
        {ToolResult::image(BinaryReferenceBlock{"image/png", FileURLRef{Platform::Foundation::URL::fileURL(file)},
                                                ImageMetadata{dimensions}})},
        std::nullopt);
}

} // namespace

std::string ViewImageTool::name() const {
    return std::string(InternalToolName::viewImage);
}

std::string ViewImageTool::description() const {
    return "View an image file so its contents become visible to you as vision input on your next step. Use this "
           "whenever the user refers to an image \xE2\x80\x94 a screenshot, photo, diagram, or attached picture "
           "\xE2\x80\x94 or when you need to see what an image actually contains. Reading an image as text does not "
           "work; call this instead.\n\nPass the path to an image file (PNG, JPEG, GIF, or WEBP). Large images are "
           "downscaled automatically; you will see the image on the following turn. If an image you viewed earlier "
           "was dropped from the conversation to save space, you can bring it back by calling this again with the "
           "same path.";
}

JSONValue ViewImageTool::inputSchema() const {
    using ToolSchemaParts::property;
    return JSONValue::Object{
        {"type", "object"},
        {"required", JSONValue::Array{"path"}},
        {"properties",
         JSONValue::Object{
             {"path", property("string", "Absolute or relative path to an image file (PNG, JPEG, GIF, or WEBP).")},
         }},
    };
}

ToolOutcome ViewImageTool::execute(const JSONValue::Object& arguments, const ToolExecutionContext& context) const {
    const std::string path = requireString(arguments, "path");
    const Platform::Foundation::URL resolved = ToolPathHelper::resolve(path, context.cwd());
    const fs::path file = resolved.filePath();
    std::error_code error;
    // With the error code overload a path that can't be examined gives false instead of an
    // exception, and so is also reported as not found.
    if (!fs::exists(file, error)) {
        return ToolOutcome::failure(ToolResultFailure::Kind::notFound, "Image not found: " + file.string(), false,
                                    std::nullopt);
    }

    const fs::path folder = Paths::attachmentsCacheDir(context.sessionID()).filePath();
    // Only direct children of the folder match. Reusing them keeps a repeated view of a cached
    // copy from adding another file. When the size can't be read, control falls through to the
    // conversion below.
    if (standardized(file.parent_path()) == standardized(folder)) {
        if (const auto dimensions = ImageResizer::pixelDimensions(resolved)) {
            return imageOutcome(file, *dimensions);
        }
    }

    ImageResizer::DownscaledImage image;
    try {
        image = ImageResizer::downscaledPNG(resolved, maxPixelSize);
    } catch (const ImageResizer::Failure& failure) {
        return ToolOutcome::failure(ToolResultFailure::Kind::validationFailure,
                                    "Can't view " + file.filename().string() + " as an image: " + failure.description(),
                                    false, std::nullopt);
    }

    const auto cacheFailure = [](const std::string& description) {
        return ToolSchemaParts::recoverableFailure(ToolResultFailure::Kind::internalError,
                                                   "Failed to cache image: " + description);
    };
    // The call returns false for a folder that already exists, so the error code is tested and not
    // the result.
    fs::create_directories(folder, error);
    if (error) {
        return cacheFailure(error.message());
    }
    // A fresh name for each copy means that viewing the same source twice makes two files and
    // never overwrites one that an earlier outcome refers to.
    const fs::path cached = folder / (Platform::Foundation::UUID::random().uuidString() + ".png");
    std::ofstream out(cached, std::ios::binary | std::ios::trunc);
    // The flush is part of the check because a full disk may show only when buffered bytes go out;
    // left to the destructor, that failure would be lost.
    if (!out || !out.write(image.png.data(), static_cast<std::streamsize>(image.png.size())) || !out.flush()) {
        return cacheFailure(std::strerror(errno));
    }
    return imageOutcome(cached, image.dimensions);
}

} // namespace RuvoHarness
