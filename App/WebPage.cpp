#include "App/WebPage.h"

#include "App/Application.h"

#include "Engine/Render/DrawSystem.h"
#include "Engine/World.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace Velmora::App {
namespace {

// An automatic run's share of each animation frame.
constexpr double AutomaticSliceSeconds = 0.012;
// A step due sooner than about one animation frame is taken by the next frame, not a timer.
constexpr double FrameSeconds = 0.016;

WebPage* g_page = nullptr;

// The address's options as command-line words, one a line (malloc'ed; web/page-runtime.js).
EM_JS(char*, web_address_words, (), {
    var text = Module.velmoraPage.addressWords();
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

EM_JS(void, web_frame_done, (), { Module.velmoraPage.frameDone(); });
EM_JS(void, web_sync_store, (), { Module.velmoraPage.syncStore(); });
EM_JS(void, web_run_over, (int code), { Module.velmoraPage.runOver(code); });
EM_JS(void, web_set_audio_running, (int running), { Module.velmoraPage.setAudioRunning(running); });

double Now() {
    return emscripten_get_now() / 1000.0;
}

} // namespace

Options WebPage::OptionsFromAddress() {
    char* text = web_address_words();
    std::vector<std::string> words;
    std::string word;
    for (const char* c = text; *c; ++c) {
        if (*c == '\n') {
            words.push_back(word);
            word.clear();
        } else {
            word += *c;
        }
    }
    words.push_back(word);
    std::free(text);
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    Options options = Options::Parse(static_cast<int>(argv.size()), argv.data());
    if (!options.error.empty()) {
        // A mistyped address plays on with the options read before the fault.
        std::fprintf(stderr, "address options: %s\n", options.error.c_str());
        options.error.clear();
    }
    // An automatic run replays a headless run's frames; the browser's clock would make each differ.
    options.fixedFrames = options.autoplay > 0 || options.monkey > 0;
    return options;
}

WebPage::WebPage(Application& app) : app_(app) {
    g_page = this;
}

void WebPage::Run() {
    SDL_AddEventWatch(&WebPage::OnEvent, this);
    emscripten_set_main_loop_arg(&WebPage::Tick, this, 0, false);
}

void WebPage::Tick(void* page) {
    static_cast<WebPage*>(page)->Frame();
}

int WebPage::OnEvent(void* page, SDL_Event* event) {
    // SDL's own marker of a poll's end is no input.
    if (event->type != SDL_POLLSENTINEL) static_cast<WebPage*>(page)->Wake();
    return 0;
}

void WebPage::OnTimer(void* page) {
    auto* self = static_cast<WebPage*>(page);
    self->timer_ = 0;
    self->Wake();
}

bool WebPage::StepAutomatic() {
    Engine::DrawSystem* drawing = app_.Drawing();
    const double until = Now() + AutomaticSliceSeconds;
    bool going = true, idle = false, first = true;
    while (going && (first || Now() < until)) {
        if (drawing) drawing->drawing = first;
        going = app_.Step(idle);
        first = false;
    }
    if (drawing) drawing->drawing = true;
    return going;
}

void WebPage::Frame() {
    if (over_) return;
    bool idle = false;
    const bool going = app_.GetOptions().fixedFrames ? StepAutomatic() : app_.Step(idle);
    web_frame_done();
    if (!going || app_.World().QuitRequested()) {
        End();
        return;
    }
    // Held, the clocks stand still: only an event (focus, the tab shown) changes anything.
    if (app_.Held()) {
        Sleep(INFINITY);
    } else if (idle) {
        const double due = app_.World().SecondsUntilDue();
        if (due >= FrameSeconds) Sleep(due);
    }
}

void WebPage::Sleep(double due) {
    sleeping_ = true;
    emscripten_pause_main_loop();
    if (!std::isinf(due)) timer_ = emscripten_set_timeout(&WebPage::OnTimer, due * 1000.0, this);
}

void WebPage::Wake() {
    if (!sleeping_ || over_) return;
    sleeping_ = false;
    if (timer_) emscripten_clear_timeout(timer_);
    timer_ = 0;
    // The clocks and every timer catch up on the whole wait in the next frame.
    app_.World().ResumeAfterWait();
    emscripten_resume_main_loop();
}

void WebPage::End() {
    over_ = true;
    emscripten_cancel_main_loop();
    const int code = app_.Finish();
    web_run_over(code);
}

void WebPage::SetHidden(bool hidden) {
    if (over_) return;
    app_.SetPaused(hidden);
    web_set_audio_running(!hidden);
    // What going to the background wrote is kept now: a hidden tab may never run a frame again.
    if (hidden) web_sync_store();
    // The next visible frame runs at once, with the clocks catching up on the hidden time.
    else
        Wake();
}

void WebPage::Leave() {
    if (!over_) {
        over_ = true;
        emscripten_cancel_main_loop();
        app_.World().Quit();
    }
    web_sync_store();
}

} // namespace Velmora::App

// The page's life-cycle listeners (web/page-runtime.js) call these.
extern "C" {
EMSCRIPTEN_KEEPALIVE void velmora_page_hidden(int hidden) {
    if (Velmora::App::g_page) Velmora::App::g_page->SetHidden(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void velmora_page_leave() {
    if (Velmora::App::g_page) Velmora::App::g_page->Leave();
}
}
