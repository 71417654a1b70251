/*
 * Renders a Performance document as text in one pass: header, sections, counts, then the lines on
 * unmatched queries and ignored ids. listingLines owns the output string and hands it to the
 * append methods, which write rows straight into it through a RowWriter; taskRow and itemRow wrap
 * the same methods for a single row. The set of selected ids holds views into the document, which
 * must therefore stay unchanged while the text is built.
 */
#include <CapabilityFront/System/PerformanceListingText.hpp>

#include <CapabilityFront/Cleanup/CleanupTexts.hpp>

#include <AgentAbilitiesCore/Definitions/GetPerformanceTool.hpp>
#include <AgentAbilitiesCore/Outputs/NameText.hpp>

#include <algorithm>
#include <vector>

namespace CapabilityFront {

using namespace AgentAbilitiesCore;
using Platform::Foundation::rawValue;
using Performance = ResultSchemaV2::Performance;

namespace {

std::string_view markerText(PerformanceListingText::Marker marker) {
    switch (marker) {
    case PerformanceListingText::Marker::selected:
        return "[x]";
    case PerformanceListingText::Marker::notSelected:
        return "[ ]";
    case PerformanceListingText::Marker::cannotBeSelected:
        return "[-]";
    }
    return "[ ]";
}

/// Appends one row in place: the notes follow the text after an em dash, separated by semicolons.
class RowWriter {
public:
    // The marker is written on construction, so the caller must have ended the previous line
    // first. The row's own text has to be complete before the first note, since everything is
    // appended in order.
    RowWriter(std::string& out, PerformanceListingText::Marker marker) : out_(out) {
        out_.append("- ").append(markerText(marker)).push_back(' ');
    }
    std::string& text() { return out_; }
    void note(std::string_view note) {
        out_.append(notes_++ == 0 ? titleSeparator : std::string_view("; ")).append(note);
    }
    /// Starts a note whose words the caller appends.
    std::string& beginNote() {
        // The first note gets titleSeparator and later ones a semicolon. A caller that begins a
        // note must append words to it, or the separator is left dangling.
        out_.append(notes_++ == 0 ? titleSeparator : std::string_view("; "));
        return out_;
    }

private:
    // The writer refers to the caller's string and owns nothing, so the string must outlive it.
    std::string& out_;
    std::size_t notes_ = 0;
};

std::string_view needNote(Performance::Need need) {
    // Two needs are told apart by one test, so a further value of Need would read as Full Disk
    // Access here and in missingNote unless both change.
    return need == Performance::Need::helper ? "needs the helper" : "needs Full Disk Access";
}

std::string_view missingNote(Performance::Need need) {
    return need == Performance::Need::helper ? "missing: the helper is not allowed" : "missing: Full Disk Access";
}

std::string_view notApplicableNote(const std::optional<Performance::Task::NotApplicable>& reason) {
    if (!reason) {
        return "does not apply";
    }
    switch (*reason) {
    case Performance::Task::NotApplicable::intelOnly:
        return "does not apply: Intel Macs only";
    case Performance::Task::NotApplicable::removedInMacOS14:
        return "does not apply: removed in macOS 14";
    case Performance::Task::NotApplicable::noLocalSnapshots:
        return "does not apply: no local snapshots";
    }
    return "does not apply";
}

void appendDecimal(std::string& out, std::int64_t value) {
    out.append(std::to_string(value));
}

} // namespace

std::string PerformanceListingText::nameForm(std::string_view text) {
    return quotedName(NameText::line(text, NameText::maxLength).value_or(std::string()));
}

std::string PerformanceListingText::row(Marker marker, std::string_view text, std::span<const std::string> notes) {
    std::string out;
    RowWriter writer(out, marker);
    writer.text().append(text);
    for (const auto& note : notes) {
        writer.note(note);
    }
    return out;
}

void PerformanceListingText::appendTaskRow(std::string& out, const Performance::Task& task, bool selected) const {
    // Whether the task applies is decided first: a task that does not apply gets "[-]" even if its
    // key is among the selected ids.
    const auto marker = !task.applies ? Marker::cannotBeSelected : selected ? Marker::selected : Marker::notSelected;
    RowWriter writer(out, marker);
    writer.text().append(rawValue(task.key)).append(" ").append(nameForm(title(task.key)));
    if (!task.applies) {
        writer.note(notApplicableNote(task.notApplicable));
        // The reason is the sole note on such a row; a recommendation, size or need would suggest
        // that the task can be run.
        return;
    }
    if (task.recommended) {
        writer.note("recommended");
    }
    if (task.estimatedBytes) {
        writer.beginNote().append("up to ").append(sizes_.text(*task.estimatedBytes));
    }
    if (task.needs) {
        for (const auto need : *task.needs) {
            writer.note(needNote(need));
        }
    }
    // Needs and missing are separate lists, so one requirement can give two notes. A task with the
    // helper in both reads "needs the helper; missing: the helper is not allowed".
    if (task.missing) {
        for (const auto need : *task.missing) {
            writer.note(missingNote(need));
        }
    }
}

void PerformanceListingText::appendItemRow(std::string& out, const Performance::Item& item, bool selected) const {
    RowWriter writer(out, selected ? Marker::selected : Marker::notSelected);
    writer.text().append(item.id).append(" ").append(nameForm(item.name));
    if (item.identifier) {
        writer.text().append(" (").append(nameForm(*item.identifier)).append(")");
    }
    if (item.state) {
        auto& note = writer.beginNote();
        // Raw values join words with underscores, which are turned into spaces one character at a
        // time while appending, so "a_b" becomes "a b" without a temporary string.
        for (const char character : rawValue(*item.state)) {
            note.push_back(character == '_' ? ' ' : character);
        }
    }
    if (item.usage && item.usage->memoryBytes) {
        writer.beginNote().append("memory ").append(sizes_.text(*item.usage->memoryBytes));
    }
    if (item.needs) {
        writer.note("needs the helper");
    }
}

std::string PerformanceListingText::taskRow(const Performance::Task& task, bool selected) const {
    std::string out;
    appendTaskRow(out, task, selected);
    return out;
}

std::string PerformanceListingText::itemRow(const Performance::Item& item, bool selected) const {
    std::string out;
    appendItemRow(out, item, selected);
    return out;
}

std::string PerformanceListingText::listingLines(const Performance& document, bool asCard, std::size_t selectableCount,
                                                 std::span<const std::string> ignored) const {
    // Duplicate ids collapse in the set, so the selected count in the header is of distinct ids,
    // the same basis as selectableCount.
    const IDSet selected(document.selectedIDs.begin(), document.selectedIDs.end());
    std::string out;
    // This is a size guess that saves reallocations, not a limit: 10 rows reserve 128 + 96 * 10 =
    // 1088 bytes, and a longer text still grows.
    out.reserve(128 + 96 * ((document.maintenanceTasks ? document.maintenanceTasks->size() : 0) +
                            (document.loginItems ? document.loginItems->size() : 0) +
                            (document.backgroundItems ? document.backgroundItems->size() : 0)));

    out.append("Performance");
    if (asCard) {
        out.append(" list ").append(document.listID);
    }
    out.append(", scope ").append(rawValue(document.scope));
    if (document.query) {
        out.append(", query ").append(nameForm(*document.query));
    }
    if (document.step) {
        out.append(", step ");
        appendDecimal(out, document.step->index);
        out.append(" of ");
        appendDecimal(out, document.step->count);
    }
    if (asCard) {
        // With 2 distinct ids selected out of 7, the header of a card ends in ": 2 of 7
        // selected.", while a plain listing ends in a bare colon.
        out.append(": ").append(std::to_string(selected.size())).append(" of ");
        out.append(std::to_string(selectableCount)).append(" selected.");
    } else {
        out.append(":");
    }

    if (document.maintenanceTasks) {
        out.append("\nMaintenance tasks:");
        for (const auto& task : *document.maintenanceTasks) {
            out.push_back('\n');
            appendTaskRow(out, task, selected.contains(rawValue(task.key)));
        }
    }
    const auto appendItems = [&](const std::optional<std::vector<Performance::Item>>& items, std::string_view heading) {
        // An absent list and an empty one differ: the absent list gives no section at all, the
        // empty one a heading without rows.
        if (!items) {
            return;
        }
        out.append("\n").append(heading).append(":");
        for (const auto& item : *items) {
            out.push_back('\n');
            appendItemRow(out, item, selected.contains(item.id));
        }
    };
    appendItems(document.loginItems, "Login items");
    appendItems(document.backgroundItems, "Background items");

    const auto& summary = document.summary;
    out.append("\nCounts: ");
    appendDecimal(out, summary.recommendedTaskCount);
    out.append(" recommended maintenance tasks, ");
    appendDecimal(out, summary.loginItemCount);
    out.append(" login items, ");
    appendDecimal(out, summary.backgroundItemCount);
    out.append(" background items");
    if (summary.backgroundMemoryBytes) {
        // With a query, the wording limits the memory figure to the listed items, so it is not
        // read as the total for all background items.
        out.append(document.query ? ", the listed background items use " : ", the background items use ");
        out.append(sizes_.text(*summary.backgroundMemoryBytes)).append(" of memory");
    }
    out.append(".");

    if (document.query) {
        const auto query = nameForm(*document.query);
        // The line appears only for a list that is present and empty. An absent list was not part
        // of the listing, so saying that nothing matched in it would mislead.
        if (document.loginItems && document.loginItems->empty()) {
            out.append("\n").append(GetPerformanceTool::Texts::nothingMatches(query, "login items"));
        }
        if (document.backgroundItems && document.backgroundItems->empty()) {
            out.append("\n").append(GetPerformanceTool::Texts::nothingMatches(query, "background items"));
        }
    }
    if (!ignored.empty()) {
        std::vector<std::string> shown;
        shown.reserve(std::min(ignored.size(), maxIgnoredShown));
        // The smaller of the two sizes is required, because calling first with more than the span
        // holds is undefined. Of 60 ignored ids the first 50 are shown; of 3, all 3.
        for (const auto& id : ignored.first(std::min(ignored.size(), maxIgnoredShown))) {
            shown.push_back(nameForm(id));
        }
        out.append("\n").append(GetPerformanceTool::Texts::ignoredIDs(shown));
    }
    return out;
}

} // namespace CapabilityFront
