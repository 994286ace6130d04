package com.quorvane.lumisette;

import static org.junit.Assert.assertTrue;

import org.junit.Test;

/** Several fingers on the glass, as a phone's host passes them. */
public class FingersTest {
    @Test
    public void aSecondFingerRestingOnTheGlassNeitherBlocksNorStealsTheFirstOnesTap() throws Exception {
        String[] restingOn = {"home", "bg"};
        for (String rest : restingOn) {
            Game game = Game.toMainMenu();
            try {
                game.toSelection();
                // Finger 1 lands and stays, on the map's home button or on the map itself;
                // finger 0 taps the dress-up level's button.
                float[] resting = rest.equals("bg") ? Game.designPoint(60f, 300f) : game.centre(rest);
                game.touch(0, 1, resting);
                game.touch(1, 1, new float[] {resting[0] + 2, resting[1] + 1});
                float[] level = game.centre("bg/Button_1");
                game.touch(0, 0, level);
                game.touch(2, 0, level);
                game.waitForScene("GamePlaySceneDressUp");
                assertTrue(game.sceneReady("GamePlaySceneDressUp"));
                game.touch(2, 1, resting);
            } finally {
                game.destroy();
            }
        }
    }
}
