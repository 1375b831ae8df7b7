#include "Src/Scripts/Cam.h"

#include "Engine/Camera/Camera.h"
#include "Engine/Device/Screen.h"
#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Player/Player.h"

#include <algorithm>
#include <map>
#include <string>

namespace Velmora {

namespace {

BoardView::Box BoxAround(const std::vector<glm::vec3>& corners) {
    BoardView::Box b{corners.front(), corners.front()};
    for (const auto& c : corners) {
        b.min = glm::min(b.min, c);
        b.max = glm::max(b.max, c);
    }
    return b;
}

// The world block a renderer or a world-space canvas takes, for framing.
void CollectShown(Engine::Node& root, std::vector<BoardView::Box>& tiles, std::vector<BoardView::Box>& shown,
                  const Engine::Node* skip = nullptr) {
    root.VisitSubtree(false, [&](Engine::Node& n) {
        if (skip && (&n == skip || n.IsChildOf(skip))) return true;
        const glm::vec3 scale = n.LossyScale();
        if (auto* mesh = n.GetComponent<Engine::MeshRenderer>()) {
            const glm::vec3 c = n.Position() + n.Rotation() * (mesh->center * scale);
            const glm::vec3 half = glm::abs(mesh->size * scale) * 0.5f;
            (n.GetComponent<Mahjong>() ? tiles : shown).push_back({c - half, c + half});
        }
        if (auto* sprite = n.GetComponent<Engine::SpriteRenderer>(); sprite && sprite->billboard) {
            const float half = 0.5f * std::max(sprite->size.x, sprite->size.y) * std::max(scale.x, scale.y);
            shown.push_back({n.Position() - glm::vec3(half), n.Position() + glm::vec3(half)});
        }
        auto* canvas = n.GetComponent<Engine::Canvas>();
        auto* rect = n.GetComponent<Engine::RectTransform>();
        // A tile's own button is part of its block.
        const bool onTile = n.Parent() && n.Parent()->GetComponentInParent<Mahjong>();
        if (canvas && rect && canvas->renderMode == Engine::RenderMode::WorldSpace && !onTile) {
            // A canvas of controls counts by the controls it holds and their labels (shown or
            // not yet), not by its whole rectangle.
            bool any = false;
            for (size_t i = 0; i < n.ChildCount(); ++i)
                n.Child(i)->VisitSubtree(true, [&](Engine::Node& control) {
                    if (auto* controlRect = control.GetComponent<Engine::RectTransform>()) {
                        const auto corners = controlRect->WorldCorners();
                        shown.push_back(BoxAround({corners.begin(), corners.end()}));
                        any = true;
                    }
                    return true;
                });
            if (!any) {
                const auto corners = rect->WorldCorners();
                shown.push_back(BoxAround({corners.begin(), corners.end()}));
            }
        }
        return true;
    });
}

// The pitch that keeps every tile of a board in sight depends on its layout and on the
// screen's shape, not on the deal: it is found once per board template and screen size.
std::map<std::string, float>& PitchCache() {
    static std::map<std::string, float> cache;
    return cache;
}

} // namespace

void Cam::Fields(Engine::FieldIO& io) {
    io("vlCamera", vlCamera);
    io("fitBoard", fitBoard);
    io("frame", frame);
    io("playFrame", playFrame);
    io("minPitch", minPitch);
    io("maxPitch", maxPitch);
    io("minVisible", minVisible);
}

void Cam::Awake() {
    VLBehaviour::Awake();
    if (vlCamera) {
        _basePos = vlCamera->GetNode()->LocalPosition();
        _frontFieldOfView = vlCamera->fieldOfView;
    }
}

void Cam::LateUpdate() {
    if (!fitBoard || !GAME || !GAME->map) return;
    if (_fittedScreen != glm::ivec2(Engine::Screen::Width(), Engine::Screen::Height()))
        FitBoard(*GAME->map);
    else if (_fittedFrame != CurrentFrame() || _fittedTilePhase != InTilePhase())
        FitBoard(*GAME->map, true);
}

bool Cam::InTilePhase() const {
    return GAME && GAME->state() == States::Playing && PLAYER && !PLAYER->TilePhaseEnded();
}

const Engine::RectTransform* Cam::CurrentFrame() const {
    const bool home = !GAME || GAME->state() == States::Home || GAME->state() == States::None;
    return !home && playFrame ? playFrame.Get() : frame.Get();
}

BoardView::Placement Cam::FitBoard(const Map& board, bool glide) {
    if (!fitBoard || !vlCamera) return {};
    _fittedScreen = {Engine::Screen::Width(), Engine::Screen::Height()};
    // While tiles are played the view is the board's and the places'; once they are over it is
    // the fight's, the places' and the enemies' (what is left of the board, and the effects of
    // special tiles, stay out of it).
    _fittedTilePhase = InTilePhase();
    _fittedFrame = CurrentFrame();
    const bool fight =
        !_fittedTilePhase && playFrame && _fittedFrame == playFrame.Get() && board.enemiesParent;
    Engine::Rect area{{0.0f, 0.0f}, glm::vec2(_fittedScreen)};
    if (_fittedFrame) {
        const auto corners = _fittedFrame->WorldCorners();
        area = {glm::vec2(corners[0]), glm::vec2(corners[0])};
        for (const auto& c : corners) {
            area.min = glm::min(area.min, glm::vec2(c));
            area.max = glm::max(area.max, glm::vec2(c));
        }
    }
    // A frame wider than tall sees the board from its side: its long side runs across the
    // screen, the places stand in a column at its left and the enemies at its right. The fight
    // is seen from behind the team, its lines side by side.
    _turned = !fight && area.Size().x > area.Size().y;
    // Beyond the board's far end the enemies would stand cut by a wide screen's edge: a side view
    // with room to spare across keeps them in frame while tiles are played. Elsewhere they wait
    // past the frame's edge until the fight, as the tiles need all of a squarer frame.
    const bool enemiesBesideBoard = _turned && area.Size().x >= SideViewEnemiesAspect * area.Size().y;
    std::vector<BoardView::Box> tiles, shown;
    CollectShown(fight ? *board.enemiesParent : *board.GetNode(), tiles, shown,
                 _fittedTilePhase && !enemiesBesideBoard ? board.enemiesParent.Get() : nullptr);
    if (PLAYER) CollectShown(*PLAYER->GetNode(), tiles, shown);
    BoardView::Settings settings{minPitch, _turned ? std::max(maxPitch, TurnedMaxPitch) : maxPitch, 2.0f,
                                 _turned ? std::max(minVisible, TurnedMinVisible) : minVisible,
                                 _turned ? TurnedYaw : 0.0f};
    const std::string key = board.GetNode()->Name() + "/" + std::to_string(tiles.size()) + "@" +
                            std::to_string(_fittedScreen.x) + "x" + std::to_string(_fittedScreen.y) +
                            (_fittedFrame == playFrame.Get() ? "/play" : "") +
                            (_fittedTilePhase ? "/tiles" : "");
    auto cached = PitchCache().find(key);
    if (cached != PitchCache().end()) settings.minPitch = settings.maxPitch = cached->second;
    // A running shake or glide would put the camera back where it stood before.
    _shake.Kill(false);
    _glide.Kill(false);
    Engine::Node* camera = vlCamera->GetNode();
    const glm::vec3 fromPosition = camera->Position();
    const glm::quat fromRotation = camera->Rotation();
    const float fromFieldOfView = vlCamera->fieldOfView;
    const float toFieldOfView = _turned ? TurnedFieldOfView : _frontFieldOfView;
    vlCamera->fieldOfView = toFieldOfView;
    const BoardView::Placement placed = BoardView::Fit(*vlCamera, tiles, shown, area, settings);
    if (cached == PitchCache().end()) {
        Engine::Log::Info("camera: " + board.GetNode()->Name() + " seen from " +
                              std::to_string(static_cast<int>(placed.pitch)) + " degrees, at least " +
                              std::to_string(static_cast<int>(placed.worstVisible * 100)) +
                              " % of every free tile's picture in sight",
                          "Cam");
        if (placed.worstVisible < minVisible)
            Engine::Log::Warning("camera: some tile of " + board.GetNode()->Name() +
                                     " stays mostly hidden even from the steepest view",
                                 "Cam");
    }
    PitchCache()[key] = placed.pitch;
    _basePos = camera->LocalPosition();
    if (glide) {
        // From where it stood to the new view, rather than a cut.
        const glm::vec3 toPosition = camera->Position();
        const glm::quat toRotation = camera->Rotation();
        camera->SetPosition(fromPosition);
        camera->SetRotation(fromRotation);
        vlCamera->fieldOfView = fromFieldOfView;
        Engine::Ref<Engine::Camera> moved(vlCamera.Get());
        _glide = Engine::Tweens::Float(this, 0.0f, 1.0f, GlideSeconds, [=](float t) {
                     if (!moved) return;
                     moved->GetNode()->SetPosition(glm::mix(fromPosition, toPosition, t));
                     moved->GetNode()->SetRotation(glm::slerp(fromRotation, toRotation, t));
                     moved->fieldOfView = glm::mix(fromFieldOfView, toFieldOfView, t);
                 }).SetEase(Engine::Ease::InOutQuad);
    }
    return placed;
}

void Cam::CamShake(float duration, float strength) {
    if (!vlCamera) return;
    Engine::Node* camera = vlCamera->GetNode();
    // Completing the running shake runs its completion, which puts the camera back.
    _shake.Kill(true);
    if (duration <= 0) return;
    Engine::Ref<Cam> self(this);
    _shake =
        Engine::Tweens::ShakePosition(camera, duration, glm::vec3(strength, strength, 0), 10, 90.0f, true)
            .OnComplete([self] {
                if (self && self->vlCamera) self->vlCamera->GetNode()->SetLocalPosition(self->_basePos);
            });
}

} // namespace Velmora
