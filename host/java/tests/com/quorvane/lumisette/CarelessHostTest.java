package com.quorvane.lumisette;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import java.nio.ByteBuffer;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;
import org.junit.Test;

/**
 * A host that calls the boundary wrongly: every refusal is a warn line naming the call and why
 * (on stderr, in the trace, and in DATA/lumisette.log while a game runs), and a flood of texts
 * from another thread is bounded, its excess dropped and counted in one line.
 */
public class CarelessHostTest {
    private record Refusal(String what, Runnable call, String line) {}

    private static final String REPORT =
            "{\"calling_method_name\":\"returnFromBanner\",\"calling_method_params\":{\"bundleid\":\"100\"}}";

    /** The warn lines (their texts) among trace lines. */
    private static List<String> warnings(List<String> lines) {
        List<String> out = new ArrayList<>();
        for (String line : lines)
            if (line.contains("\"ev\":\"log\"") && line.contains("\"level\":\"warn\"")) out.add(line);
        return out;
    }

    private static void assertRefused(Game game, Refusal r) {
        int before = game.trace.size();
        r.call().run();
        game.collect();
        List<String> warned = warnings(game.trace.subList(before, game.trace.size()));
        assertTrue(r.what() + ": a warn line with \"" + r.line() + "\" in " + warned,
                warned.stream().anyMatch(l -> l.contains(r.line())));
    }

    private static Refusal[] withoutAGame(String when) {
        ByteBuffer frame = ByteBuffer.allocateDirect(Game.WIDTH * Game.HEIGHT * 4);
        String none = "with no game running";
        return new Refusal[] {
            new Refusal(when + " step", () -> Lumisette.nativeStep(0.1), "jni: nativeStep " + none),
            new Refusal(when + " draw", () -> Lumisette.nativeDraw(frame), "jni: nativeDraw " + none),
            new Refusal(when + " touch", () -> Lumisette.nativeTouch(0, 0, 5, 5), "jni: nativeTouch " + none),
            new Refusal(when + " key", () -> Lumisette.nativeKey(4, true), "jni: nativeKey " + none),
            new Refusal(when + " resize", () -> Lumisette.nativeResize(800, 600), "jni: nativeResize " + none),
            new Refusal(when + " pause", Lumisette::nativePause, "jni: nativePause " + none),
            new Refusal(when + " resume", Lumisette::nativeResume, "jni: nativeResume " + none),
            new Refusal(when + " destroy", Lumisette::nativeDestroy, "jni: nativeDestroy " + none),
            new Refusal(when + " receive", () -> NativeBridge.nativeReceive(REPORT), "jni: nativeReceive " + none),
        };
    }

    @Test
    public void everyRefusedCallIsAWarnLineNamingTheCallAndWhy() throws Exception {
        Game game = Game.start();
        String data = game.data.toString();
        Refusal[] living = {
            new Refusal("a heap buffer", () -> assertFalse(Lumisette.nativeDraw(ByteBuffer.allocate(Game.WIDTH * Game.HEIGHT * 4))),
                    "jni: nativeDraw with a heap ByteBuffer"),
            new Refusal("a small buffer", () -> assertFalse(Lumisette.nativeDraw(ByteBuffer.allocateDirect(100))),
                    "jni: nativeDraw needs a direct buffer of 2457600 bytes (960 x 640 x 4), got 100"),
            new Refusal("no buffer", () -> Lumisette.nativeDraw(null), "jni: nativeDraw(null)"),
            new Refusal("a second create", () -> assertFalse(Lumisette.nativeCreate(Game.assets(), data, 960, 640)),
                    "jni: nativeCreate while a game runs"),
            new Refusal("a bad size", () -> Lumisette.nativeResize(0, 640), "jni: nativeResize to 0 x 640 pixels"),
            new Refusal("a bad phase", () -> Lumisette.nativeTouch(7, 0, 1, 1), "jni: nativeTouch with phase 7"),
            new Refusal("no point", () -> Lumisette.nativeTouch(0, 0, Float.NaN, 1), "jni: nativeTouch with a point that is not a number"),
            new Refusal("no time", () -> Lumisette.nativeStep(Double.NaN), "jni: nativeStep(nan): not a time"),
            new Refusal("no text", () -> NativeBridge.nativeReceive(null), "jni: nativeReceive(null)"),
            new Refusal("another thread", () -> {
                Thread other = new Thread(() -> Lumisette.nativePause());
                other.start();
                try {
                    other.join();
                } catch (InterruptedException e) {
                    throw new AssertionError(e);
                }
            }, "jni: nativePause called on another thread than nativeCreate's"),
        };
        try {
            for (Refusal r : living) assertRefused(game, r);
            // While the game runs the lines are in its log file too, as the desktop runner's are.
            String log = Files.readString(game.data.resolve("lumisette.log"));
            assertTrue(log, log.contains("warning: jni: nativeDraw with a heap ByteBuffer"));
            assertTrue(log, log.contains("warning: jni: nativeResize to 0 x 640 pixels"));
        } finally {
            game.destroy();
        }
        for (Refusal r : withoutAGame("after destroy")) assertRefused(game, r);
        assertRefused(game, new Refusal("a bad first size",
                () -> assertFalse(Lumisette.nativeCreate(Game.assets(), data, 0, 640)), "jni: nativeCreate with a frame of 0 x 640 pixels"));
    }

    /** Texts from a second thread while the main thread does not step. */
    private static void flood(List<String> texts) throws InterruptedException {
        Thread other = new Thread(() -> {
            for (String t : texts) NativeBridge.nativeReceive(t);
        });
        other.start();
        other.join();
    }

    private static String numbered(int i, int padTo) {
        String head = "{\"calling_method_name\":\"noSuchCallback\",\"calling_method_params\":{\"n\":\"" + i + "\",\"pad\":\"";
        String tail = "\"}}";
        return head + "x".repeat(Math.max(0, padTo - head.length() - tail.length())) + tail;
    }

    @Test
    public void theQueueFromAnotherThreadIsBoundedAndTheNewestAreDroppedAndCounted() throws Exception {
        Game game = Game.start();
        try {
            game.step(0.2);
            NativeTesting.logToStderr(false);
            record Flood(String what, int count, int bytes, int delivered) {}
            Flood[] floods = {
                // 1,000 entries at most.
                new Flood("1,500 small texts", 1500, 60, 1000),
                // 1 MiB at most: 17 texts of 60 KB fit.
                new Flood("20 texts of 60 KB", 20, 60 * 1024, 17),
            };
            for (Flood f : floods) {
                List<String> texts = new ArrayList<>();
                for (int i = 0; i < f.count(); ++i) texts.add(numbered(i, f.bytes()));
                int before = game.trace.size();
                flood(texts);
                game.step(Game.FRAME);
                List<String> lines = game.trace.subList(before, game.trace.size());
                List<String> in = new ArrayList<>();
                for (String l : lines)
                    if (l.contains("\"ev\":\"bridge\",\"dir\":\"in\"")) in.add(l);
                assertEquals(f.what(), f.delivered(), in.size());
                // The oldest are kept, in order.
                for (int i = 0; i < in.size(); ++i)
                    assertTrue(f.what() + " #" + i, in.get(i).contains("\\\"n\\\":\\\"" + i + "\\\""));
                List<String> dropped = warnings(lines).stream().filter(l -> l.contains("was full")).toList();
                assertEquals(f.what() + ": one line for the drops", 1, dropped.size());
                assertTrue(dropped.get(0), dropped.get(0).contains(
                        "dropped the " + (f.count() - f.delivered()) + " newest host messages"));
            }

            // Over the bridge's 64 KB a text is refused where it comes in, on any thread.
            record Big(String what, String text) {}
            Big[] bigs = {
                new Big("64 KB and one byte", numbered(0, 64 * 1024 + 1)),
                new Big("40,000 two-byte characters", numbered(0, 40_000).replace('x', '\u00e9')),
                new Big("1 MB", numbered(0, 1 << 20)),
            };
            for (Big b : bigs) {
                for (boolean onMain : new boolean[] {true, false}) {
                    int before = game.trace.size();
                    if (onMain) NativeBridge.nativeReceive(b.text());
                    else flood(List.of(b.text()));
                    game.step(Game.FRAME);
                    List<String> lines = game.trace.subList(before, game.trace.size());
                    assertFalse(b.what(), lines.stream().anyMatch(l -> l.contains("\"ev\":\"bridge\",\"dir\":\"in\"")));
                    assertTrue(b.what() + " " + warnings(lines), warnings(lines).stream().anyMatch(
                            l -> l.contains("jni: nativeReceive with a message of") && l.contains("over the bridge's 64 KB; refused")));
                }
            }
            // The queue takes texts again, and the game answers.
            game.step(0.2);
            NativeTesting.logToStderr(true);
        } finally {
            game.destroy();
        }
    }
}
