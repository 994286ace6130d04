package com.quorvane.lumisette;

/**
 * The message bridge's two crossing points. The game sends each message as one compact JSON
 * text to {@link #sendToHost}, which hands it to the host's {@link Host#onMessage}; the host
 * answers through {@link #nativeReceive}. Both happen on the game's main thread; a text the host
 * hands in from another thread is queued and delivered on the main thread at the next step.
 */
public final class NativeBridge {
    /** The Java side's receiving ends, called on the game's main thread. */
    public interface Host {
        void onMessage(String json);

        void openUrl(String url);

        /**
         * The game has ended (the player chose to quit): called once, from inside the
         * {@link Lumisette#nativeStep} in which it ended; later steps do nothing. The host calls
         * {@link Lumisette#nativeDestroy} (from here or later) and closes.
         */
        default void onQuit() {}
    }

    private static volatile Host host;

    static {
        Lumisette.ensureLoaded();
    }

    private NativeBridge() {}

    /** The host that hears the game (null: messages are dropped). */
    public static void setHost(Host newHost) {
        host = newHost;
    }

    /** The native entry: the host answers the game. */
    public static native void nativeReceive(String json);

    /** Called by the native side to send a message. */
    static void sendToHost(String json) {
        Host h = host;
        if (h != null) h.onMessage(json);
    }

    /** Called by the native side: the platform's URL opening goes through the host. */
    static void openUrl(String url) {
        Host h = host;
        if (h != null) h.openUrl(url);
    }

    /** Called by the native side when the game has ended. */
    static void quit() {
        Host h = host;
        if (h != null) h.onQuit();
    }
}
