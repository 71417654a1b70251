#pragma once

#include <RuvoHarness/Tools/ToolProviding.hpp>

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace RuvoHarness {

class MemorySystem;
class WebSearchProvider;

/// The tools of one agent by name, each stored under its name at registration. Every operation takes the registry's
/// lock for its whole change or read, so a registration never interleaves with a lookup; tools are asked for their
/// names, descriptions and schemas outside the lock.
class ToolRegistry final : public ToolProviding {
public:
    using Tools = std::vector<std::shared_ptr<const BaseTool>>;

    /// Registers `tools` in order; the last tool of a name wins.
    explicit ToolRegistry(const Tools& tools = {});

    /// Every built-in tool of the harness: read, write, edit, glob, grep, view image, web fetch (with its own
    /// session and cache folder), web search over `webSearchProvider`, ask the user, tool search, the memory
    /// system's tools when there is one, and the shell, registered in that order.
    [[nodiscard]] static std::shared_ptr<ToolRegistry>
    defaultRegistry(std::shared_ptr<const WebSearchProvider> webSearchProvider,
                    const std::shared_ptr<const MemorySystem>& memorySystem = nullptr);

    /// Stores `tool` under its current name, replacing any tool of that name.
    void registerTool(std::shared_ptr<const BaseTool> tool);
    void registerTools(const Tools& tools);
    /// Removes the tool of exactly that name, if any.
    void unregister(const std::string& name);
    /// Removes every tool whose name begins with `prefix` (all of them for "").
    void unregisterPrefix(const std::string& prefix);

    [[nodiscard]] std::shared_ptr<const BaseTool> get(const std::string& name) override;
    /// Every tool, by name in code-point order.
    [[nodiscard]] Tools list() override;
    /// The schema of each named tool in the order of the names; unknown names are skipped, repeats repeat.
    [[nodiscard]] std::vector<JSONValue> apiSchemas(const std::vector<std::string>& names) override;
    [[nodiscard]] std::size_t toolCount();
    /// The names, sorted, of the tools whose lower-cased name or description holds a lower-cased term; no terms
    /// give nothing.
    [[nodiscard]] std::vector<std::string> search(const std::vector<std::string>& terms) override;

private:
    std::mutex lock_;
    std::map<std::string, std::shared_ptr<const BaseTool>> tools_; // guarded by lock_
};

} // namespace RuvoHarness
