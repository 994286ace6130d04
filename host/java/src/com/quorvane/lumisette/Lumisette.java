package com.quorvane.lumisette;

import java.nio.ByteBuffer;

/**
 * The game's lifecycle, as the phone's activity drives it. Every call is made on one thread, the
 * game's main thread: the one that called {@link #nativeCreate}. A call from another thread is
 * safe: a touch, a key or a bridge text is queued for the next step, the others are refused with
 * a warn line on stderr. {@link #nativeAudio} is the exception: it is meant for the host's own
 * audio thread and may run at any time, while the main thread steps.
 *
 * <p>The native library is {@code liblumisette.so}, found on {@code java.library.path}, or at the
 * absolute path given by the system property {@code lumisette.library}.
 */
public final class Lumisette {
    static {
        String path = System.getProperty("lumisette.library");
        if (path != null && !path.isEmpty()) {
            System.load(path);
        } else {
            System.loadLibrary("lumisette");
        }
    }

    private Lumisette() {}

    /** Loads the native library (the class's initialisation does it). */
    static void ensureLoaded() {}

    /**
     * Starts the game: the assets folder, the writable folder (settings, captures, downloads) and
     * the frame's size in pixels. False when it did not start (one runs already, a bad size or
     * folder); the reason is in the log.
     */
    public static native boolean nativeCreate(String assetsDir, String dataDir, int widthPx, int heightPx);

    /**
     * Advances the game's clock in whole 1/30 s frames; the rest is carried to the next step.
     * After the game has ended ({@link NativeBridge.Host#onQuit}) it does nothing.
     */
    public static native void nativeStep(double seconds);

    /** phase: 0 began, 1 moved, 2 ended, 3 cancelled; a point in pixels, origin top left. */
    public static native void nativeTouch(int phase, int finger, float xPx, float yPx);

    /** An Android key code; 4 is the back key. */
    public static native void nativeKey(int androidKeyCode, boolean down);

    public static native void nativeResize(int widthPx, int heightPx);

    /** The app goes to the background: the game freezes. */
    public static native void nativePause();

    /** The app comes back to the foreground. */
    public static native void nativeResume();

    /**
     * Draws the frame: a direct buffer of width*height*4 premultiplied RGBA bytes, top row first.
     * True when it wrote a new frame; false when nothing was written: the same buffer holds this
     * frame already (nothing changed since the last draw into it), or the call was refused (the
     * log says why). A host draws its window again only on true.
     */
    public static native boolean nativeDraw(ByteBuffer rgba);

    /**
     * The game's sound: fills a direct buffer with interleaved stereo 16-bit little-endian frames
     * at 44,100 Hz (4 bytes a frame; capacity / 4 frames) and returns the number of frames
     * written. 0 when no game runs (nothing written), or when the buffer is refused: a heap
     * buffer, null, or less than one frame (a warn line, once). Safe from any thread, meant for
     * the host's audio thread: a host writes the frames to its audio line and calls again; the
     * line's blocking write paces the loop. While the game is in the background the frames are
     * silence.
     */
    public static native int nativeAudio(ByteBuffer pcm);

    /** Ends the game; a later nativeCreate in the same process starts a clean one. */
    public static native void nativeDestroy();
}
