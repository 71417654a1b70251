#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace Platform::RichText::Testing {

/// Points fontconfig at a configuration of the tests' own, written into `folder`: the machine's configuration with
/// DejaVu Sans, DejaVu Serif and DejaVu Sans Mono (scripts/packages.txt) put first for the generic families, so
/// that the system font, the user's fixed-pitch font and the text widths a test sees are the same whichever faces
/// the machine prefers. Takes effect only before fontconfig's first use in the process; the file must stay while
/// the process runs.
inline void useStandardFontConfiguration(const std::filesystem::path& folder) {
    const auto file = folder / "fonts.conf";
    std::ofstream out(file);
    out << R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <alias binding="strong"><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="strong"><family>serif</family><prefer><family>DejaVu Serif</family></prefer></alias>
  <alias binding="strong"><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
</fontconfig>
)";
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write the tests' font configuration " + file.string());
    }
    ::setenv("FONTCONFIG_FILE", file.c_str(), 1);
}

} // namespace Platform::RichText::Testing
