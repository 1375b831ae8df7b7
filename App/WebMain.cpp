#include "App/Application.h"
#include "App/WebPage.h"

#include <emscripten.h>

// The page's entry: the game starts once its files and its store are loaded, then lives on
// in the browser's event loop after main returns.
int main() {
    static Velmora::App::Application app(Velmora::App::WebPage::OptionsFromAddress());
    if (!app.Start()) {
        EM_ASM({ Module.velmoraPage.failed('The game could not start.'); });
        return 1;
    }
    static Velmora::App::WebPage page(app);
    page.Run();
    return 0;
}
