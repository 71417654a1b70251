#pragma once

#include <RuvoComponents/Cards/ConfirmationCardViewModel.hpp>

#include "../../Tests/TranscriptFixtures.hpp"

#include <RuvoDesignKit/Windows/Widgets/WindowFormWidgets.hpp>

#include <Platform/Views/Widgets/Testing/OffscreenApplication.hpp>

#include <QVBoxLayout>
#include <QWidget>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// The card specs name only the fields a case varies; the rest keep their member defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace RuvoComponents::Testing {

using Card = RuvoDomain::ConfirmationCard;

inline Card::Row cardRow(std::string id, std::string title, std::string size = "1 MB",
                         std::optional<Card::Row::Action> action = std::nullopt,
                         Card::Mark mark = Card::Mark::selected) {
    return {std::move(id), 0,      std::move(title), mark, std::move(size), true, std::nullopt, std::nullopt,
            std::nullopt,  action, std::nullopt};
}

/// A confirmation card as the widget tests vary it; everything else as a fresh pending cleanup card.
struct CardSpec {
    Card::Kind kind = Card::Kind::cleanup;
    Card::State state = Card::State::pending();
    std::string list;
    std::vector<Card::Row> rows;
    bool canConfirm = true;
    std::optional<double> progress;
    std::optional<Card::Presentation> presentation;
    bool canReview = true;
    std::vector<std::string> stopped;
    std::int64_t revision = 0;

    [[nodiscard]] Card card() const {
        return Card(RuvoDomain::Phantom<Card, UUID>(uuid(cardText)), "2 GB", list, state, rows, {}, canConfirm,
                    progress, presentation, revision, kind, canReview, "details", stopped, {});
    }
    [[nodiscard]] std::shared_ptr<ConfirmationCardViewModel> model() const {
        return ConfirmationCardViewModel::make(ChatUIMessage::confirmationCardMessage(turnA(), card()));
    }
};

/// A window of a given form holding one card view at its top leading corner.
struct CardWindow {
    explicit CardWindow(RuvoDesignKit::WindowForm form) {
        RuvoDesignKit::setWindowForm(window, form);
        layout = new QVBoxLayout(&window);
        window.resize(700, 900);
    }
    template <typename View> View* show(View* view) {
        layout->addWidget(view, 0, Qt::AlignLeft | Qt::AlignTop);
        layout->addStretch();
        Platform::Views::OffscreenApplication::show(window);
        Platform::Views::OffscreenApplication::drain();
        return view;
    }

    QWidget window;
    QVBoxLayout* layout;
};

/// The text of a golden file of the widget tests.
inline std::string cardGolden(const std::string& name) {
    std::ifstream file(std::string(RUVO_TEST_DIR) + "/Golden/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace RuvoComponents::Testing
