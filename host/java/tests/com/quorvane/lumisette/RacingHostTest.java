package com.quorvane.lumisette;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.io.File;
import java.nio.ByteBuffer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CyclicBarrier;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicReference;
import org.junit.Test;

/**
 * A careless host calling the lifecycle from three threads at once: the calls take turns, a
 * create while a game lives is refused, a thread never ends or steps another thread's game, and
 * the settings store comes out whole.
 */
public class RacingHostTest {
    private static final int THREADS = 3;
    private static final int ROUNDS = 20;

    /** SQLite's own check of the store ("ok" when whole), read with the system's python3. */
    private static String integrity(Path store) throws Exception {
        Process p = new ProcessBuilder("python3", "-c",
                "import sqlite3, sys; print(sqlite3.connect(sys.argv[1]).execute('pragma integrity_check').fetchone()[0])",
                store.toString()).redirectErrorStream(true).start();
        String out = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8).trim();
        assertEquals(out, 0, p.waitFor());
        return out;
    }

    @Test
    public void threeThreadsCreatingAndDestroyingAtOnceTakeTurnsAndTheStoreStaysWhole() throws Exception {
        Path data = Files.createTempDirectory("lumi-race-");
        NativeTesting.logToStderr(false);
        NativeBridge.setHost(new NativeBridge.Host() {
            @Override
            public void onMessage(String json) {}

            @Override
            public void openUrl(String url) {}
        });
        AtomicInteger created = new AtomicInteger();
        AtomicInteger refused = new AtomicInteger();
        AtomicReference<Throwable> failure = new AtomicReference<>();
        CyclicBarrier together = new CyclicBarrier(THREADS);
        String report = "{\"calling_method_name\":\"returnFromBanner\",\"calling_method_params\":{\"bundleid\":\"100\"}}";
        List<Thread> threads = new ArrayList<>();
        for (int t = 0; t < THREADS; ++t) {
            threads.add(new Thread(() -> {
                ByteBuffer frame = ByteBuffer.allocateDirect(Game.WIDTH * Game.HEIGHT * 4);
                try {
                    for (int round = 0; round < ROUNDS; ++round) {
                        together.await();
                        if (Lumisette.nativeCreate(Game.assets(), data.toString(), Game.WIDTH, Game.HEIGHT)) {
                            created.incrementAndGet();
                            NativeBridge.nativeReceive(report);
                            Lumisette.nativeStep(0.2);
                            Lumisette.nativeDraw(frame);
                            Lumisette.nativeDestroy();
                        } else {
                            refused.incrementAndGet();
                            // Calls on a game another thread made: refused, or queued for it.
                            Lumisette.nativeStep(0.2);
                            Lumisette.nativeTouch(0, 0, 10, 10);
                            NativeBridge.nativeReceive(report);
                            Lumisette.nativeDraw(frame);
                            Lumisette.nativeDestroy();
                        }
                    }
                } catch (Throwable e) {
                    failure.compareAndSet(null, e);
                    together.reset();
                }
            }));
        }
        try {
            for (Thread t : threads) t.start();
            for (Thread t : threads) t.join();
        } finally {
            NativeBridge.setHost(null);
            NativeTesting.logToStderr(true);
        }
        if (failure.get() != null) throw new AssertionError(failure.get());
        assertEquals(THREADS * ROUNDS, created.get() + refused.get());
        assertTrue("at least one game a round: " + created.get(), created.get() >= ROUNDS);
        assertTrue("some creates met a living game: " + refused.get(), refused.get() > 0);

        // The store: whole, and nothing moved aside as broken.
        assertEquals("ok", integrity(data.resolve("settings.db")));
        List<String> names = new ArrayList<>();
        for (File f : data.toFile().listFiles()) names.add(f.getName());
        assertTrue("moved aside: " + names, names.stream().noneMatch(n -> n.contains("broken")));
        String log = Files.readString(data.resolve("lumisette.log"));
        assertTrue(log, !log.contains("moved it aside"));

        // And the library still plays a game.
        Game.toMainMenu().destroy();
        for (File f : data.toFile().listFiles()) f.delete();
        data.toFile().delete();
    }
}
