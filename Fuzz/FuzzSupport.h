#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Shared set-up of the fuzz targets: every component type registered, a scratch resource root that
// mirrors the real resources (files linked, folders real) so an input can stand in for one resource,
// a scratch data folder, and the log silenced (a fuzzer reads only crashes, leaks and hangs).
namespace Fuzz {

void Init();
// Replaces the resource at path (relative to the root, extension included) with bytes for this run;
// what was cached of it (and every template) is forgotten so nothing of an earlier input survives,
// while the pictures and sounds stay loaded.
void PutResource(const std::string& path, std::string_view bytes);
// Puts the real resource back.
void RestoreResource(const std::string& path);
const std::filesystem::path& DataFolder();
// Loads the main scene in a fresh world on a manual clock, the tool kit started first, and steps
// frames of 1/60 s, then runs then (if any) and one more frame; everything is torn down again
// before it returns. The store must be current.
void PlayMainScene(int frames, const std::function<void()>& then = {});
// The same with only the game's own objects of the main scene (its root "Main": the game, its
// managers, the player's side, the camera), no screens and no tool kit: what a board needs.
void PlayGameObjects(int frames, const std::function<void()>& then = {});
// The same with only the tool kit started, and no scene.
void PlayToolkit(int frames, const std::function<void()>& then = {});

} // namespace Fuzz
