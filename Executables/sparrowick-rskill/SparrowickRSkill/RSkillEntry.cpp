/*
 * Tries the command lines in a fixed order: a rule file to print, then the server loop, then the
 * manifest template, and last an error row. A bundle that yields a configuration goes to the
 * server loop with whatever arguments are left, so the branches after it serve a bundle without
 * one.
 */
#include <SparrowickRSkill/RSkillEntry.hpp>

#include <SparrowickRSkill/HeadlessComposition.hpp>
#include <SparrowickRSkill/RSkillManifestFile.hpp>
#include <SparrowickRSkill/RSkillSkillFile.hpp>
#include <SparrowickRSkill/ValidationFixtureHandling.hpp>

#include <Platform/SkillServer/RSkillServer.hpp>

#include <unistd.h>

#include <cerrno>
#include <optional>

namespace SparrowickRSkill {

using Platform::SkillServer::RSkillServer;

namespace {

constexpr const char* program = "sparrowick-rskill";

// `write` may take only part of the bytes, so the loop drops what was taken and offers the rest; a
// call interrupted by a signal is repeated.
void writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace

int RSkillEntry::run(const std::vector<std::string>& arguments, const Platform::Foundation::Bundle& bundle) {
    if (arguments.size() == 3 && arguments[0] == "skill" && arguments[1] == "render") {
        if (const auto file = RSkillSkillFile::render(arguments[2])) {
            writeAll(STDOUT_FILENO, *file);
            return 0;
        }
        writeAll(STDERR_FILENO, std::string(program) + ": no rule file named " + arguments[2] + "\n");
        return 1;
    }

    // The failure is kept as text rather than printed at once, because `manifest template` can
    // still succeed without a configuration.
    std::optional<RSkillServer::Configuration> configuration;
    std::string configurationError;
    try {
        configuration = RSkillServer::Configuration::bundled(bundle, std::nullopt, &HeadlessComposition::errorOutcome);
    } catch (...) {
        configurationError = Platform::Core::describe(std::current_exception());
    }
    if (configuration) {
        // The lambda may hold `bundle` by reference because `run` stays on the stack for as long
        // as the loop runs.
        RSkillServer::main(
            *configuration,
            [&bundle](std::optional<Platform::SkillServer::ValidationMode> mode)
                -> std::shared_ptr<const Platform::SkillServer::RSkillToolHandling> {
                // Whichever mode is given, the fixtures answer; the live handler is composed only
                // when there is none.
                if (mode) {
                    return std::make_shared<ValidationFixtureHandling>();
                }
                return HeadlessComposition::makeHandler(bundle);
            },
            {}, &RSkillManifestFile::renderTemplate, program, arguments);
    }

    if (arguments.size() == 2 && arguments[0] == "manifest" && arguments[1] == "template") {
        try {
            const std::string rendered = RSkillManifestFile::renderTemplate() + "\n";
            writeAll(STDOUT_FILENO, rendered);
            return 0;
        } catch (...) {
            // The configuration error is the one reported.
        }
    }
    writeAll(STDERR_FILENO, std::string(program) + ": " + configurationError + "\n");
    return 1;
}

} // namespace SparrowickRSkill
