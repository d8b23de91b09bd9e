/*
 * Turns a scene listing, a set of suggested indexes and an optional search box into content ready
 * for drawing. BuildMapContent picks the scenes, unwraps each footprint and gives it an outline
 * and texts. It then shifts the scenes and the box by whole turns so that they lie together, and
 * computes the frame last, because the frame must enclose the shifted boxes. The catalogue is only
 * read.
 */
#include "map/MapContent.h"

#include <algorithm>

#include "review/SceneSuggestion.h"

namespace sg::map {
namespace {

using sg::review::FileState;
using sg::review::Mark;
using sg::review::SceneRow;

// The mark decides before the suggestion does: a scene both rejected and suggested is outlined as
// Rejected, while its tooltip names both.
Outline OutlineOf(const SceneRow& row, bool suggested) {
    if (row.mark == Mark::Keep) return Outline::Kept;
    if (row.mark == Mark::Reject) return Outline::Rejected;
    return suggested ? Outline::Suggested : Outline::Unmarked;
}

QString Share(const char* name, double share) { return QString("%1 %2").arg(name).arg(share, 0, 'f', 3); }

QString Details(const SceneRow& row, bool suggested) {
    QString text = QString("#%1").arg(row.index);
    if (!row.image.empty()) text += " " + QString::fromStdString(row.image);
    if (!row.acquired.empty()) text += "\n" + QString::fromStdString(row.acquired).replace('T', ' ');
    if (row.cloudCover) text += QString("\ncloud cover %1%").arg(*row.cloudCover, 0, 'f', 1);
    // A missing file gets this line in place of the measured shares, even when the row holds
    // facts.
    if (row.state == FileState::Missing) {
        text += "\nmissing";
    } else if (row.facts) {
        text += "\n" + Share("bright", row.facts->brightShare) + " \u00b7 " + Share("gap", row.facts->gapShare);
    }
    QStringList notes;
    if (row.mark != Mark::None) notes << QString::fromStdString(std::string(sg::review::MarkText(row.mark)));
    if (suggested) notes << "suggested";
    if (!notes.isEmpty()) text += "\n" + notes.join(" \u00b7 ");
    return text;
}

} // namespace

QString OutlineName(Outline outline) {
    switch (outline) {
    case Outline::Kept: return "kept";
    case Outline::Rejected: return "rejected";
    case Outline::Suggested: return "suggested";
    case Outline::Unmarked: return "unmarked";
    }
    return QString();
}

MapContent BuildMapContent(const sg::review::SceneCatalogue& catalogue, const std::set<int>& suggested,
                           const std::vector<int>* shown, const std::optional<std::array<double, 4>>& box,
                           const QString& boxSource) {
    MapContent content;
    std::vector<int> indexes;
    if (shown) {
        indexes = *shown;
        std::sort(indexes.begin(), indexes.end());
        // Duplicates go so that a scene is neither drawn nor counted twice: 5, 2, 5 becomes 2, 5.
        indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    } else {
        for (const SceneRow& row : catalogue.rows) indexes.push_back(row.index);
    }
    std::vector<double> centres;
    for (const int index : indexes) {
        // Indexes count from 1 and serve as positions in rows, so the n-th row must carry index n.
        // Values outside the listing are passed over.
        if (index < 1 || static_cast<std::size_t>(index) > catalogue.rows.size()) continue;
        const SceneRow& row = catalogue.rows[static_cast<std::size_t>(index) - 1];
        // Fewer than three points enclose no area. Such a scene is counted for the note and adds
        // nothing to centres.
        if (row.footprint.size() < 3) {
            ++content.withoutFootprint;
            continue;
        }
        MapScene scene;
        scene.index = row.index;
        scene.ring = Unwrapped(row.footprint);
        const bool isSuggested = suggested.count(row.index) != 0;
        scene.outline = OutlineOf(row, isSuggested);
        scene.mark = row.mark;
        scene.present = row.state == FileState::Present;
        scene.label = QString("#%1").arg(row.index);
        if (!row.image.empty()) scene.label += " " + QString::fromStdString(row.image);
        scene.details = Details(row, isSuggested);
        // Pushed in step with scenes, so centres[i] belongs to scenes[i]. The ring has at least
        // three points here, so BoxOf holds a value.
        centres.push_back(BoxOf(scene.ring)->CentreLon());
        content.scenes.push_back(std::move(scene));
    }
    content.anyFootprint = !content.scenes.empty();

    std::optional<LonLatBox> searchBox = box ? SearchBoxOf(*box) : std::nullopt;
    // The box goes in last, which is why its turn is read from shifts.back() below.
    if (searchBox) centres.push_back(searchBox->CentreLon());
    const std::vector<double> shifts = SideBySide(centres);
    std::vector<LonLatBox> boxes;
    for (std::size_t i = 0; i < content.scenes.size(); ++i) {
        // One shift for the whole ring moves it without changing its shape.
        for (LonLat& point : content.scenes[i].ring) point[0] += shifts[i];
        boxes.push_back(*BoxOf(content.scenes[i].ring));
    }
    if (searchBox) {
        const double shift = shifts.back();
        searchBox->west += shift;
        searchBox->east += shift;
        boxes.push_back(*searchBox);
        content.searchBox = SearchBox{*searchBox, boxSource};
    }
    content.frame = FrameAround(boxes);

    const std::size_t total = shown ? indexes.size() : catalogue.rows.size();
    content.title = QString("%1 of %2 scenes on the map").arg(content.scenes.size()).arg(total);
    if (!content.anyFootprint && total > 0) {
        content.notes.push_back(kNoFootprintsNote);
    } else if (content.withoutFootprint > 0) {
        content.notes.push_back(QString("%1 scenes have no footprint and are not on the map").arg(content.withoutFootprint));
    }
    return content;
}

} // namespace sg::map
