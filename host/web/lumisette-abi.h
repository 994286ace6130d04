#pragma once
// The C functions the web page (lumisette-page.js) calls on the wasm module, and nothing else.
// Each is exported by name (EMSCRIPTEN_KEEPALIVE / -sEXPORTED_FUNCTIONS with a leading '_').
// The module runs on the page's one thread; every call returns promptly; no call re-enters.
// Texts are UTF-8, NUL-terminated; a returned text stays valid until the next call of the same
// function. Coordinates are frame pixels, origin top left, y down.
//
//   lumi_create(config)             start the game once; 0 when it runs, else it logged why
//   lumi_step(seconds)              advance the game clock by the time elapsed, compose a frame
//   lumi_touch(phase, finger, x, y) a finger down / moved / up / cancelled
//   lumi_key(key)                   a key the game knows (LUMI_KEY_BACK)
//   lumi_pause() / lumi_resume()    the page hidden (the background) / shown again
//   lumi_frame_pixels/width/height  the composed frame
//   lumi_frame_changed()            whether it changed since the last call
//   lumi_ended()                    whether the player has left the game (the exit dialog)
//   lumi_time()                     the game clock
//   lumi_compose_times()            what composing the frames took, by screen (measurements)
//   lumi_audio_pull(out, frames)    the mixer's next samples
//   lumi_bridge_in(text)            a message from the host to the game
//   lumi_bridge_out()               the game's next message to the host
//   lumi_link_out()                 the next address the game opened
//   lumi_trace_out()                the next trace event
//   lumi_box(name)                  where a node of the running screen is shown
//   lumi_store_path/lumi_store_dirty  the settings file, and whether it was written
//   lumi_writable_path()            the game's writable folder (the photo the game saves)
//   lumi_http_next/lumi_http_done   the transfers the page fetches for the game

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The config is a JSON object; absent keys take their defaults, unknown keys are ignored
// (logged), a wrong type is logged and its default used:
//   "width", "height"   frame size in pixels (default 1200 x 800; the page sends the device
//                       pixels of its 3:2 box, clamped to 480 x 320 .. 2400 x 1600)
//   "seed"              the random seed (number; default: one drawn by the page)
//   "promo"             the promotion feed's address (text; default: the game's own)
//   "trace"             collect trace events for lumi_trace_out (bool; default false)
//   "sampleRate"        the rate the page plays lumi_audio_pull's samples at, in Hz: the
//                       mixer's 44100 (another is logged; the samples stay at 44100)
//   "assets"            the runtime assets' folder in the module's file system ("/assets")
//   "data"              the writable folder, where the settings file lives ("/data"); the page
//                       writes the stored file there before lumi_create
//   "bannerHeight"      the stand-in host's banner strip, in frame pixels (default 100)
//   "parentalGate"      the host's word on the adult check in front of links out of the game
//                       (bool; default false), stored when it differs from the stored one
int lumi_create(const char* config_json);

// The game clock moves by `seconds` (the page passes the time since the previous frame,
// clamped to 0 .. 0.25 s); actions, timelines, the host's answers and the mixer follow it.
void lumi_step(double seconds);

// Each pointer of the page is a finger of its own (pointerId; mouse, pen and touch alike).
enum { LUMI_TOUCH_DOWN = 0, LUMI_TOUCH_MOVE = 1, LUMI_TOUCH_UP = 2, LUMI_TOUCH_CANCEL = 3 };
void lumi_touch(int phase, int finger, float x, float y);

enum { LUMI_KEY_BACK = 1 };  // Escape, Backspace, the browser's own back gesture is not taken
void lumi_key(int key);

void lumi_pause(void);
void lumi_resume(void);

// RGBA, 8 bits a channel, in memory order (ImageData's), opaque, rows of width * 4 bytes.
// The pointer may move after a lumi_step (memory grows): read it again each frame.
const uint8_t* lumi_frame_pixels(void);
int lumi_frame_width(void);
int lumi_frame_height(void);
// 1 once after a step that changed the frame, else 0.
int lumi_frame_changed(void);
// 1 when the game has ended (the player chose to leave); later steps do nothing.
int lumi_ended(void);
// The game clock: virtual seconds since launch, as the trace's "t" (for the page's test hooks).
double lumi_time(void);
// {"SCREEN": {"n":..,"median_ms":..,"p95_ms":..,"max_ms":..}, ...}: the time each frame's
// composing (the draw list and the compositor) took, by the screen running, since start.
const char* lumi_compose_times(void);

// Writes up to `frames` stereo frames (interleaved float32, -1..1, at the config's sample rate)
// into `out`; returns how many it wrote (fewer when the game clock has not reached them; what
// the clock reached more than 0.25 s ago and was not pulled is skipped).
int lumi_audio_pull(float* out, int frames);

// The host's wire form: {"calling_method_name": ..., "calling_method_params": {...}}.
void lumi_bridge_in(const char* message);
// The next message, or 0 when there is none.
const char* lumi_bridge_out(void);
// The next address the game opened (Director::openURL), or 0.
const char* lumi_link_out(void);
// The next trace event, one JSON object as the runner writes one line of --trace, or 0.
// Empty unless the config had "trace": true.
const char* lumi_trace_out(void);

// {"x":..,"y":..,"width":..,"height":..} in frame pixels: the named node of the running
// screen (the runner's node names, as scripts use them) while it is shown: visible, with its
// parents, and not scaled to nothing; else 0.
const char* lumi_box(const char* name);

// The settings file (SQLite) in the module's file system, and 1 once after each write to it
// (the page then stores the file, and its write-ahead log "<file>-wal" while there is one, in
// IndexedDB).
const char* lumi_store_path(void);
int lumi_store_dirty(void);
const char* lumi_writable_path(void);

// The network: the engine queues GETs; the page fetches them. lumi_http_next gives
// {"id":N,"url":"...","maxBytes":N,"seconds":S} or 0; the page answers each id once with
// lumi_http_done: status (0: no answer), the body (may be 0 with size 0) and an error text
// (0 when it answered). The module copies the body before it returns. An id the engine has
// cancelled meanwhile is answered all the same and dropped there.
const char* lumi_http_next(void);
void lumi_http_done(int id, int status, const uint8_t* body, int size, const char* error);

#ifdef __cplusplus
}
#endif
