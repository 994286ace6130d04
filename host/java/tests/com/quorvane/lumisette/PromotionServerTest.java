package com.quorvane.lumisette;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import com.quorvane.lumisette.desktop.SampleFeed;
import com.quorvane.lumisette.desktop.SwingHost;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.net.InetAddress;
import java.net.Socket;
import java.nio.charset.StandardCharsets;
import java.nio.file.Paths;
import org.junit.Test;

/**
 * The Java host's promotion server: its three options, the sample feed it serves from the
 * built assets, and the library taking the address the host names.
 */
public class PromotionServerTest {
    private static SampleFeed feed() throws IOException {
        return SampleFeed.start(Paths.get(Game.assets(), SampleFeed.FOLDER));
    }

    /** The whole answer to one request line, sent as it stands. */
    private static String request(SampleFeed feed, String line) throws IOException {
        String head = line + "\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        int port = Integer.parseInt(feed.base().substring(feed.base().lastIndexOf(':') + 1));
        try (Socket s = new Socket(InetAddress.getLoopbackAddress(), port)) {
            s.getOutputStream().write(head.getBytes(StandardCharsets.US_ASCII));
            ByteArrayOutputStream out = new ByteArrayOutputStream();
            InputStream in = s.getInputStream();
            byte[] buffer = new byte[8192];
            for (int n; (n = in.read(buffer)) > 0;) out.write(buffer, 0, n);
            return out.toString(StandardCharsets.ISO_8859_1);
        }
    }

    private static int status(String answer) {
        return Integer.parseInt(answer.substring(9, 12));
    }

    @Test
    public void theSampleFeedServesItsFolderAndNothingElse() throws IOException {
        try (SampleFeed feed = feed()) {
            assertTrue(feed.base().startsWith("http://127.0.0.1:"));
            String list = request(feed, "GET /quorvane_extra/universal/back_exit.xml HTTP/1.1");
            assertEquals(200, status(list));
            assertTrue(list, list.contains("<img>" + feed.base() + "/pictures/exitImage.png</img>"));
            assertEquals(200, status(request(feed, "GET /pictures/adImage.png HTTP/1.1")));
            String[][] refused = {
                {"GET /../manifest.json HTTP/1.1", "404"},
                {"GET /pictures/../../manifest.json HTTP/1.1", "404"},
                {"GET /pictures/%2e%2e/%2e%2e/manifest.json HTTP/1.1", "404"},
                {"GET /pictures HTTP/1.1", "404"},
                {"POST /quorvane_extra/universal/back_exit.xml HTTP/1.1", "405"},
            };
            for (String[] r : refused) {
                String answer = request(feed, r[0]);
                assertEquals(r[0], Integer.parseInt(r[1]), status(answer));
                assertFalse(r[0], answer.contains("\"files\""));  // nothing of the manifest
            }
        }
    }

    @Test
    public void theOptionsNameAtMostOnePromotionServer() {
        assertNull(SwingHost.Options.parse(new String[] {}).promoServer);
        assertEquals("", SwingHost.Options.parse(new String[] {"--offline"}).promoServer);
        assertEquals("http://127.0.0.1:8080",
                SwingHost.Options.parse(new String[] {"--promo-server", "http://127.0.0.1:8080"}).promoServer);
        assertTrue(SwingHost.Options.parse(new String[] {"--sample-feed"}).sampleFeed);
        String[][] wrong = {
            {"--promo-server", "ftp://x"},
            {"--promo-server"},
            {"--offline", "--sample-feed"},
            {"--promo-server", "http://x", "--offline"},
        };
        for (String[] args : wrong) {
            try {
                SwingHost.Options.parse(args);
                fail("accepted " + String.join(" ", args));
            } catch (IllegalArgumentException expected) {
                // the message goes to the terminal with the usage
            }
        }
    }

    @Test
    public void theGameTakesItsPromotionFromTheServerTheHostNames() throws Exception {
        try (SampleFeed feed = feed()) {
            Lumisette.nativeSetPromotionServer(feed.base());
            Game game = Game.start();
            try {
                // The network answers in real time: step the game until the three pictures are in.
                long until = System.nanoTime() + 20_000_000_000L;
                while (count(game, "\"ev\":\"download\"") < 3 && System.nanoTime() < until) {
                    game.step(Game.FRAME);
                    Thread.sleep(5);
                }
                assertEquals(3, count(game, "\"ev\":\"download\"", "\"ok\":true", feed.base()));
                assertTrue("both lists", count(game, "\"ev\":\"http\"", "\"status\":200", feed.base()) >= 2);
            } finally {
                game.destroy();
                Lumisette.nativeSetPromotionServer(null);
            }
        }
    }

    private static long count(Game game, String... parts) {
        return game.trace.stream().filter(line -> {
            for (String p : parts) if (!line.contains(p)) return false;
            return true;
        }).count();
    }
}
