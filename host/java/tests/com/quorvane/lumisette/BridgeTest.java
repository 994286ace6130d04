package com.quorvane.lumisette;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.atomic.AtomicReference;
import org.junit.AfterClass;
import org.junit.BeforeClass;
import org.junit.Test;

/**
 * The bridge's crossing points on a real JVM: what the characters of a Java string become on
 * the native side, the local references and memory of many messages, a host that throws, and a
 * host answering from another thread. The game waits on the level map, where the banner report
 * ("returnFromBanner" with "bundleid") is registered.
 */
public class BridgeTest {
    private static Game game;

    @BeforeClass
    public static void toTheMap() throws Exception {
        game = Game.toMainMenu();
        game.toSelection();
    }

    @AfterClass
    public static void end() throws Exception {
        game.destroy();
    }

    private static String report(String bundleid, String note) {
        return "{\"calling_method_name\":\"returnFromBanner\",\"calling_method_params\":{\"bundleid\":\"" + bundleid
                + "\",\"note\":\"" + note + "\"}}";
    }

    /** The value of a JSON text member in a trace line, unescaped (the trace is ASCII-only). */
    private static String member(String line, String name) {
        int at = line.indexOf("\"" + name + "\":\"");
        if (at < 0) return null;
        StringBuilder out = new StringBuilder();
        for (int i = at + name.length() + 4; i < line.length(); ++i) {
            char c = line.charAt(i);
            if (c == '"') return out.toString();
            if (c != '\\') {
                out.append(c);
                continue;
            }
            char e = line.charAt(++i);
            switch (e) {
                case 'u' -> {
                    out.append((char) Integer.parseInt(line.substring(i + 1, i + 5), 16));
                    i += 4;
                }
                case 'n' -> out.append('\n');
                case 't' -> out.append('\t');
                case 'r' -> out.append('\r');
                case 'b' -> out.append('\b');
                case 'f' -> out.append('\f');
                default -> out.append(e);
            }
        }
        return null;
    }

    /** The texts the bridge got from the host, as the native side read them. */
    private static List<String> received(List<String> lines) {
        List<String> texts = new ArrayList<>();
        for (String line : lines)
            if (line.contains("\"ev\":\"bridge\",\"dir\":\"in\"")) texts.add(member(line, "json"));
        return texts;
    }

    private static List<String> logs(List<String> lines) {
        List<String> texts = new ArrayList<>();
        for (String line : lines)
            if (line.contains("\"ev\":\"log\"")) texts.add(member(line, "text"));
        return texts;
    }

    @Test
    public void charactersArriveAsTheyAreAndTheBridgeRulesOnThem() {
        record Case(String json, String outcome) {}
        // Handled: the report's number is logged and "hideAd" goes back. Dropped: the reason.
        Case[] cases = {
            new Case(report("120", "\u00e9t\u00e9 \u00e0 No\u00ebl"), "not ASCII"),
            new Case(report("121", "\\u00e9t\\u00e9"), "ad size form java 121.000000"),
            new Case(report("122", "smile \uD83D\uDE00"), "not ASCII"),
            new Case(report("123", "\\ud83d\\ude00"), "ad size form java 123.000000"),
            new Case(report("124", "lone \uD83D surrogate"), "not ASCII"),
            new Case(report("12\u00005", "raw NUL"), "not JSON"),
            new Case(report("7\\u00003", "escaped NUL"), "ad size form java 7.000000"),
            new Case(report("126", "x") + "\u0000" + report("127", "after NUL"), "not JSON"),
        };
        for (Case c : cases) {
            int sentBefore = game.sentNames().size();
            int traceBefore = game.trace.size();
            NativeBridge.nativeReceive(c.json());
            game.step(Game.FRAME);
            List<String> lines = game.trace.subList(traceBefore, game.trace.size());
            List<String> in = received(lines);
            assertEquals(c.json(), 1, in.size());
            if (!c.json().contains("lone")) {
                assertEquals("the native side read the characters of " + c.json(), c.json(), in.get(0));
            } else {
                // An unpaired surrogate is no character: it arrives as U+FFFD.
                assertEquals(c.json().replace('\uD83D', '\uFFFD'), in.get(0));
            }
            boolean handled = c.outcome().startsWith("ad size");
            assertTrue(c.json() + " -> " + logs(lines),
                    logs(lines).stream().anyMatch(l -> l.contains(c.outcome())));
            List<String> after = game.sentNames().subList(sentBefore, game.sentNames().size());
            assertEquals(c.json(), handled ? List.of("hideAd") : List.of(), after);
        }
    }

    @Test
    public void outgoingTextIsAlwaysAValidJavaString() {
        // The game's own texts are ASCII; a text with broken UTF-8 still reaches Java, mended.
        int before = game.sent.size();
        NativeTesting.sendToHostRepeatedly("{\"calling_method_name\":\"caf\u00e9\"}", 1);
        assertEquals("{\"calling_method_name\":\"caf\u00e9\"}", game.sent.get(before));
    }

    @Test
    public void urlsAndTextsFromAWorkerReachJavaOnTheMainThreadOnly() {
        final Thread main = Thread.currentThread();
        List<String> seen = new ArrayList<>();
        NativeBridge.Host watcher = new NativeBridge.Host() {
            @Override
            public void onMessage(String json) {
                seen.add((Thread.currentThread() == main ? "main " : "other ") + json);
            }

            @Override
            public void openUrl(String url) {
                seen.add((Thread.currentThread() == main ? "main " : "other ") + url);
            }
        };
        NativeBridge.setHost(watcher);
        try {
            String link = "market://details?id=com.quorvane.caf\u00e9\uD83D\uDE00";
            NativeTesting.openUrl(link);
            assertEquals(List.of("main " + link), seen);
            seen.clear();
            NativeTesting.sendFromWorker("{\"calling_method_name\":\"savePhoto\"}", "https://example.org/a");
            assertEquals("nothing reaches Java from the worker", List.of(), seen);
            Lumisette.nativeStep(Game.FRAME);
            assertEquals(List.of("main {\"calling_method_name\":\"savePhoto\"}", "main https://example.org/a"), seen);
        } finally {
            NativeBridge.setHost(game);
        }
    }

    private static long residentKb() throws Exception {
        for (String line : Files.readAllLines(Paths.get("/proc/self/status")))
            if (line.startsWith("VmRSS:")) return Long.parseLong(line.replaceAll("[^0-9]", ""));
        throw new IllegalStateException("no VmRSS");
    }

    private static long heapUsed() {
        System.gc();
        Runtime r = Runtime.getRuntime();
        return r.totalMemory() - r.freeMemory();
    }

    @Test
    public void aHundredThousandMessagesLeaveNoReferencesOrMemoryBehind() throws Exception {
        final int n = 100_000;
        String in = "{\"calling_method_name\":\"noSuchCallback\",\"calling_method_params\":{\"k\":\"v\"}}";
        // Long enough that 100,000 of them held by leaked local references fill tens of MB.
        String out = "{\"calling_method_name\":\"hideAd\",\"calling_method_params\":{\"pad\":\"" + "x".repeat(300) + "\"}}";
        NativeTesting.collectTrace(false);
        NativeTesting.logToStderr(false);
        NativeBridge.Host counting = new NativeBridge.Host() {
            int count;
            long heapAtLast;

            @Override
            public void onMessage(String json) {
                // The last text of the burst: still inside the one native call, so every Java
                // string a leaked local reference holds is alive here.
                if (++count == n) heapAtLast = heapUsed();
            }

            @Override
            public void openUrl(String url) {}

            @Override
            public String toString() {
                return count + " " + heapAtLast;
            }
        };
        NativeBridge.setHost(counting);
        try {
            // A warm-up round, then the measured one.
            int[] rounds = {20_000, n};
            long[] rss = new long[rounds.length];
            long start = System.nanoTime();
            long heapBefore = 0;
            for (int round = 0; round < rounds.length; ++round) {
                for (int i = 0; i < rounds[round]; ++i) NativeBridge.nativeReceive(in);
                heapBefore = heapUsed();
                NativeTesting.sendToHostRepeatedly(out, rounds[round]);
                rss[round] = residentKb();
            }
            String[] counted = counting.toString().split(" ");
            assertEquals(n + rounds[0], Integer.parseInt(counted[0]));
            long heapHeld = Long.parseLong(counted[1]) - heapBefore;
            System.err.printf("after %d and %d more messages each way: resident %d, %d KB; Java heap held by the burst %d KB"
                    + " (%.1f s)%n", rounds[0], n, rss[0], rss[1], heapHeld / 1024, (System.nanoTime() - start) / 1e9);
            assertTrue("the burst holds " + heapHeld / 1024 + " KB of Java strings", heapHeld < 4 * 1024 * 1024);
            assertTrue("memory grows: " + rss[0] + " -> " + rss[1] + " KB", rss[1] - rss[0] < 16 * 1024);
        } finally {
            NativeBridge.setHost(game);
            NativeTesting.logToStderr(true);
            NativeTesting.collectTrace(true);
        }
        // The game goes on.
        game.step(0.5);
    }

    @Test
    public void anExceptionFromTheHostIsLoggedAndTheGameGoesOn() {
        game.throwOnMessage = new IllegalStateException("the host broke");
        int before = game.sent.size();
        try {
            NativeTesting.sendToHostRepeatedly("{\"calling_method_name\":\"hideAd\"}", 3);
            NativeBridge.nativeReceive(report("90", "x"));
            game.step(0.2);
        } finally {
            game.throwOnMessage = null;
        }
        // Every message still went out, each exception was cleared and logged.
        assertEquals(4, game.sent.size() - before);
        // A host that steps or draws the game from inside onMessage is refused; the game goes on.
        NativeBridge.setHost(new NativeBridge.Host() {
            @Override
            public void onMessage(String json) {
                game.onMessage(json);
                Lumisette.nativeStep(1.0);
                game.draw();
            }

            @Override
            public void openUrl(String url) {}
        });
        try {
            NativeBridge.nativeReceive(report("92", "x"));  // answered with "hideAd" at once
        } finally {
            NativeBridge.setHost(game);
        }
        game.collect();
        assertTrue(game.traced("jni: nativeStep from inside a call into the game"));
        // Logged as a warning, with the exception's class and its message.
        assertTrue(game.traced("jni: the host's onMessage threw java.lang.IllegalStateException (the host broke); the game goes on",
                "\"level\":\"warn\""));
        // So is one from openUrl, a message or not.
        NativeBridge.setHost(new NativeBridge.Host() {
            @Override
            public void onMessage(String json) {}

            @Override
            public void openUrl(String url) {
                throw new UnsupportedOperationException(url.isEmpty() ? null : "no browser");
            }
        });
        try {
            NativeTesting.openUrl("market://details?id=x");
            NativeTesting.openUrl("");
        } finally {
            NativeBridge.setHost(game);
        }
        game.collect();
        assertTrue(game.traced("jni: the host's openUrl threw java.lang.UnsupportedOperationException (no browser)", "warn"));
        assertTrue(game.traced("jni: the host's openUrl threw java.lang.UnsupportedOperationException (no message)", "warn"));
        NativeBridge.nativeReceive(report("91", "x"));
        assertEquals("hideAd", game.sentNames().get(game.sentNames().size() - 1));
        game.step(0.2);
        assertTrue(game.traced("ad size form java 91.000000"));
    }

    @Test
    public void textsFromAnotherThreadWaitForTheNextStepOnTheMainThread() throws Exception {
        final Thread main = Thread.currentThread();
        AtomicReference<Thread> wrongThread = new AtomicReference<>();
        NativeBridge.Host watcher = new NativeBridge.Host() {
            @Override
            public void onMessage(String json) {
                if (Thread.currentThread() != main) wrongThread.set(Thread.currentThread());
                game.onMessage(json);
            }

            @Override
            public void openUrl(String url) {
                game.openUrl(url);
            }
        };
        NativeBridge.setHost(watcher);
        try {
            game.step(Game.FRAME);
            int before = game.sent.size();
            Thread other = new Thread(() -> NativeBridge.nativeReceive(report("80", "from a worker")));
            other.start();
            other.join();
            // Nothing was delivered beside the main thread: the text waits in the queue.
            assertEquals(before, game.sent.size());
            assertFalse(game.traced("ad size form java 80.000000"));
            game.step(Game.FRAME);
            assertTrue(game.traced("ad size form java 80.000000"));
            assertEquals(List.of("hideAd"), game.sentNames().subList(before, game.sent.size()));

            // Many texts from a thread while the main thread steps: every one arrives, in order,
            // and the game's answers reach Java on the main thread only.
            // The sender keeps within the queue's bound: at most 200 texts between two steps.
            final int n = 2000;
            java.util.concurrent.atomic.AtomicInteger steps = new java.util.concurrent.atomic.AtomicInteger();
            Thread busy = new Thread(() -> {
                for (int i = 0; i < n; ++i) {
                    if (i % 200 == 0) {
                        int seen = steps.get();
                        while (steps.get() == seen) Thread.onSpinWait();
                    }
                    NativeBridge.nativeReceive(report(Integer.toString(i % 100), "burst " + i));
                }
            });
            int sentBefore = game.sent.size();
            int traceBefore = game.trace.size();
            busy.start();
            while (busy.isAlive()) {
                game.step(Game.FRAME);
                steps.incrementAndGet();
            }
            busy.join();
            game.step(Game.FRAME);
            assertEquals(n, game.sent.size() - sentBefore);
            List<String> in = received(game.trace.subList(traceBefore, game.trace.size()));
            assertEquals(n, in.size());
            for (int i = 0; i < n; ++i) assertEquals(report(Integer.toString(i % 100), "burst " + i), in.get(i));
            assertEquals(null, wrongThread.get());
        } finally {
            NativeBridge.setHost(game);
        }
    }
}
