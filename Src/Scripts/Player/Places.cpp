/*
 * Reads the places' child nodes into plain counts and answers the tile rules from those counts
 * alone. ReadPlaces takes the snapshot; PlaceForTile, CheckTilePhase and FusionPartner then search
 * it in order without touching the scene. A snapshot goes stale once nodes move, so it has to be
 * read again after a change.
 */
#include "Src/Scripts/Player/Places.h"

#include "Engine/Node.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Monster.h"

namespace Velmora {

std::vector<Engine::Node*> Standing(const Engine::Node& place) {
    std::vector<Engine::Node*> out;
    out.reserve(place.ChildCount());
    for (size_t i = 0; i < place.ChildCount(); ++i)
        out.push_back(place.Child(i));
    return out;
}

PlaceContent ReadPlace(const Engine::Node& place, int index, const InMotion& inMotion) {
    PlaceContent c;
    c.index = index;
    Kind dinosaurIcon;
    for (Engine::Node* node : Standing(place)) {
        if (auto* tile = node->GetComponent<Mahjong>()) {
            // The first tile sets the kind and later ones are compared with it.
            if (c.tiles++ == 0)
                c.kind = tile->Picture();
            else if (tile->Picture() != c.kind)
                c.mixed = true;
        } else if (auto* dinosaur = node->GetComponent<Monster>()) {
            if (c.dinosaurs++ == 0) {
                c.dinosaur = dinosaur;
                dinosaurIcon = dinosaur->monsterIcon;
            }
            // Without an inMotion function fusing stays 0.
            if (inMotion && inMotion(node)) ++c.fusing;
        } else {
            continue;
        }
        // Adds 1 for a node being destroyed, which tiles or dinosaurs has counted as well.
        c.leaving += node->PendingDestroy();
    }
    if (c.tiles == 0) c.kind = dinosaurIcon;
    return c;
}

std::vector<PlaceContent> ReadPlaces(const std::vector<Engine::Ref<Engine::Node>>& places,
                                     const InMotion& inMotion) {
    std::vector<PlaceContent> out;
    out.reserve(places.size());
    // A missing place makes list position and index differ: with the second of three gone, the
    // entries carry 0 and 2.
    for (size_t i = 0; i < places.size(); ++i)
        if (const Engine::Node* place = places[i].Get())
            out.push_back(ReadPlace(*place, static_cast<int>(i), inMotion));
    return out;
}

// Two passes, so a matching place further on beats an earlier empty one.
int PlaceForTile(const std::vector<PlaceContent>& places, const Kind& kind) {
    for (const auto& p : places)
        if (p.Waiting() && p.kind == kind) return p.index;
    for (const auto& p : places)
        if (p.Empty()) return p.index;
    return -1;
}

TilePhaseCheck CheckTilePhase(const std::vector<PlaceContent>& places, bool tilesLeft,
                              const std::function<bool(const Kind&)>& freeMatch) {
    for (const auto& p : places) {
        // An empty place goes on being fillable while the board holds a tile; so does one whose
        // last dinosaur is being destroyed this frame.
        if (!p.Holds() && tilesLeft) return {};
        // The hint points into the caller's list and is valid only as long as that list is.
        if (p.Waiting() && freeMatch(p.kind)) return {false, &p};
    }
    return {true, nullptr};
}

const PlaceContent* FusionPartner(const std::vector<PlaceContent>& places, const Kind& icon, int own) {
    // Skips own, where the new dinosaur itself would match.
    for (const auto& p : places)
        if (p.index != own && p.LoneDinosaur() && p.kind == icon) return &p;
    return nullptr;
}

} // namespace Velmora
