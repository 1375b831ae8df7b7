/*
 * Looks fonts up by file stem in a map built from fontconfig's list. The first lookup fills the
 * map under a once flag; later ones, from whichever thread, just read it.
 */
#include "Engine/Render/SystemFonts.h"

#include "Engine/Log.h"

#include <fontconfig/fontconfig.h>
#include <map>
#include <mutex>

namespace Engine {

namespace {
// Every font file fontconfig lists, by stem; read once, as listing walks the whole font set.
const std::map<std::string, std::filesystem::path>& FontFiles() {
    static std::map<std::string, std::filesystem::path> files;
    static std::once_flag listed;
    std::call_once(listed, [] {
        FcConfig* config = FcInitLoadConfigAndFonts();
        if (!config) {
            Log::Warning("fontconfig could not be read; fonts come from the fixed folders only");
            // A normal return still spends the once flag: the map stays empty and later lookups
            // give an empty path without trying fontconfig again.
            return;
        }
        FcPattern* any = FcPatternCreate();
        FcObjectSet* fields = FcObjectSetBuild(FC_FILE, nullptr);
        if (FcFontSet* set = FcFontList(config, any, fields)) {
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8* file = nullptr;
                if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
                // file points into the pattern, so the path copies it before the set is destroyed.
                const std::filesystem::path path(reinterpret_cast<const char*>(file));
                // emplace keeps the first path listed for a stem: a/X.ttf before b/X.otf leaves X
                // as a/X.ttf.
                files.emplace(path.stem().string(), path);
            }
            FcFontSetDestroy(set);
        }
        FcObjectSetDestroy(fields);
        FcPatternDestroy(any);
        FcConfigDestroy(config);
        Log::Debug("fontconfig lists " + std::to_string(files.size()) + " font files");
    });
    return files;
}
} // namespace

std::filesystem::path FindSystemFont(const std::string& stem) {
    const auto& files = FontFiles();
    auto it = files.find(stem);
    return it == files.end() ? std::filesystem::path() : it->second;
}

} // namespace Engine
