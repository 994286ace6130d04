// The JNI entry points of liblumisette.so: com.quorvane.lumisette.Lumisette (the lifecycle) and
// com.quorvane.lumisette.NativeBridge (the bridge's native entry), and the calls back into
// NativeBridge.sendToHost, NativeBridge.openUrl and NativeBridge.quit.
//
// Strings cross as UTF-16 (never JNI's modified UTF-8), so every character, NUL included,
// arrives as it is; texts going out are made from UTF-16 built with replacement characters, so
// no byte sequence can abort the VM. Each local reference made in a call is released before the
// next one; a Java exception from the host is logged (its class and message) and cleared, and
// the game goes on. Every refused call is a warn line naming the call and why.
//
// Lumisette.nativeAudio is the one call made from the host's audio thread: it fills a direct
// buffer with the game's sound, 44,100 Hz interleaved stereo 16-bit little-endian frames.

#include <jni.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/audio/Mixer.h"
#include "host/jni/HostedGame.h"
#include "host/jni/Utf16.h"

namespace {

JavaVM* vm = nullptr;
jclass bridgeClass = nullptr;  // global reference
jmethodID sendToHostMethod = nullptr;
jmethodID openUrlMethod = nullptr;
jmethodID quitMethod = nullptr;
jmethodID getClassNameMethod = nullptr;  // Class.getName
jmethodID getMessageMethod = nullptr;    // Throwable.getMessage
// Set when the process exits with a game still running: the engine's teardown may still send,
// but the VM is going away and is not called any more.
std::atomic<bool> exiting{false};
// nativeAudio's refusals, each said once: the call comes every few milliseconds.
std::atomic<bool> saidHeapAudio{false};
std::atomic<bool> saidSmallAudio{false};

// A local reference released when it goes out of scope.
template <typename T>
class Local {
public:
    Local(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    ~Local() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    Local(const Local&) = delete;
    Local& operator=(const Local&) = delete;
    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    JNIEnv* env_;
    T ref_;
};

JNIEnv* currentEnv() {
    JNIEnv* env = nullptr;
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return nullptr;
    return env;
}

// A Java string's characters as UTF-8; "" for null.
std::string toUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {  // out of memory; the VM has an exception pending
        env->ExceptionClear();
        jni::warnAtBoundary("jni: could not read a string from Java (out of memory)");
        return {};
    }
    std::string out = jni::utf8FromUtf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(chars), static_cast<std::size_t>(length)));
    env->ReleaseStringChars(text, chars);
    return out;
}

// A new local Java string from UTF-8 (broken sequences become U+FFFD); null on failure.
jstring toJava(JNIEnv* env, std::string_view text) {
    const std::u16string units = jni::utf16FromUtf8(text);
    jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (!s) {
        env->ExceptionClear();
        jni::warnAtBoundary("jni: could not make a Java string (out of memory)");
    }
    return s;
}

// The text a Java method of no arguments returns on `object`; `fallback` when it throws or
// returns null.
std::string callForText(JNIEnv* env, jobject object, jmethodID method, const char* fallback) {
    if (!object || !method) return fallback;
    Local<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(object, method)));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return fallback;
    }
    return text ? toUtf8(env, text.get()) : fallback;
}

// Logs (class and message) and clears a pending exception thrown by the host in `what`.
void takeException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return;
    Local<jthrowable> thrown(env, env->ExceptionOccurred());
    env->ExceptionClear();
    std::string name = "an exception", message = "no message";
    if (thrown) {
        Local<jclass> type(env, env->GetObjectClass(thrown.get()));
        name = callForText(env, type.get(), getClassNameMethod, "an exception");
        message = callForText(env, thrown.get(), getMessageMethod, "no message");
    }
    jni::warnAtBoundaryf("jni: the host's %s threw %s (%s); the game goes on", what, name.c_str(), message.c_str());
}

// Calls a static NativeBridge method taking one string.
void callHost(jmethodID method, const char* what, const std::string& text) {
    if (exiting) return;
    JNIEnv* env = currentEnv();
    if (!env || !bridgeClass || !method) {
        jni::warnAtBoundaryf("jni: no Java host to hand a text to (%s); dropped", what);
        return;
    }
    Local<jstring> argument(env, toJava(env, text));
    if (!argument) return;
    env->CallStaticVoidMethod(bridgeClass, method, argument.get());
    takeException(env, what);
}

void callQuit() {
    if (exiting) return;
    JNIEnv* env = currentEnv();
    if (!env || !bridgeClass || !quitMethod) {
        jni::warnAtBoundary("jni: no Java host to tell that the game has ended (onQuit)");
        return;
    }
    env->CallStaticVoidMethod(bridgeClass, quitMethod);
    takeException(env, "onQuit");
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* javaVm, void*) {
    vm = javaVm;
    JNIEnv* env = currentEnv();
    if (!env) return JNI_ERR;
    Local<jclass> bridge(env, env->FindClass("com/quorvane/lumisette/NativeBridge"));
    if (!bridge) {
        env->ExceptionClear();
        jni::warnAtBoundary("jni: the class com.quorvane.lumisette.NativeBridge is missing; the game cannot talk to its host");
    } else {
        bridgeClass = static_cast<jclass>(env->NewGlobalRef(bridge.get()));
        sendToHostMethod = env->GetStaticMethodID(bridgeClass, "sendToHost", "(Ljava/lang/String;)V");
        if (!sendToHostMethod) env->ExceptionClear();
        openUrlMethod = env->GetStaticMethodID(bridgeClass, "openUrl", "(Ljava/lang/String;)V");
        if (!openUrlMethod) env->ExceptionClear();
        quitMethod = env->GetStaticMethodID(bridgeClass, "quit", "()V");
        if (!quitMethod) env->ExceptionClear();
    }
    Local<jclass> type(env, env->FindClass("java/lang/Class"));
    if (type) getClassNameMethod = env->GetMethodID(type.get(), "getName", "()Ljava/lang/String;");
    if (env->ExceptionCheck()) env->ExceptionClear();
    Local<jclass> throwable(env, env->FindClass("java/lang/Throwable"));
    if (throwable) getMessageMethod = env->GetMethodID(throwable.get(), "getMessage", "()Ljava/lang/String;");
    if (env->ExceptionCheck()) env->ExceptionClear();
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    jni::HostedGame::stop();
    if (JNIEnv* env = currentEnv(); env && bridgeClass) env->DeleteGlobalRef(bridgeClass);
    bridgeClass = nullptr;
    vm = nullptr;
}

JNIEXPORT jboolean JNICALL Java_com_quorvane_lumisette_Lumisette_nativeCreate(JNIEnv* env, jclass, jstring assets,
                                                                            jstring data, jint width, jint height) {
    if (!assets || !data) {
        jni::warnAtBoundary("jni: nativeCreate without an assets or data folder (null); refused");
        return JNI_FALSE;
    }
    jni::HostedGame::Outlets outlets;
    outlets.message = [](const std::string& json) { callHost(sendToHostMethod, "onMessage", json); };
    outlets.openUrl = [](const std::string& url) { callHost(openUrlMethod, "openUrl", url); };
    outlets.quit = [] { callQuit(); };
    const bool started =
        jni::HostedGame::start(toUtf8(env, assets), toUtf8(env, data), width, height, std::move(outlets));
    // Registered after the engine's singletons exist, so it runs before they are torn down.
    static const bool watchingExit = std::atexit([] { exiting = true; }) == 0;
    (void)watchingExit;
    return started ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_quorvane_lumisette_Lumisette_nativeStep(JNIEnv*, jclass, jdouble seconds) {
    jni::HostedGame::Call call("nativeStep");
    if (auto* game = call.game()) game->step(seconds);
}

JNIEXPORT void JNICALL Java_com_quorvane_lumisette_Lumisette_nativeTouch(JNIEnv*, jclass, jint phase, jint finger,
                                                                       jfloat x, jfloat y) {
    jni::HostedGame::touch(phase, finger, x, y);
}

JNIEXPORT void JNICALL Java_com_quorvane_lumisette_Lumisette_nativeKey(JNIEnv*, jclass, jint code, jboolean down) {
    jni::HostedGame::key(code, down == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_com_quorvane_lumisette_Lumisette_nativeResize(JNIEnv*, jclass, jint width, jint height) {
    jni::HostedGame::Call call("nativeResize");
    if (auto* game = call.game()) game->resize(width, height);
}

JNIEXPORT void JNICALL Java_com_quorvane_lumisette_Lumisette_nativePause(JNIEnv*, jclass) {
    jni::HostedGame::Call call("nativePause");
    if (auto* game = call.game()) game->pause();
}

JNIEXPORT void JNICALL Java_com_quorvane_lumisette_Lumisette_nativeResume(JNIEnv*, jclass) {
    jni::HostedGame::Call call("nativeResume");
    if (auto* game = call.game()) game->resume();
}

JNIEXPORT jboolean JNICALL Java_com_quorvane_lumisette_Lumisette_nativeDraw(JNIEnv* env, jclass, jobject rgba) {
    jni::HostedGame::Call call("nativeDraw");
    auto* game = call.game();
    if (!game) return JNI_FALSE;
    if (!rgba) {
        jni::warnAtBoundary("jni: nativeDraw(null): needs a direct ByteBuffer; nothing drawn");
        return JNI_FALSE;
    }
    void* address = env->GetDirectBufferAddress(rgba);
    if (!address) {
        jni::warnAtBoundary("jni: nativeDraw with a heap ByteBuffer: needs a direct one (ByteBuffer.allocateDirect); "
                            "nothing drawn");
        return JNI_FALSE;
    }
    const jlong capacity = env->GetDirectBufferCapacity(rgba);
    const bool drawn =
        game->draw(static_cast<std::uint8_t*>(address), capacity > 0 ? static_cast<std::size_t>(capacity) : 0);
    return drawn ? JNI_TRUE : JNI_FALSE;
}

// The host's audio thread, any time: never through a Call (which refuses other threads and
// would wait for a step), only a copy of the mixer taken under the slot's short lock.
JNIEXPORT jint JNICALL Java_com_quorvane_lumisette_Lumisette_nativeAudio(JNIEnv* env, jclass, jobject pcm) {
    constexpr int kBytesPerFrame = 2 * engine::Mixer::kChannels;
    void* address = pcm ? env->GetDirectBufferAddress(pcm) : nullptr;
    if (!address) {
        if (!saidHeapAudio.exchange(true))
            jni::warnAtBoundary("jni: nativeAudio needs a direct ByteBuffer (ByteBuffer.allocateDirect), got a heap "
                                "buffer or null; no sound (said once)");
        return 0;
    }
    const jlong capacity = env->GetDirectBufferCapacity(pcm);
    if (capacity < kBytesPerFrame) {
        if (!saidSmallAudio.exchange(true))
            jni::warnAtBoundaryf("jni: nativeAudio with a buffer of %lld bytes: needs at least one frame (%d bytes); "
                                 "no sound (said once)",
                                 static_cast<long long>(capacity), kBytesPerFrame);
        return 0;
    }
    const std::shared_ptr<engine::Mixer> mixer = jni::HostedGame::mixer();
    if (!mixer) return 0;
    const int frames = static_cast<int>(std::min<jlong>(capacity / kBytesPerFrame, INT_MAX / kBytesPerFrame));
    auto* out = static_cast<unsigned char*>(address);
    // In pieces, so the main thread's sound commands are never kept waiting for long; each
    // through a local buffer, so the buffer's address needs no alignment.
    constexpr int kPiece = 1024;
    std::int16_t piece[kPiece * engine::Mixer::kChannels];
    for (int done = 0; done < frames;) {
        const int n = std::min(kPiece, frames - done);
        mixer->mix(piece, n);
        if constexpr (std::endian::native == std::endian::big)
            for (int i = 0; i < n * engine::Mixer::kChannels; ++i)
                piece[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(piece[i]) >> 8 |
                                                     static_cast<std::uint16_t>(piece[i]) << 8);
        std::memcpy(out + static_cast<std::size_t>(done) * kBytesPerFrame, piece, static_cast<std::size_t>(n) * kBytesPerFrame);
        done += n;
    }
    return frames;
}

JNIEXPORT void JNICALL Java_com_quorvane_lumisette_Lumisette_nativeDestroy(JNIEnv*, jclass) {
    jni::HostedGame::Call call("nativeDestroy");
    if (call.game()) jni::HostedGame::stop();
}

JNIEXPORT void JNICALL Java_com_quorvane_lumisette_NativeBridge_nativeReceive(JNIEnv* env, jclass, jstring json) {
    if (!json) {
        jni::warnAtBoundary("jni: nativeReceive(null); ignored");
        return;
    }
    // Each UTF-16 unit is at least one byte of UTF-8: a text this long is over the limit
    // whatever it holds, and is not even read.
    const jsize units = env->GetStringLength(json);
    if (static_cast<std::size_t>(units) > jni::kLongestMessage) {
        jni::warnAtBoundaryf("jni: nativeReceive with a message of %d characters, over the bridge's %zu KB; refused",
                             static_cast<int>(units), jni::kLongestMessage / 1024);
        return;
    }
    jni::HostedGame::receive(toUtf8(env, json));
}

}  // extern "C"
