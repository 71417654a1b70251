#pragma once

#include <map>
#include <string>

namespace SparrowickRSkill {

/// The skill manifest as a template: built for a stand-in host at 9.9.9, with the concrete values replaced by the
/// placeholder names the packaging step fills in. The team identifier stays as it is.
struct RSkillManifestFile {
    RSkillManifestFile() = delete;

    static constexpr const char* templateHost = "com.example.rskill-template-host";

    /// Concrete value → placeholder name.
    [[nodiscard]] static std::map<std::string, std::string, std::less<>> placeholders();

    /// The template's bytes. Throws the identity's, the manifest's or the renderer's error.
    [[nodiscard]] static std::string renderTemplate();
};

} // namespace SparrowickRSkill
