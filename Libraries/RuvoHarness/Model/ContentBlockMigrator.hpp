#pragma once

#include <RuvoHarness/Model/ContentBlock.hpp>

#include <Platform/Foundation/Data.hpp>
#include <Platform/Foundation/JSONDecoder.hpp>

#include <string_view>
#include <vector>

namespace RuvoHarness {

/// Reads content blocks stored before the current envelope form: a JSON array of flat objects whose "type" is one of
/// "text", "tool_use", "tool_result", "turn_seal" and "meta", their fields beside it. Elements of any other type, or
/// meta notes of an unknown kind, are read in the current form. A pure function of its input.
namespace ContentBlockMigrator {

/// One block per element, in order. Throws the decoder's first error (not an array of objects, a missing
/// required key, a value of the wrong type); nothing partial is returned.
[[nodiscard]] std::vector<ContentBlock> migrateToV1ContentBlocks(const Platform::Foundation::Data& data,
                                                                 const Platform::Foundation::JSONDecoder& decoder);
[[nodiscard]] std::vector<ContentBlock> migrateToV1ContentBlocks(std::string_view text,
                                                                 const Platform::Foundation::JSONDecoder& decoder);

} // namespace ContentBlockMigrator

} // namespace RuvoHarness
