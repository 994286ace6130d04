package com.quorvane.lumisette;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.atomic.AtomicReference;
import org.junit.Test;

/**
 * The game's sound pulled as a host's audio thread pulls it: nativeAudio on a thread of its own
 * while the main thread steps, taps and ends the game.
 */
public class AudioTest {
    private static final int FRAMES = 1024;

    /** One pull: when it began (the main thread's phase then), its frames and loudness. */
    private record Pull(int phase, int frames, double rms, int peak) {}

    private static Pull pull(ByteBuffer pcm, int phase) {
        int n = Lumisette.nativeAudio(pcm);
        double sum = 0;
        int peak = 0;
        for (int i = 0; i < n * 2; ++i) {
            int s = pcm.getShort(2 * i);
            sum += (double) s * s;
            peak = Math.max(peak, Math.abs(s));
        }
        return new Pull(phase, n, n > 0 ? Math.sqrt(sum / (n * 2)) : 0, peak);
    }

    private static int count(List<Pull> pulls, int phase) {
        synchronized (pulls) {
            return (int) pulls.stream().filter(p -> p.phase() == phase).count();
        }
    }

    private static void setPhase(int[] phase, int now) {
        synchronized (phase) {
            phase[0] = now;
        }
    }

    @Test
    public void theMusicIsHeardFromTheAudioThreadUntilSwitchedOffAndNothingAfterTheEnd() throws Exception {
        // 0: the music is on; 1: the sound button was pressed (the step that did it has returned);
        // 2: the game has been destroyed; 3: the puller stops.
        int[] phase = {0};
        List<Pull> pulls = new ArrayList<>();
        AtomicReference<Throwable> failure = new AtomicReference<>();
        ByteBuffer pcm = ByteBuffer.allocateDirect(FRAMES * 4).order(ByteOrder.LITTLE_ENDIAN);
        assertEquals("no game: nothing", 0, Lumisette.nativeAudio(pcm));

        // The level map: its music, and no effect (it stops them all when it is ready).
        Game game = Game.toMainMenu();
        game.toSelection();
        Thread audio = new Thread(() -> {
            try {
                while (true) {
                    int now;
                    synchronized (phase) {
                        now = phase[0];
                    }
                    if (now == 3) return;
                    Pull p = pull(pcm, now);
                    synchronized (pulls) {
                        pulls.add(p);
                    }
                    Thread.sleep(2);
                }
            } catch (Throwable t) {
                failure.set(t);
            }
        }, "audio");
        try {
            assertTrue(game.traced("\"ev\":\"music\",\"file\":\"sounds/bg.mp3\""));
            audio.start();
            // The game goes on, frame by frame, while the audio thread pulls.
            while (count(pulls, 0) < 5) game.step(Game.FRAME);
            game.tapNode("soundButton");
            assertTrue("switched off", game.traced("\"ev\":\"musicVolume\",\"v\":0.0"));
            setPhase(phase, 1);
            while (count(pulls, 1) < 5) game.step(Game.FRAME);
        } finally {
            game.destroy();
        }
        setPhase(phase, 2);
        while (count(pulls, 2) < 3 && failure.get() == null) Thread.sleep(1);
        setPhase(phase, 3);
        audio.join();
        if (failure.get() != null) throw new AssertionError("the audio thread failed", failure.get());

        List<Pull> on = new ArrayList<>(), off = new ArrayList<>(), ended = new ArrayList<>();
        for (Pull p : pulls) (p.phase() == 0 ? on : p.phase() == 1 ? off : ended).add(p);
        assertTrue("the music sounds: " + on, on.stream().allMatch(p -> p.frames() == FRAMES)
                && on.stream().anyMatch(p -> p.rms() > 1000));
        // The first pull after the switch carries the volume's 5 ms fade; then silence.
        for (Pull p : off.subList(1, off.size())) assertEquals("silent once off: " + off, 0, p.peak());
        for (Pull p : ended) assertEquals("no game, no frames", 0, p.frames());
    }

    @Test
    public void aHeapBufferOrOneLessThanAFrameIsRefusedWithALine() throws Exception {
        Game game = Game.toMainMenu();
        try {
            assertEquals(0, Lumisette.nativeAudio(ByteBuffer.allocate(4096)));
            assertEquals(0, Lumisette.nativeAudio(null));
            assertEquals(0, Lumisette.nativeAudio(ByteBuffer.allocateDirect(3)));
            // An odd size: the whole frames it holds.
            assertEquals(2, Lumisette.nativeAudio(ByteBuffer.allocateDirect(11)));
            game.step(Game.FRAME);
            assertTrue(game.traced("nativeAudio needs a direct ByteBuffer"));
            assertTrue(game.traced("nativeAudio with a buffer of 3 bytes"));
        } finally {
            game.destroy();
        }
    }
}
