package com.quorvane.lumisette;

/** The library's probes for tests (implemented in the library; only the test jar has this class). */
final class NativeTesting {
    static {
        Lumisette.ensureLoaded();
    }

    private NativeTesting() {}

    /** Starts (or stops) collecting the engine's trace lines in memory. */
    static native void collectTrace(boolean on);

    /** The trace lines collected since the last call (JSON objects, one a line). */
    static native String[] takeTrace();

    static native void logToStderr(boolean on);

    /** A node of the running scene ("bg/Button_1") at its centre, in frame pixels; null if none. */
    static native float[] nodeCentre(String path);

    /** Sends {@code json} to the host {@code times} times from the game's side, in one native call. */
    static native void sendToHostRepeatedly(String json, int times);

    /** The platform's URL opening, as the game calls it. */
    static native void openUrl(String url);

    /** The game sends {@code json} and opens {@code url} from a worker thread; returns when done. */
    static native void sendFromWorker(String json, String url);
}
