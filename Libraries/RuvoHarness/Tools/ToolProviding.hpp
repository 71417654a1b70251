#pragma once

#include <RuvoHarness/Model/JSONValue.hpp>
#include <RuvoHarness/Tools/BaseTool.hpp>

#include <memory>
#include <string>
#include <vector>

namespace RuvoHarness {

/// The read side of a tool registry, through which the engine and the tools reach the tools of an agent.
class ToolProviding {
public:
    virtual ~ToolProviding() = default;

    /// The tool registered under `name`; null when there is none.
    [[nodiscard]] virtual std::shared_ptr<const BaseTool> get(const std::string& name) = 0;
    [[nodiscard]] virtual std::vector<std::shared_ptr<const BaseTool>> list() = 0;
    /// The `apiSchema` of each named tool.
    [[nodiscard]] virtual std::vector<JSONValue> apiSchemas(const std::vector<std::string>& names) = 0;
    /// The names of the tools that match the search terms.
    [[nodiscard]] virtual std::vector<std::string> search(const std::vector<std::string>& terms) = 0;
};

} // namespace RuvoHarness
