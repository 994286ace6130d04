// Probes for the JUnit tests (class com.quorvane.lumisette.NativeTesting, which only the test
// jar has): the trace collected in memory, the log's stderr switch, node positions in frame
// pixels, and a burst of outgoing messages in one native call. Main thread only, like the game.

#include <jni.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "host/jni/Utf16.h"

namespace {

std::mutex traceMutex;
std::vector<std::string> traceLines;
constexpr std::size_t kMostLines = 200000;  // a test that forgets to take them stays bounded

// The running game's director; null (the probe does nothing) when no game runs.
engine::Director* runningDirector() { return engine::Context::find<engine::Director>(); }

jstring javaString(JNIEnv* env, std::string_view text) {
    const std::u16string units = jni::utf16FromUtf8(text);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_quorvane_lumisette_NativeTesting_collectTrace(JNIEnv*, jclass, jboolean on) {
    std::lock_guard lock(traceMutex);
    traceLines.clear();
    if (!on) {
        engine::trace::setSink(nullptr);
        return;
    }
    engine::trace::setSink([](const std::string& line) {
        std::lock_guard inner(traceMutex);
        if (traceLines.size() < kMostLines) traceLines.push_back(line);
    });
}

JNIEXPORT jobjectArray JNICALL Java_com_quorvane_lumisette_NativeTesting_takeTrace(JNIEnv* env, jclass) {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(traceMutex);
        lines.swap(traceLines);
    }
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass) return nullptr;
    jobjectArray out = env->NewObjectArray(static_cast<jsize>(lines.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    if (!out) return nullptr;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        jstring s = javaString(env, lines[i]);
        if (!s) return nullptr;
        env->SetObjectArrayElement(out, static_cast<jsize>(i), s);
        env->DeleteLocalRef(s);
    }
    return out;
}

JNIEXPORT void JNICALL Java_com_quorvane_lumisette_NativeTesting_logToStderr(JNIEnv*, jclass, jboolean on) {
    engine::setLogToStderr(on == JNI_TRUE);
}

// The centre of a node of the running scene ("bg/Button_1") in frame pixels, origin top left;
// null when there is no such node.
JNIEXPORT jfloatArray JNICALL Java_com_quorvane_lumisette_NativeTesting_nodeCentre(JNIEnv* env, jclass, jstring path) {
    const jsize length = env->GetStringLength(path);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(path, 0, length, reinterpret_cast<jchar*>(units.data()));
    engine::Director* running = runningDirector();
    if (!running) return nullptr;
    auto& director = *running;
    const engine::Scene* scene = director.runningScene();
    const engine::Node* node = scene ? scene->findPath(jni::utf8FromUtf16(units)) : nullptr;
    if (!node) return nullptr;
    const engine::Affine toWorld =
        node->parent() ? node->parent()->nodeToWorldTransform() : engine::Affine::identity();
    const engine::Vec2 centre = toWorld.applyToRect(node->boundingBox()).center();
    const float xy[2] = {centre.x * director.viewScaleX(),
                         director.frameSize().height - centre.y * director.viewScaleY()};
    jfloatArray out = env->NewFloatArray(2);
    if (out) env->SetFloatArrayRegion(out, 0, 2, xy);
    return out;
}

// Sends `json` to the host `times` times from the game's side, in this one call.
JNIEXPORT void JNICALL Java_com_quorvane_lumisette_NativeTesting_sendToHostRepeatedly(JNIEnv* env, jclass,
                                                                                     jstring json, jint times) {
    const jsize length = env->GetStringLength(json);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(json, 0, length, reinterpret_cast<jchar*>(units.data()));
    const std::string text = jni::utf8FromUtf16(units);
    engine::Director* director = runningDirector();
    for (jint i = 0; director && i < times; ++i) director->host().sendToHost(text);
}

}  // extern "C"

extern "C" {

// The platform's URL opening, as the game calls it (on this thread).
JNIEXPORT void JNICALL Java_com_quorvane_lumisette_NativeTesting_openUrl(JNIEnv* env, jclass, jstring url) {
    const jsize length = env->GetStringLength(url);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(url, 0, length, reinterpret_cast<jchar*>(units.data()));
    if (engine::Director* director = runningDirector()) director->openURL(jni::utf8FromUtf16(units));
}

// The game sending `json` and opening `url` from a worker thread of its own (as an HTTP or a
// capture completion would if it were not handed to the main thread); returns when it is done.
JNIEXPORT void JNICALL Java_com_quorvane_lumisette_NativeTesting_sendFromWorker(JNIEnv* env, jclass, jstring json,
                                                                               jstring url) {
    auto read = [env](jstring s) {
        const jsize length = env->GetStringLength(s);
        std::u16string units(static_cast<std::size_t>(length), u'\0');
        env->GetStringRegion(s, 0, length, reinterpret_cast<jchar*>(units.data()));
        return jni::utf8FromUtf16(units);
    };
    engine::Director* director = runningDirector();
    if (!director) return;
    std::thread worker([director, text = read(json), link = read(url)] {
        director->host().sendToHost(text);
        director->openURL(link);
    });
    worker.join();
}

}  // extern "C"
