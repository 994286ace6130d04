package com.quorvane.lumisette;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import java.nio.ByteBuffer;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import org.junit.Test;

/** A Java host written only against the two classes plays from launch to a level and back. */
public class LaunchTest {
    private static boolean black(int[] rgba) {
        return rgba[0] < 8 && rgba[1] < 8 && rgba[2] < 8;
    }

    /** `expected` is a subsequence of `actual`. */
    private static void assertInOrder(List<String> actual, List<String> expected) {
        int at = 0;
        for (String name : actual)
            if (at < expected.size() && name.equals(expected.get(at))) ++at;
        assertEquals("in order: " + expected + " within " + actual, expected.size(), at);
    }

    @Test
    public void playsFromLaunchToALevelAPhotoAndBack() throws Exception {
        Game game = Game.toMainMenu();
        try {
            // The main menu hides the banner, and its picture is drawn.
            assertEquals(List.of("hideAd"), game.sentNames());
            game.draw();
            int lit = 0;
            for (int y = 0; y < Game.HEIGHT; y += 16)
                for (int x = 0; x < Game.WIDTH; x += 16) lit += black(game.pixel(x, y)) ? 0 : 1;
            assertTrue("the main menu's frame is drawn", lit > 1000);
            assertFalse("the top of the main menu is not covered", black(game.pixel(480, 40)));
            // The same frame into the same buffer is not written again; another buffer gets it.
            assertFalse("nothing changed", game.drawNew());
            ByteBuffer other = ByteBuffer.allocateDirect(Game.WIDTH * Game.HEIGHT * 4);
            assertTrue("another buffer", Lumisette.nativeDraw(other));
            assertEquals(game.frame().rewind(), other.rewind());
            assertTrue("back to the first buffer", game.drawNew());
            assertFalse(game.drawNew());

            // Play: the banner is asked for; the host reports 100 px; the map is shrunk under it.
            game.toSelection();
            assertTrue("the map is a new frame", game.drawNew());
            List<String> names = game.sentNames();
            assertEquals(List.of("hideAd", "loadAdMobBanner", "showAd", "hideAd", "showAd"), names.subList(0, 5));
            assertTrue(game.traced("returnFromBanner", "\"dir\":\"in\""));
            assertTrue(game.traced("scale of scene 0.843750"));
            game.draw();
            assertTrue("the banner's strip is the top cover", black(game.pixel(480, 40)));
            assertFalse("below the strip the map shows", black(game.pixel(480, 200)));

            // A level: the interstitial is prepared, shown and closed by the host.
            game.tapNode("bg/Button_1");
            game.waitForScene("GamePlaySceneDressUp");
            game.stepUntil("the interstitial", 10, () -> game.sentNames().contains("loadAdMobInterstitial"));
            assertTrue(game.sentNames().contains("requestAdMobInterstitial"));
            game.step(6.0);
            assertTrue(game.traced("onCloseReturn", "\"dir\":\"in\""));
            // The ad messages in their order: the menu's hideAd, the banner request, the report's
            // hideAd, the map shown shrunk (showAd); the level's loading screen hides the banner,
            // prepares and then shows the interstitial, and its close shows the banner again.
            assertInOrder(game.sentNames(), List.of("hideAd", "loadAdMobBanner", "hideAd", "showAd", "hideAd",
                    "requestAdMobInterstitial", "loadAdMobInterstitial", "showAd"));

            // A look and a photo: the Java host copies the capture into the gallery.
            game.tapNode("girlBtns/btn0");
            game.step(0.3);
            game.tap(Game.designPoint(740f, 364.5f));
            game.step(0.6);
            game.tapNode("camera");
            game.stepUntil("savePhoto", 5, () -> game.sentNames().contains("savePhoto"));
            Path photo = game.desktop.gallery().resolve("photo-0001.png");
            assertTrue(Files.isRegularFile(photo));
            assertArrayEquals(Files.readAllBytes(game.data.resolve("GalleryImageName.png")), Files.readAllBytes(photo));
            assertEquals("a card says so, as the phone's gallery toast would", "in the gallery: photo-0001.png",
                    game.desktop.photoCard());

            // And back to the map.
            game.tapNode("home");
            game.stepUntil("the map again", 10,
                    () -> game.trace.stream().filter(l -> l.contains("\"name\":\"GamePlaySceneSelection\",\"phase\":\"ready\"")).count() == 2);
        } finally {
            game.destroy();
        }
    }
}
