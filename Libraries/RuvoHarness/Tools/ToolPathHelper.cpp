/*
 * Turns a path into a normalized absolute file URL. The three entry points differ only in how they
 * treat a tilde; each then hands over to one shared routine that works on the text alone.
 */
#include <RuvoHarness/Tools/ToolPathHelper.hpp>

#include <RuvoFoundationExtensions/PathTilde.hpp>

#include <string>
#include <vector>

namespace RuvoHarness {

namespace {

using Platform::Foundation::URL;

URL standardized(std::string_view path, const URL& cwd) {
    std::string joined;
    if (path.starts_with('/')) {
        joined = std::string(path);
    } else {
        joined = cwd.path();
        if (!joined.ends_with('/')) {
            joined.push_back('/');
        }
        joined.append(path);
    }
    // The steps are views into joined, so joined must not change or go away until result is built.
    std::vector<std::string_view> steps;
    std::string_view rest = joined;
    bool endsAsFolder = false;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view step = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        endsAsFolder = step.empty() || step == "." || step == "..";
        if (step.empty() || step == ".") {
            continue;
        }
        // A ".." at the root has no step to take away and is dropped: from /a/b, ../../../c
        // becomes /c.
        if (step == "..") {
            if (!steps.empty()) {
                steps.pop_back();
            }
            continue;
        }
        steps.push_back(step);
    }
    std::string result;
    for (const auto step : steps) {
        result.push_back('/');
        result.append(step);
    }
    if (result.empty()) {
        result = "/";
    }
    // A path that ends in "." or ".." names a folder, so /a/b/.. gives /a flagged as one; the root
    // is passed without the flag.
    return URL::fileURL(result, endsAsFolder && result != "/");
}

} // namespace

URL ToolPathHelper::resolve(std::string_view path, const URL& cwd) {
    return standardized(RuvoFoundationExtensions::expandingWithTilde(path), cwd);
}

URL ToolPathHelper::resolve(std::string_view path, const URL& cwd, const std::filesystem::path& home) {
    return standardized(RuvoFoundationExtensions::expandingWithTilde(path, home), cwd);
}

URL ToolPathHelper::resolved(const URL& url, const URL& base) {
    return standardized(url.path(), base);
}

} // namespace RuvoHarness
