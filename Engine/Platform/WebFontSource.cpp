// The page's fonts beyond the packed Latin one: fetched from the page's "fonts" folder into the
// folder FontCache looks in, once, when a text first needs one.
#include "Engine/Render/FontSource.h"

#include <emscripten.h>

namespace Engine {
namespace {

EM_JS(int, web_font_fetching, (const char* utf8Name), {
    var name = UTF8ToString(utf8Name);
    var fonts = Module.velmoraFonts || (Module.velmoraFonts = {});
    if (fonts[name] == undefined) {
        fonts[name] = "fetching";
        fetch("fonts/" + name + ".ttc")
            .then(function(answer) {
                if (!answer.ok) throw new Error("HTTP " + answer.status);
                return answer.arrayBuffer();
            })
            .then(function(bytes) {
                FS.mkdirTree("/usr/share/fonts/truetype/wqy");
                FS.writeFile("/usr/share/fonts/truetype/wqy/" + name + ".ttc", new Uint8Array(bytes));
                fonts[name] = "here";
            })
            .catch(function(e) {
                console.error("[Fonts] " + name + " could not be fetched: " + e.message);
                fonts[name] = "failed";
            });
    }
    return fonts[name] == "fetching";
});

} // namespace

bool FontSource::Fetching(const std::string& name) {
    return web_font_fetching(name.c_str()) != 0;
}

} // namespace Engine
