#include <SparrowickRSkill/WorkerQuestionPrompt.hpp>

#include <SparrowickRSkill/ListPhrase.hpp>

namespace SparrowickRSkill {

WorkerQuestionPrompt::WorkerQuestionPrompt(const CleanupLinkCore::BridgeQuestion& question) {
    const auto& quit = std::get<CleanupLinkCore::BridgeQuestion::QuitApps>(question.value());
    const auto names = appList(quit.apps);
    title = "Quit " + names + "?";
    message = "Some applications should be quit. Please quit the following applications to clean all of their "
              "related items: " +
              names + ".";
    confirmLabel = "Quit " + names;
    declineLabel = "Cancel";
}

std::string WorkerQuestionPrompt::appList(std::span<const std::string> names) {
    return listPhrase(names);
}

} // namespace SparrowickRSkill
