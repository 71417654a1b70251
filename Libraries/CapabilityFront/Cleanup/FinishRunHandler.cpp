/*
 * Turns the run ledger into one report: a short summary, a text with a numbered line per step, and
 * the run as structured JSON. handle reads the run first, then drops the Performance keys, then
 * formats what it read. The ledger must not be null, since handle calls it unchecked; the disk
 * port may be, and then the free-space line is left out.
 */
#include <CapabilityFront/Cleanup/FinishRunHandler.hpp>

#include <CapabilityFront/Cleanup/CleanupHandlerSteps.hpp>

#include <AgentAbilitiesCore/Definitions/CleanUpTool.hpp>
#include <AgentAbilitiesCore/Definitions/FinishRunTool.hpp>
#include <AgentAbilitiesCore/Outputs/CapabilityPayload.hpp>
#include <AgentAbilitiesCore/Outputs/SizeText.hpp>

namespace CapabilityFront {

using namespace AgentAbilitiesCore;
using Platform::Foundation::rawValue;

FinishRunHandler::FinishRunHandler(std::shared_ptr<RunLedger> runLedger, CleanupHostProfile host,
                                   std::shared_ptr<DiskSpacePort> diskSpace)
    : id_(CapabilityID::finishRun), runLedger_(std::move(runLedger)), host_(std::move(host)),
      diskSpace_(std::move(diskSpace)) {}

// Each piece after the dash brings its own leading space, so a missing piece leaves no gap. Entry
// 1 without `module` and `done` reads "1. unknown module —", then the outcome and a period.
std::string FinishRunHandler::stepLine(std::size_t number, const RunLedger::Entry& entry) {
    std::string line = std::to_string(number) + ". ";
    line.append(entry.module ? rawValue(*entry.module) : std::string_view("unknown module")).append(" \u2014");
    if (entry.done) {
        // A count of 1 leaves the kind as it is; 0 or 3 adds an "s".
        line.append(" ").append(rawValue(entry.done->action)).append(" ").append(std::to_string(entry.done->count));
        line.append(" ").append(rawValue(entry.done->kind)).append(entry.done->count == 1 ? "" : "s").append(",");
    }
    line.append(" ").append(rawValue(entry.outcome));
    // Steps recorded with 0 bytes, as moves are, end after the outcome.
    if (entry.freedBytes > 0) {
        line.append(", ").append(SizeText::bytes(entry.freedBytes)).append(" freed");
    }
    return line.append(".");
}

CapabilityResult FinishRunHandler::handle(const CapabilityInvocation&, const CapabilityArguments&,
                                          const Progress&) const {
    ResultSchemaV2::Run run;
    try {
        run = runLedger_->run();
    } catch (...) {
        return CapabilityResult::failure(CapabilityFailure::internalError());
    }
    // Reached only when the run could be read; a failed read returns above and leaves the keys in
    // place.
    runLedger_->dropPerformanceKeys();

    std::optional<std::string> freeSpace;
    // The disk is asked last, once the other tests pass. No answer just leaves the line out and
    // does not fail the call.
    if (host_.response().rulesInSkills && !run.steps.empty() && run.freedBytes > 0 && diskSpace_) {
        if (const auto space = diskSpace_->startupDiskSpace()) {
            freeSpace = CleanUpTool::Texts::freeSpaceLine(*space);
        }
    }
    const auto count = std::to_string(run.steps.size());
    std::string summary = "Nothing ran.";
    std::string text(FinishRunTool::Texts::nothingRan);
    if (!run.steps.empty()) {
        summary = "Freed " + SizeText::bytes(run.freedBytes) + " in " + count + " steps.";
        text = "Run: " + SizeText::bytes(run.freedBytes) + " freed in " + count + " steps that ran.";
        for (std::size_t index = 0; index < run.steps.size(); ++index) {
            text.append("\n").append(stepLine(index + 1, run.steps[index]));
        }
    }
    if (freeSpace) {
        text.append("\n").append(*freeSpace);
    }
    // Built from `run` alone, so the free space stands in the text and not here.
    auto structured = ResultSchemaV2::json(run);
    auto output = makeCleanupToolOutput(run, std::move(summary), std::move(text), std::move(structured));
    // A report without its structured part is not sent; the whole call fails instead.
    if (!output || !output->structured) {
        return CapabilityResult::failure(CapabilityFailure::internalError());
    }
    return CapabilityResult::success(CapabilityPayload(std::move(*output)));
}

} // namespace CapabilityFront
