/*
 * Connects the engine to the browser page under Emscripten; in other builds the same functions do
 * nothing or return false or an empty path. Calls go out through small EM_JS functions, and
 * answers come back through the exported flashcards_ functions, which look up their callbacks in
 * heap-held singletons. Shares and clipboard writes settle after the call has returned, so each
 * one gets an id that travels to JavaScript and comes back with the result. The exported functions
 * call wake() after running a callback, because the frame loop may be paused and whatever the
 * callback changed would otherwise stay undrawn.
 */
#include "platform/web_page.h"

#ifdef __EMSCRIPTEN__

#include "engine/log.h"

#include <emscripten.h>

#include <cstdint>
#include <deque>
#include <string>

// The page's side of each service, in JavaScript (Module.flashcards* are set by the page's
// pre-scripts: web/storage.js keeps the data folder, web/pre.js offers window.flashcards).
EM_JS(void, js_sync_data, (), {
    if (Module.flashcardsSyncData)
        Module.flashcardsSyncData();
});

EM_JS(int, js_prefers_reduced_motion, (), {
    try {
        return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// GLctx is Emscripten's current WebGL context. Without one the answer is 0, so asking before the
// renderer has made its context reads as "not kept".
EM_JS(int, js_drawing_buffer_kept, (), {
    try {
        var attributes = GLctx && GLctx.getContextAttributes();
        return attributes && attributes.preserveDrawingBuffer ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, js_open_link, (const char* url), {
    var w = window.open(UTF8ToString(url), '_blank');
    if (!w)
        return 0;
    try {
        // Cuts the new tab's handle back to this page. The tab is already open by now, so an
        // exception here still counts as success.
        w.opener = null;
    } catch (e) {
    }
    return 1;
});

// Returns 1 once the write has begun, and from then on flashcards_clipboard_done reports the
// outcome under the same id. A return of 0 means that no report will follow, so the caller must
// drop its own record.
EM_JS(int, js_write_clipboard, (const char* text, int id), {
    if (!navigator.clipboard || !navigator.clipboard.writeText)
        return 0;
    var done = function(ok) {
        Module.ccall('flashcards_clipboard_done', null, [ 'number', 'number' ], [ id, ok ]);
    };
    var write;
    try {
        write = navigator.clipboard.writeText(UTF8ToString(text));
    } catch (e) {
        return 0;
    }
    write.then(
        function() { done(1); },
        function(e) {
            err('share sheet: the browser refused the clipboard (' + e + ')');
            done(0);
        });
    return 1;
});

// Reads the file from Emscripten's in-memory file system and clicks a temporary link to a blob of
// its bytes. The download name is what follows the last slash: "/data/a/card.png" gives
// "card.png", and a path without a slash is used whole, since lastIndexOf gives -1. The blob's URL
// is released only after a minute because the browser may still be reading from it when click()
// returns.
EM_JS(int, js_download_file, (const char* file), {
    var path = UTF8ToString(file);
    var data;
    try {
        data = FS.readFile(path);
    } catch (e) {
        return 0;
    }
    var url = URL.createObjectURL(new Blob([data], {
        type:
            'image/png'
    }));
    var a = document.createElement('a');
    a.href = url;
    a.download = path.substring(path.lastIndexOf('/') + 1);
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(
        function() { URL.revokeObjectURL(url); }, 60000);
    return 1;
});

// The paths arrive as one string with a newline after each; the filter drops the empty piece
// behind the last one. The files are read synchronously, before share() is called, because
// browsers accept a share only shortly after a user's gesture. A 0 means nothing was started and
// flashcards_share_done will not be called for this id.
EM_JS(int, js_share_files, (const char* paths_text, const char* subject, const char* text, int id), {
    if (!navigator.share || !navigator.canShare || typeof File == 'undefined')
        return 0;
    var files = [];
    var paths = UTF8ToString(paths_text).split('\n').filter(function(p) { return p.length > 0; });
    try {
        for (var i = 0; i < paths.length; i++)
            files.push(new File([FS.readFile(paths[i])], paths[i].substring(paths[i].lastIndexOf('/') + 1),
                                {type : 'image/png'}));
    } catch (e) {
        return 0;
    }
    var request = {files : files, title : UTF8ToString(subject), text : UTF8ToString(text)};
    if (!navigator.canShare(request))
        return 0;
    navigator.share(request).then(
        function() {
            Module.ccall('flashcards_share_done', null, [ 'number', 'number' ], [ id, 1 ]);
        },
        function(e) {
            // A user closing the sheet rejects the promise with AbortError. That is reported as 1,
            // like a finished share, so the failure callback does not run for it.
            var cancelled = e && e.name == 'AbortError';
            if (!cancelled)
                err("share: the browser's share sheet did not open (" + e + ")");
            Module.ccall('flashcards_share_done', null, [ 'number', 'number' ], [ id, cancelled ? 1 : 0 ]);
        });
    return 1;
});

// Stores the wish on Module before looking for the audio context, so a call made while no context
// exists still records it. apply() rereads that stored value each time instead of the argument,
// which lets the one listener attached by an earlier call follow later changes.
EM_JS(void, js_set_sound_output, (int audible), {
    Module.flashcardsSoundWanted = !!audible;
    var apply = function() {
        var ctx = Module.SDL2 && Module.SDL2.audioContext;
        if (!ctx)
            return;
        // Marks the context itself, so repeated calls add one listener per context and a new
        // context would get its own.
        if (!ctx.flashcardsWatched) {
            // The browser resumes the context itself on the first tap (and may suspend it).
            ctx.flashcardsWatched = true;
            ctx.addEventListener('statechange', apply);
        }
        var wanted = Module.flashcardsSoundWanted;
        if (wanted && ctx.state == 'suspended')
            ctx.resume().catch(function(){});
        else if (!wanted && ctx.state == 'running')
            ctx.suspend().catch(function(){});
    };
    apply();
});

EM_JS(void, js_first_frame_drawn, (), {
    if (Module.flashcardsFirstFrame)
        Module.flashcardsFirstFrame();
});

EM_JS(void, js_start_failed, (const char* why), {
    if (Module.flashcardsStartFailed)
        Module.flashcardsStartFailed(UTF8ToString(why));
});

EM_JS(void, js_show_access_tree, (const char* compact), {
    if (Module.flashcardsAccessTree)
        Module.flashcardsAccessTree(UTF8ToString(compact));
});

EM_JS(void, js_send_reply, (const char* line), {
    if (Module.flashcardsReply)
        Module.flashcardsReply(UTF8ToString(line));
});

namespace engine::platform::page {
namespace {

// State of the frame loop. `sleeping` mirrors whether the Emscripten main loop is paused, so
// sleep_frames() and wake() must change both together.
struct Loop {
    std::function<void()> frame;
    bool sleeping = false;
    // Bumped by every sleep and wake, so a timer of an earlier sleep does not end a later one.
    unsigned generation = 0;
};

Loop& loop() {
    static Loop* const the_loop = new Loop(); // lives as long as the page
    return *the_loop;
}

// Allocated once and never destroyed, so the page can call in at any time without meeting a
// destroyed object. The other accessors here follow the same pattern.
std::function<void(std::string)>& command_listener() {
    static auto* const listener = new std::function<void(std::string)>();
    return *listener;
}

std::function<void(const std::string&)>& access_listener() {
    static auto* const listener = new std::function<void(const std::string&)>();
    return *listener;
}

// A share under way, held until flashcards_share_done brings back its id.
struct PendingShare {
    int id = 0;
    std::function<void()> on_failure;
};

std::deque<PendingShare>& pending_shares() {
    static auto* const shares = new std::deque<PendingShare>();
    return *shares;
}

struct PendingCopy {
    int id = 0;
    std::function<void(bool)> done;
};

std::deque<PendingCopy>& pending_copies() {
    static auto* const copies = new std::deque<PendingCopy>();
    return *copies;
}

// Tests for an empty callable first, since calling an empty std::function throws.
void call_frame(void*) {
    if (loop().frame)
        loop().frame();
}

// The generation arrives packed into the pointer argument itself, so nothing has to be allocated
// or freed. Example: a sleep makes it 1, wake() makes it 2 and a second sleep makes it 3; the
// first sleep's timer then carries 1, differs from 3 and is ignored.
void timer_fired(void* arg) {
    const auto generation = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(arg));
    if (loop().sleeping && generation == loop().generation)
        wake();
}

} // namespace

void run_frames(std::function<void()> frame) {
    loop().frame = std::move(frame);
    // 0 frames per second: the browser's animation frames pace the loop. Not simulating an
    // infinite loop lets main() return; the page keeps the program alive.
    emscripten_set_main_loop_arg(call_frame, nullptr, 0, false);
}

// Calling this during a sleep replaces the earlier deadline: the new generation disarms the old
// timer, and without `after` no timer remains. The loop is paused only on the first call.
void sleep_frames(std::optional<double> after) {
    Loop& l = loop();
    ++l.generation;
    if (!l.sleeping) {
        l.sleeping = true;
        emscripten_pause_main_loop();
    }
    if (after) {
        // Rounds up to whole milliseconds so that the timer does not fire before the deadline:
        // 0.0165 s is 16.5 ms, plus 0.999 is 17.499, cut to 17. An exact 16 ms stays 16, and a
        // deadline already past becomes 0.
        const double ms = *after * 1000.0;
        emscripten_async_call(timer_fired, reinterpret_cast<void*>(static_cast<std::uintptr_t>(l.generation)),
                              ms < 0 ? 0 : static_cast<int>(ms + 0.999));
    }
}

void wake() {
    Loop& l = loop();
    if (!l.sleeping)
        return;
    l.sleeping = false;
    ++l.generation;
    emscripten_resume_main_loop();
}

std::filesystem::path data_folder() {
    return "/data";
}

void sync_data() {
    js_sync_data();
}

bool prefers_reduced_motion() {
    return js_prefers_reduced_motion() != 0;
}

bool drawing_buffer_kept() {
    return js_drawing_buffer_kept() != 0;
}

bool open_link(const std::string& url) {
    const bool opened = js_open_link(url.c_str()) != 0;
    if (!opened)
        log::write("open url: the browser did not open a tab for " + url);
    return opened;
}

bool write_clipboard(const std::string& text, std::function<void(bool)> done) {
    static int next_id = 0;
    const int id = ++next_id;
    // Noted first: the browser settles the write later, never within this call.
    pending_copies().push_back({id, std::move(done)});
    if (js_write_clipboard(text.c_str(), id) != 0)
        return true;
    // Nothing else was added during the call, so the last entry is the one just pushed. `done` is
    // dropped without being called.
    pending_copies().pop_back();
    return false;
}

bool download_file(const std::filesystem::path& file) {
    return js_download_file(file.c_str()) != 0;
}

bool share_files(const std::vector<std::filesystem::path>& files, const std::string& subject,
                 const std::string& text, std::function<void()> on_failure) {
    static int next_id = 0;
    std::string joined;
    for (const auto& f : files)
        joined += f.string() + "\n";
    const int id = ++next_id;
    // The entry can be added after the call because a promise's handlers run only once the current
    // code has returned to the browser, so the result cannot arrive before it.
    const bool started = js_share_files(joined.c_str(), subject.c_str(), text.c_str(), id) != 0;
    if (started)
        pending_shares().push_back({id, std::move(on_failure)});
    return started;
}

void set_sound_output(bool audible) {
    js_set_sound_output(audible ? 1 : 0);
}

void first_frame_drawn() {
    js_first_frame_drawn();
}

void start_failed(const std::string& why) {
    js_start_failed(why.c_str());
}

void set_command_listener(std::function<void(std::string)> listener) {
    command_listener() = std::move(listener);
}

void send_reply(const std::string& line) {
    js_send_reply(line.c_str());
}

void show_access_tree(const std::string& compact) {
    js_show_access_tree(compact.c_str());
}

void on_access_activate(std::function<void(const std::string&)> listener) {
    access_listener() = std::move(listener);
}

} // namespace engine::platform::page

// Called by the page's mirror when a screen reader activates one of its elements.
extern "C" EMSCRIPTEN_KEEPALIVE void flashcards_access_activate(const char* path) {
    using namespace engine::platform::page;
    if (access_listener() && path)
        access_listener()(path);
    wake();
}

// Called by the page's scripts (window.flashcards.command()).
extern "C" EMSCRIPTEN_KEEPALIVE void flashcards_command(const char* line) {
    using namespace engine::platform::page;
    // A null line reaches the listener as an empty string. With no listener an error reply goes
    // out at once, so the page's script is not left waiting.
    if (command_listener())
        command_listener()(line ? line : "");
    else
        send_reply(R"({"ok":false,"error":"the app takes no commands"})");
    wake();
}

// The browser's share sheet has closed: shared (or cancelled by the user) when `ok`, else it
// never opened and the app's own sheet takes its place.
extern "C" EMSCRIPTEN_KEEPALIVE void flashcards_share_done(int id, int ok) {
    using namespace engine::platform::page;
    auto& shares = pending_shares();
    for (auto it = shares.begin(); it != shares.end(); ++it) {
        if (it->id != id)
            continue;
        // The callback is moved out and its entry erased before it runs, because it may start
        // another share, and changing the deque would invalidate the iterator. An unknown id
        // matches nothing and is ignored.
        auto on_failure = std::move(it->on_failure);
        shares.erase(it);
        if (!ok && on_failure)
            on_failure();
        wake();
        return;
    }
}

// The browser has settled a clipboard write: taken when `ok`, refused otherwise.
extern "C" EMSCRIPTEN_KEEPALIVE void flashcards_clipboard_done(int id, int ok) {
    using namespace engine::platform::page;
    auto& copies = pending_copies();
    for (auto it = copies.begin(); it != copies.end(); ++it) {
        // Matched by id rather than taken from the front, since writes may settle in a different
        // order than they began.
        if (it->id != id)
            continue;
        auto done = std::move(it->done);
        copies.erase(it);
        if (done)
            done(ok != 0);
        wake();
        return;
    }
}

#else // not a browser: nothing of the page exists

namespace engine::platform::page {

void run_frames(std::function<void()>) {}
void sleep_frames(std::optional<double>) {}
void wake() {}
std::filesystem::path data_folder() {
    return {};
}
void sync_data() {}
bool prefers_reduced_motion() {
    return false;
}
bool drawing_buffer_kept() {
    return false;
}
bool open_link(const std::string&) {
    return false;
}
// The callback is discarded uncalled, the same contract as in a browser without a clipboard.
bool write_clipboard(const std::string&, std::function<void(bool)>) {
    return false;
}
bool download_file(const std::filesystem::path&) {
    return false;
}
bool share_files(const std::vector<std::filesystem::path>&, const std::string&, const std::string&,
                 std::function<void()>) {
    return false;
}
void set_sound_output(bool) {}
void first_frame_drawn() {}
void start_failed(const std::string&) {}
void set_command_listener(std::function<void(std::string)>) {}
void send_reply(const std::string&) {}
void show_access_tree(const std::string&) {}
void on_access_activate(std::function<void(const std::string&)>) {}

} // namespace engine::platform::page

#endif
