/*
 * Renders a file reference as tagged text, with its path escaped inside the tag.
 */
#include <RuvoHarness/Model/FileReferenceBlock.hpp>

#include <RuvoHarness/Model/HarnessTagEscaping.hpp>

namespace RuvoHarness {

std::string FileReferenceBlock::wireText() const {
    return "<file-attachment>" + escapedForHarnessTag(ref.url().path()) + "</file-attachment>";
}

} // namespace RuvoHarness
