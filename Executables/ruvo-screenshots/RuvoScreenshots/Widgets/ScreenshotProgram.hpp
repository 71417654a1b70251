#pragma once

namespace RuvoScreenshots {

/// The program: `--list` prints the registered names; `--out <folder> [name...]` renders them (all when none is
/// named) in light and dark and prints the files written. Answers the exit status.
int runScreenshotProgram(int argc, char** argv);

} // namespace RuvoScreenshots
