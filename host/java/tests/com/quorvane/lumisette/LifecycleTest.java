package com.quorvane.lumisette;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import java.io.File;
import java.util.List;
import org.junit.AfterClass;
import org.junit.Test;

/** The activity's lifecycle in one process: background and foreground, destroyed and created again. */
public class LifecycleTest {
    private static int threads() {
        String[] tasks = new File("/proc/self/task").list();
        return tasks == null ? -1 : tasks.length;
    }

    private static final String REPORT =
            "{\"calling_method_name\":\"returnFromBanner\",\"calling_method_params\":{\"bundleid\":\"100\"}}";

    @Test
    public void destroyedAndCreatedThreeTimesEachGameStartsCleanAndPlays() throws Exception {
        int threadsAfterFirst = -1;
        for (int run = 0; run < 3; ++run) {
            Game game = Game.toMainMenu();
            try {
                // A banner report before any banner request finds no callback: none is left
                // from the game before.
                NativeBridge.nativeReceive(REPORT);
                game.step(0.1);
                assertEquals("run " + run, List.of("hideAd"), game.sentNames());
                assertTrue(game.traced("no callback registered under that name"));

                game.toSelection();
                assertEquals(List.of("hideAd", "loadAdMobBanner", "showAd", "hideAd", "showAd"),
                        game.sentNames().subList(0, 5));
                game.tapNode("bg/Button_1");
                game.waitForScene("GamePlaySceneDressUp");
                game.stepUntil("the interstitial", 10, () -> game.sentNames().contains("loadAdMobInterstitial"));
                assertFalse(Lumisette.nativeCreate(Game.assets(), game.data.toString(), 960, 640));
            } finally {
                game.destroy();
            }
            // After the end nothing reaches a game.
            NativeBridge.nativeReceive(REPORT);
            Lumisette.nativeStep(1.0);
            if (run == 0) threadsAfterFirst = threads();
            else assertEquals("threads after run " + run, threadsAfterFirst, threads());
        }
    }

    /** The process ends with a game running (a host that never calls nativeDestroy): it exits cleanly. */
    @AfterClass
    public static void leaveAGameRunning() throws Exception {
        Game.toMainMenu().step(1.0);
    }

    @Test
    public void theBackgroundFreezesTheGameAndTheForegroundGoesOn() throws Exception {
        Game game = Game.start();
        try {
            game.waitForScene("Policy");
            Lumisette.nativePause();
            game.step(10.0);
            assertFalse("nothing moves in the background", game.sceneReady("Splash"));
            Lumisette.nativeResume();
            game.waitForScene("Splash");
        } finally {
            game.destroy();
        }
    }

    @Test
    public void yesInTheExitDialogTellsTheHostOnceFromThatStepAndLaterStepsDoNothing() throws Exception {
        Game game = Game.toMainMenu();
        int[] quits = {0};
        boolean[] inStep = {false};
        boolean[] quitInStep = {false};
        NativeBridge.setHost(new NativeBridge.Host() {
            @Override
            public void onMessage(String json) {
                game.onMessage(json);
            }

            @Override
            public void openUrl(String url) {
                game.openUrl(url);
            }

            @Override
            public void onQuit() {
                ++quits[0];
                quitInStep[0] = inStep[0];
            }
        });
        try {
            game.toSelection();
            Lumisette.nativeKey(4, true);
            Lumisette.nativeKey(4, false);
            game.step(1.0);
            float[] yes = game.centre("exitMenu/yes");
            Lumisette.nativeTouch(0, 0, yes[0], yes[1]);
            Lumisette.nativeTouch(2, 0, yes[0], yes[1]);
            for (int i = 0; i < 30 && quits[0] == 0; ++i) {
                inStep[0] = true;
                Lumisette.nativeStep(Game.FRAME);
                inStep[0] = false;
            }
            assertEquals("onQuit", 1, quits[0]);
            assertTrue("called from inside the step", quitInStep[0]);
            game.collect();
            int before = game.trace.size();
            game.step(2.0);
            List<String> after = game.trace.subList(before, game.trace.size());
            assertEquals("told once", 1, quits[0]);
            assertTrue("nothing moves after the end: " + after,
                    after.stream().allMatch(l -> l.contains("jni: nativeStep after the game has ended")));
            assertFalse(after.isEmpty());
        } finally {
            NativeBridge.setHost(game);
            game.destroy();
        }
    }

    @Test
    public void theHostMayEndTheGameFromInsideItsOnMessage() throws Exception {
        Game game = Game.start();
        NativeBridge.Host ending = new NativeBridge.Host() {
            @Override
            public void onMessage(String json) {
                game.onMessage(json);
                Lumisette.nativeDestroy();  // carried out when the game's step returns
            }

            @Override
            public void openUrl(String url) {}
        };
        NativeBridge.setHost(ending);
        try {
            game.stepUntil("the first message", 30, () -> !game.sent.isEmpty());
            assertTrue(game.traced("main: the game has ended"));
            game.step(1.0);  // ignored: no game
            assertEquals(1, game.sent.size());
        } finally {
            NativeBridge.setHost(game);
            game.destroy();
        }
        // And a new one starts.
        Game again = Game.toMainMenu();
        again.destroy();
    }
}
