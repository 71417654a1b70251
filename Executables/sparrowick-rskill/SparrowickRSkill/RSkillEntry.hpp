#pragma once

#include <Platform/Foundation/Bundle.hpp>

#include <string>
#include <vector>

namespace SparrowickRSkill {

/// The program's command line: `skill render <name>` first, then the server loop when the skill bundle
/// configures it, else `manifest template` alone; anything else prints why the bundle cannot serve.
struct RSkillEntry {
    RSkillEntry() = delete;

    /// The exit status of a maintenance command or an error row; the server loop never returns.
    [[nodiscard]] static int run(const std::vector<std::string>& arguments, const Platform::Foundation::Bundle& bundle);
};

} // namespace SparrowickRSkill
