#pragma once

#include <CleanupLinkCore/Wire/BridgeInvocationResult.hpp>

#include <RSkillContractCore/JSONValue.hpp>

#include <cstddef>
#include <string_view>

namespace SparrowickRSkill {

/// A worker's result may quote the call's arguments back, such as an app name that matched nothing. An argument of
/// more than `maximumLength` characters is quoted as its first `maximumLength` characters and an ellipsis, the same
/// for every argument, so that one huge argument does not flood the model's context with copies of itself.
struct QuotedArguments {
    QuotedArguments() = delete;

    /// Characters (grapheme clusters) kept of a quoted argument: more than a file's name can have, so that no name
    /// is ever cut.
    static constexpr std::size_t maximumLength = 256;
    static constexpr std::string_view ellipsis = "\u2026";
    /// The most long arguments whose quotes are cut, the longest first: each costs a search of the whole answer,
    /// and the bound on a request's size already caps what the others can quote.
    static constexpr std::size_t maximumCutArguments = 64;

    /// Cuts every echo of a long string of `arguments` (their values, at any depth) in `result`: a string of its
    /// document or its text that is the argument, and the argument between double quotes, in the document's
    /// strings as written and in the text also with backslashes before characters (as names are escaped for the
    /// model). A longer value that begins with or holds an argument, such as a path inside a folder it names, is
    /// no echo of it and stays whole.
    static void cut(CleanupLinkCore::BridgeInvocationResult& result, const RSkillContractCore::JSONValue& arguments);
};

} // namespace SparrowickRSkill
