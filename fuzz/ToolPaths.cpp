// Paths the model passes to tools: each resolves to an absolute file URL without "." or ".." steps that reads back
// as the same URL, whatever the working folder.
#include "FuzzCheck.hpp"

#include <Platform/Foundation/URL.hpp>
#include <RuvoHarness/Tools/ToolPathHelper.hpp>

#include <filesystem>
#include <string>

using Platform::Foundation::URL;
using RuvoHarness::ToolPathHelper;

namespace {

bool hasDotSteps(const std::string& path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view step = std::string_view(path).substr(start, end - start);
        if (step == "." || step == "..") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto path = RuvoFuzz::text(data, size);
    // "~name" asks the system for a user's home folder; the fuzzer should not flood it.
    if (path.starts_with('~') && path.size() > 1 && path[1] != '/') {
        return 0;
    }
    for (const URL& cwd : {URL::fileURL("/work/box", true), URL::fileURL("/")}) {
        const URL resolved = ToolPathHelper::resolve(path, cwd, "/home/ada");
        RUVO_FUZZ_CHECK(resolved.isFileURL());
        RUVO_FUZZ_CHECK(URL::parse(resolved.absoluteString()) == resolved);
        const std::string resolvedPath = resolved.path();
        RUVO_FUZZ_CHECK(resolvedPath.starts_with('/'));
        RUVO_FUZZ_CHECK(!hasDotSteps(resolvedPath));
        RUVO_FUZZ_CHECK(ToolPathHelper::resolve(resolvedPath, cwd, "/home/ada").path() == resolvedPath);
    }
    return 0;
}
