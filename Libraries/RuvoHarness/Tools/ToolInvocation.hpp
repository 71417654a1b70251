#pragma once

#include <RuvoHarness/Model/JSONValue.hpp>
#include <RuvoHarness/Tools/BaseTool.hpp>

#include <memory>

namespace RuvoHarness {

/// A tool call as the permission gate judges it: the tool found for it and the arguments the model sent.
struct ToolInvocation {
    std::shared_ptr<const BaseTool> tool;
    JSONValue::Object arguments;
};

} // namespace RuvoHarness
