package com.quorvane.lumisette;

import static org.junit.Assert.assertNotNull;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import com.quorvane.lumisette.desktop.DesktopHost;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Collections;
import java.util.Comparator;
import java.util.List;
import java.util.function.BooleanSupplier;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;

/**
 * A game for a test, driven as a Java host drives it: a fresh data folder, the Java desktop host
 * answering the bridge (and recording what it heard), the trace collected, and steps, taps and
 * frames in frame pixels.
 */
final class Game implements NativeBridge.Host {
    static final int WIDTH = 960;
    static final int HEIGHT = 640;
    static final double FRAME = 1.0 / 30.0;
    private static final Pattern METHOD = Pattern.compile("\"calling_method_name\":\"([A-Za-z]*)\"");

    final Path data;
    final DesktopHost desktop;
    /** Every text the game sent, in order. */
    final List<String> sent = Collections.synchronizedList(new ArrayList<>());
    final List<String> urls = Collections.synchronizedList(new ArrayList<>());
    final List<String> trace = new ArrayList<>();
    /** When set, onMessage throws it (after recording the text). */
    volatile RuntimeException throwOnMessage;
    private final ByteBuffer frame = ByteBuffer.allocateDirect(WIDTH * HEIGHT * 4);

    private Game(Path data) {
        this.data = data;
        this.desktop = new DesktopHost(data, 100, 1.0);
    }

    static String assets() {
        String dir = System.getProperty("lumisette.assets");
        assertNotNull("the test needs -Dlumisette.assets", dir);
        return dir;
    }

    static Game start() throws IOException {
        Game game = new Game(Files.createTempDirectory("lumi-java-"));
        NativeTesting.collectTrace(true);
        NativeBridge.setHost(game);
        assertTrue("nativeCreate", Lumisette.nativeCreate(assets(), game.data.toString(), WIDTH, HEIGHT));
        game.collect();
        return game;
    }

    /** Ends the game and removes its folder. */
    void destroy() throws IOException {
        Lumisette.nativeDestroy();
        collect();
        NativeBridge.setHost(null);
        try (Stream<Path> walk = Files.walk(data)) {
            walk.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
    }

    @Override
    public void onMessage(String json) {
        sent.add(json);
        desktop.onMessage(json);
        RuntimeException e = throwOnMessage;
        if (e != null) throw e;
    }

    @Override
    public void openUrl(String url) {
        urls.add(url);
        desktop.openUrl(url);
    }

    /** The method names the game sent, in order. */
    List<String> sentNames() {
        List<String> names = new ArrayList<>();
        synchronized (sent) {
            for (String json : sent) {
                Matcher m = METHOD.matcher(json);
                names.add(m.find() ? m.group(1) : "?");
            }
        }
        return names;
    }

    void collect() {
        String[] lines = NativeTesting.takeTrace();
        if (lines != null) Collections.addAll(trace, lines);
    }

    /** Frame by frame, the host's answers first, as a host's loop does. */
    void step(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += FRAME) {
            desktop.advance(FRAME);
            Lumisette.nativeStep(FRAME);
        }
        collect();
    }

    void stepUntil(String what, double maxSeconds, BooleanSupplier done) {
        for (double t = 0; t < maxSeconds; t += FRAME) {
            if (done.getAsBoolean()) return;
            step(FRAME);
        }
        if (!done.getAsBoolean()) fail(what + " did not happen within " + maxSeconds + " s");
    }

    boolean traced(String... parts) {
        for (String line : trace) {
            boolean all = true;
            for (String p : parts) all &= line.contains(p);
            if (all) return true;
        }
        return false;
    }

    boolean sceneReady(String name) {
        return traced("\"ev\":\"scene\",\"name\":\"" + name + "\",\"phase\":\"ready\"");
    }

    void waitForScene(String name) {
        stepUntil(name + " ready", 60, () -> sceneReady(name));
    }

    float[] centre(String node) {
        float[] xy = NativeTesting.nodeCentre(node);
        assertNotNull("no node " + node + " in the running scene", xy);
        return xy;
    }

    void touch(int phase, int finger, float[] xy) {
        Lumisette.nativeTouch(phase, finger, xy[0], xy[1]);
        step(FRAME);
    }

    void tap(float[] xy) {
        touch(0, 0, xy);
        touch(2, 0, xy);
    }

    void tapNode(String node) {
        tap(centre(node));
    }

    /** A point given in design points (origin bottom left) as frame pixels. */
    static float[] designPoint(float x, float y) {
        return new float[] {x * WIDTH / 960f, HEIGHT - y * HEIGHT / 640f};
    }

    ByteBuffer draw() {
        Lumisette.nativeDraw(frame);
        return frame;
    }

    /** Draws into the test's buffer: whether a new frame was written. */
    boolean drawNew() {
        return Lumisette.nativeDraw(frame);
    }

    ByteBuffer frame() {
        return frame;
    }

    /** The RGBA bytes of one pixel of the last frame drawn. */
    int[] pixel(int x, int y) {
        int i = 4 * (y * WIDTH + x);
        return new int[] {frame.get(i) & 0xff, frame.get(i + 1) & 0xff, frame.get(i + 2) & 0xff, frame.get(i + 3) & 0xff};
    }

    /** From launch to the main menu. */
    static Game toMainMenu() throws IOException {
        Game game = start();
        game.waitForScene("MainMenu");
        return game;
    }

    /** From the main menu to the level map, the banner answered. */
    void toSelection() {
        step(1.0);
        tapNode("playBtn");
        waitForScene("GamePlaySceneSelection");
        step(3.5);
    }

    static Path testData(String name) {
        return Paths.get(System.getProperty("java.io.tmpdir"), name);
    }
}
