/*
 * Turns raw file and folder paths into the normalised strings and categories that features are
 * keyed on. A path first has its home folder written as "~"; the result is then cut to a short
 * anchor, measured for depth, or reduced to the bundle or parent folder a file belongs to.
 * Classification works on the same "~" form, so its rules need no knowledge of the real home
 * folder. The path helpers are pure functions, and the only kept state is the home path inside the
 * canonicalizer, which the key deriver holds as a member.
 */
#include <CapabilityFront/FolderIntelligenceIndexing/features/FolderAnchor.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/FolderFeatureKeyDeriver.hpp>
#include <CapabilityFront/FolderIntelligenceIndexing/features/FolderKey.hpp>

#include <Platform/Foundation/Unicode.hpp>

#include <algorithm>
#include <vector>

namespace CapabilityFront {

namespace {

using Platform::Foundation::Unicode::lowercased;

/// The non-empty pieces of `path` between "/" characters.
std::vector<std::string_view> components(std::string_view path) {
    // The pieces are views into the caller's text, so that text must outlive them. "/a//b/" gives
    // "a" and "b".
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= path.size()) {
        // A missing "/" yields npos, which min turns into the end of the path, so the last piece
        // takes the same route as the others and the next start ends the loop.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start) {
            pieces.push_back(path.substr(start, slash - start));
        }
        start = slash + 1;
    }
    return pieces;
}

// Needs the exact letter case and the closing "/", so "/Users/USER" alone stays as it is. Both
// public functions of the anchor run it first, since their later tests look for "~/".
std::string withUserPlaceholderAsHome(std::string_view path) {
    constexpr std::string_view placeholder = "/Users/USER/";
    if (path.starts_with(placeholder)) {
        return "~/" + std::string(path.substr(placeholder.size()));
    }
    return std::string(path);
}

// A path of slashes only becomes empty, unlike in the canonicalizer's constructor, which keeps
// one.
std::string_view withoutTrailingSlashes(std::string_view text) {
    while (!text.empty() && text.back() == '/') {
        text.remove_suffix(1);
    }
    return text;
}

bool endsWithBundleSuffix(std::string_view component) {
    const std::string lower = lowercased(component);
    return std::ranges::any_of(FolderKey::bundleSuffixes,
                               [&](std::string_view suffix) { return std::string_view(lower).ends_with(suffix); });
}

} // namespace

// The size test stops at one character, so "/" survives; an empty path stays empty.
HomeDirectoryCanonicalizer::HomeDirectoryCanonicalizer(std::string_view homeDirectoryPath) {
    while (homeDirectoryPath.size() > 1 && homeDirectoryPath.back() == '/') {
        homeDirectoryPath.remove_suffix(1);
    }
    homeDirectoryPath_ = std::string(homeDirectoryPath);
}

std::string HomeDirectoryCanonicalizer::canonicalize(std::string_view path) const {
    const std::string_view home = homeDirectoryPath_;
    // An empty home would be a prefix of every path and turn "/a" into "~/a", so homes this short
    // switch the replacement off.
    if (home.size() < 2 || !path.starts_with(home)) {
        return std::string(path);
    }
    std::string_view rest = path.substr(home.size());
    // With home "/Users/owner", the path "/Users/owner_2/Docs" leaves "_2/Docs" here; the loop
    // moves past "_2" and "/Docs" remains, giving "~/Docs". At least one digit must follow the
    // underscore.
    if (rest.size() >= 2 && rest[0] == '_' && rest[1] >= '0' && rest[1] <= '9') {
        std::size_t end = 1;
        while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9') {
            ++end;
        }
        rest.remove_prefix(end);
    }
    // What is left must be empty or start a new component. "/Users/owner2/x" leaves "2/x", which
    // belongs to a different folder, so the path is returned untouched.
    if (rest.empty() || rest.front() == '/') {
        return "~" + std::string(rest);
    }
    return std::string(path);
}

std::string FolderAnchor::anchorPath(std::string_view rawPath) {
    const std::string path = withUserPlaceholderAsHome(rawPath);
    const std::vector<std::string_view> pieces = components(path);
    std::vector<std::string_view> taken;
    // "~" takes one of the five places, so "~/a/b/c/d/e" is cut to "~/a/b/c/d". The loop starts at
    // 1 because the first piece is the "~" just added.
    if (path.starts_with("~/")) {
        taken.emplace_back("~");
        for (std::size_t i = 1; i < std::min(pieces.size(), maxDepth); ++i) {
            taken.push_back(pieces[i]);
        }
    } else if (pieces.size() > maxDepth) {
        taken.assign(pieces.begin(), pieces.begin() + maxDepth);
    } else {
        taken = pieces;
    }
    std::string result;
    std::size_t first = 0;
    // The prefix already stands for the first piece, so joining starts at the second. "~" alone
    // gives "~/", and an empty list gives "/".
    if (path.starts_with('~')) {
        result = "~/";
        first = 1;
    } else {
        result = "/";
    }
    for (std::size_t i = first; i < taken.size(); ++i) {
        if (i > first) {
            result += '/';
        }
        result += taken[i];
    }
    return result;
}

// Rules run from top to bottom and the first hit returns, so their order is part of the result.
// Some compare the path as written and others its lower-cased copy; moving a test between the two
// changes which spellings it accepts.
AnchorClassification FolderAnchor::classify(std::string_view rawPath) {
    const std::string path = withUserPlaceholderAsHome(rawPath);
    const std::string lower = lowercased(path);
    const std::string_view p = path;
    const std::string_view l = lower;

    if (l.starts_with("/private/var") || l.starts_with("/var/")) {
        return {AnchorCategory::privateVar, LibraryDomain::none, ContainerType::none};
    }
    if (p.starts_with("/System/Library")) {
        return {AnchorCategory::systemLibrary, LibraryDomain::system, ContainerType::none};
    }
    const bool userLibrary = p.starts_with("~/Library/");
    if (userLibrary || p.starts_with("/Library/")) {
        // 10 and 9 are the lengths of "~/Library/" and "/Library/", so only the part below Library
        // is compared, without regard to case. "~/Library/Caches/x" becomes "caches/x" and is
        // classed as caches in the user domain.
        const std::string sub = lowercased(p.substr(userLibrary ? 10 : 9));
        const std::string_view s = sub;
        const LibraryDomain domain = userLibrary ? LibraryDomain::user : LibraryDomain::system;
        // The "/" is required here, so the Containers folder itself falls through to the last
        // return of this block. The prefixes in the table below have no "/" and also match the
        // folder itself.
        if (s.starts_with("containers/")) {
            return {AnchorCategory::containers, domain, ContainerType::appContainer};
        }
        if (s.starts_with("group containers/")) {
            return {AnchorCategory::groupContainers, domain, ContainerType::groupContainer};
        }
        static constexpr std::pair<std::string_view, AnchorCategory> prefixes[] = {
            {"caches", AnchorCategory::caches},
            {"application support", AnchorCategory::applicationSupport},
            {"logs", AnchorCategory::logs},
            {"preferences", AnchorCategory::preferences},
            {"frameworks", AnchorCategory::frameworks},
        };
        for (const auto& [prefix, category] : prefixes) {
            if (s.starts_with(prefix)) {
                return {category, domain, ContainerType::none};
            }
        }
        return {userLibrary ? AnchorCategory::userDir : AnchorCategory::systemLibrary, domain, ContainerType::none};
    }
    if (l.starts_with("/applications/") || l.starts_with("~/applications/")) {
        return {AnchorCategory::application, LibraryDomain::app, ContainerType::none};
    }
    const std::string_view trimmed = withoutTrailingSlashes(l);
    const std::size_t slash = trimmed.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? l : trimmed.substr(slash + 1);
    // Tested before the home rule, so an app bundle in "~/Desktop" counts as an application and
    // not as a user folder. Bundles under Library were already decided above.
    if (last.ends_with(".app")) {
        return {AnchorCategory::application, LibraryDomain::app, ContainerType::none};
    }
    if (p == "~" || p.starts_with("~/")) {
        return {AnchorCategory::userDir, LibraryDomain::user, ContainerType::none};
    }
    if (l.starts_with("/opt/") || l.starts_with("/usr/local/")) {
        return {AnchorCategory::developer, LibraryDomain::none, ContainerType::none};
    }
    // The slashes on both sides demand a whole component with something after it: "/work/src/a"
    // matches, "/work/src" does not. Paths below "~" never get here.
    for (const std::string_view marker : {"/src/", "/.git/", "/project/", "/projects/"}) {
        if (l.find(marker) != std::string_view::npos) {
            return {AnchorCategory::project, LibraryDomain::none, ContainerType::none};
        }
    }
    return {AnchorCategory::unknown, LibraryDomain::none, ContainerType::none};
}

bool FolderKey::hasBundleSuffix(std::string_view path) {
    const std::string_view trimmed = withoutTrailingSlashes(path);
    const std::size_t slash = trimmed.rfind('/');
    return endsWithBundleSuffix(slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1));
}

std::optional<std::string> FolderKey::bundleTruncatedPath(std::string_view path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        // The first hit is the outermost bundle:
        // "/Applications/Foo.app/Contents/Frameworks/Bar.framework/x" gives
        // "/Applications/Foo.app". The cut excludes the "/" after the bundle.
        if (endsWithBundleSuffix(path.substr(start, slash - start))) {
            return std::string(path.substr(0, slash));
        }
        start = slash + 1;
    }
    return std::nullopt;
}

std::optional<std::string> FolderKey::folder(std::string_view filePath,
                                             const HomeDirectoryCanonicalizer& canonicalizer) {
    // Canonicalizing comes first so that bundle keys and parent-folder keys both carry the "~"
    // form.
    const std::string canonical = canonicalizer.canonicalize(filePath);
    if (auto bundle = bundleTruncatedPath(canonical)) {
        return bundle;
    }
    const std::string_view trimmed = withoutTrailingSlashes(canonical);
    const std::size_t slash = trimmed.rfind('/');
    // "~/Documents/a.txt" gives "~/Documents", and "~/a.txt" gives "~", which is turned into no
    // key below.
    const std::string_view folder = slash == std::string_view::npos ? trimmed : trimmed.substr(0, slash);
    if (folder == "~") {
        return std::nullopt;
    }
    return std::string(folder);
}

FolderFeatureKeyDeriver::FolderFeatureKeyDeriver(HomeDirectoryCanonicalizer canonicalizer)
    : canonicalizer_(std::move(canonicalizer)) {}

// Anchor and depth are both taken from the canonical path, so it must be set first. The depth is
// not capped as the anchor is: "~/a/b/c/d/e" has anchor "~/a/b/c/d" and depth 6.
FolderFeatureKeys FolderFeatureKeyDeriver::keys(std::string_view path) const {
    FolderFeatureKeys keys;
    keys.featurePath = canonicalizer_.canonicalize(path);
    keys.anchorPath = FolderAnchor::anchorPath(keys.featurePath);
    keys.featureDepth = static_cast<std::int64_t>(components(keys.featurePath).size());
    return keys;
}

} // namespace CapabilityFront
