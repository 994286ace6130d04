package com.quorvane.lumisette.desktop;

import com.quorvane.lumisette.Lumisette;
import com.quorvane.lumisette.NativeBridge;
import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Dimension;
import java.awt.Font;
import java.awt.FontMetrics;
import java.awt.Graphics;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.event.KeyAdapter;
import java.awt.event.KeyEvent;
import java.awt.event.MouseAdapter;
import java.awt.event.MouseEvent;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;
import java.io.File;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.IntBuffer;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import javax.imageio.ImageIO;
import javax.sound.sampled.AudioFormat;
import javax.sound.sampled.AudioSystem;
import javax.sound.sampled.LineUnavailableException;
import javax.sound.sampled.SourceDataLine;
import javax.swing.JFrame;
import javax.swing.JPanel;
import javax.swing.SwingUtilities;
import javax.swing.Timer;

/**
 * The game in a Swing window, as the phone's Java host runs it: the game stepped 30 times a second
 * and the window drawn again only when nativeDraw says the frame changed (or the host's own
 * pictures did), the mouse as finger 0, Escape (or Backspace) as the back key, a minimised window as the
 * background, and the {@link DesktopHost} answering the bridge, its stand-ins drawn over the game.
 * When the game ends (the player says yes to quitting) the window closes and the process exits
 * with 0. Everything runs on the Swing event thread, which is the game's main thread, except the
 * sound: a thread of its own pulls it with nativeAudio and plays it through javax.sound.sampled
 * (silent, said once, where there is no audio line).
 *
 * <p>Options: --assets DIR, --data DIR, --width PX, --height PX, --banner-height PX,
 * --interstitial-close SECONDS, --tap SECONDS X Y (a tap of finger 0 at that pixel once the game
 * has run that long; repeatable), --key SECONDS CODE (an Android key pressed and released then;
 * 4 is the back key; repeatable), --shot SECONDS FILE (writes the window's picture once the game
 * has run that long, and quits). Both count the game's own clock, not the wall clock, so a slow
 * machine shows the same moment of the game.
 */
public final class SwingHost extends JPanel {
    private static final long serialVersionUID = 1L;
    private static final int FRAME_MS = 1000 / 30;

    private final transient DesktopHost host;
    private final int width;
    private final int height;
    private final transient ByteBuffer pixels;
    private final transient BufferedImage frame;
    // The picture's own pixels (0xAARRGGBB, premultiplied); the frame as nativeDraw wrote it,
    // as words, now and the last time.
    private final int[] shown;
    private final transient IntBuffer words;
    private int[] incoming;
    private int[] taken;
    private long lastTick = System.nanoTime();
    private boolean fingerDown;
    // The seconds the game has been stepped, and what to do once it has run so long.
    private double gameSeconds;
    private final transient java.util.List<Cue> cues = new java.util.ArrayList<>();
    // What the host's stand-ins showed when last drawn.
    private transient Object standInsShown;

    private record Cue(double at, Runnable action) {}

    private SwingHost(DesktopHost host, int width, int height) {
        this.host = host;
        this.width = width;
        this.height = height;
        this.pixels = ByteBuffer.allocateDirect(width * height * 4);
        this.frame = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB_PRE);
        this.shown = ((DataBufferInt) frame.getRaster().getDataBuffer()).getData();
        this.words = pixels.order(ByteOrder.LITTLE_ENDIAN).asIntBuffer();
        this.incoming = new int[width * height];
        this.taken = new int[width * height];
        // Nothing taken yet: a word no frame of the game has (alpha 1 over black), so the first
        // frame is taken whole.
        Arrays.fill(taken, 0x01000000);
        setPreferredSize(new Dimension(width, height));
        setFocusable(true);
        MouseAdapter mouse = new MouseAdapter() {
            @Override
            public void mousePressed(MouseEvent e) {
                if (e.getButton() != MouseEvent.BUTTON1) return;
                fingerDown = true;
                touch(0, e);
            }

            @Override
            public void mouseDragged(MouseEvent e) {
                if (fingerDown) touch(1, e);
            }

            @Override
            public void mouseReleased(MouseEvent e) {
                if (e.getButton() != MouseEvent.BUTTON1 || !fingerDown) return;
                fingerDown = false;
                touch(2, e);
            }
        };
        addMouseListener(mouse);
        addMouseMotionListener(mouse);
        addKeyListener(new KeyAdapter() {
            @Override
            public void keyPressed(KeyEvent e) {
                if (isBack(e)) Lumisette.nativeKey(4, true);
            }

            @Override
            public void keyReleased(KeyEvent e) {
                if (isBack(e)) Lumisette.nativeKey(4, false);
            }
        });
    }

    private static boolean isBack(KeyEvent e) {
        return e.getKeyCode() == KeyEvent.VK_ESCAPE || e.getKeyCode() == KeyEvent.VK_BACK_SPACE;
    }

    private void touch(int phase, MouseEvent e) {
        // The panel may be drawn larger or smaller than the frame.
        float x = e.getX() * (float) width / Math.max(1, getWidth());
        float y = e.getY() * (float) height / Math.max(1, getHeight());
        Lumisette.nativeTouch(phase, 0, x, y);
    }

    /**
     * One tick of the 30 fps timer: the host's answers, the game's frames, and the picture when
     * it changed.
     */
    private void tick() {
        long nowNanos = System.nanoTime();
        double seconds = Math.min(0.5, (nowNanos - lastTick) / 1e9);
        lastTick = nowNanos;
        host.advance(seconds);
        Lumisette.nativeStep(seconds);
        if (Lumisette.nativeDraw(pixels)) showChanges();
        Object standIns = java.util.List.of(host.bannerShown(), host.interstitialShown(), host.urlCards());
        if (!standIns.equals(standInsShown)) {
            standInsShown = standIns;
            repaint();
        }
        gameSeconds += seconds;
        runDueCues();
    }

    /**
     * Takes the new frame into the window's picture and draws again only the part that changed
     * (a menu's one bobbing button is a small box, not the whole window).
     */
    private void showChanges() {
        words.rewind();
        words.get(incoming);
        int x0 = width, y0 = height, x1 = -1, y1 = -1;
        for (int y = 0; y < height; ++y) {
            int row = y * width;
            int first = Arrays.mismatch(incoming, row, row + width, taken, row, row + width);
            if (first < 0) continue;
            int last = width - 1;
            while (last > first && incoming[row + last] == taken[row + last]) --last;
            for (int i = row + first; i <= row + last; ++i) {
                // R, G, B, A bytes read as a little-endian word are 0xAABBGGRR; the picture's
                // words are 0xAARRGGBB.
                int p = incoming[i];
                shown[i] = (p & 0xff00ff00) | ((p >>> 16) & 0xff) | ((p & 0xff) << 16);
            }
            x0 = Math.min(x0, first);
            x1 = Math.max(x1, last);
            y0 = Math.min(y0, y);
            y1 = y;
        }
        int[] swap = taken;
        taken = incoming;
        incoming = swap;
        if (x1 < 0) return;
        double sx = getWidth() / (double) width;
        double sy = getHeight() / (double) height;
        int left = (int) Math.floor(x0 * sx) - 1;
        int top = (int) Math.floor(y0 * sy) - 1;
        repaint(left, top, (int) Math.ceil((x1 + 1) * sx) + 1 - left, (int) Math.ceil((y1 + 1) * sy) + 1 - top);
    }

    /** Runs `action` on the first tick at which the game has run `seconds` in all. */
    private void at(double seconds, Runnable action) {
        cues.add(new Cue(seconds, action));
    }

    private void runDueCues() {
        java.util.List<Cue> due = new java.util.ArrayList<>();
        for (java.util.Iterator<Cue> it = cues.iterator(); it.hasNext();) {
            Cue cue = it.next();
            if (cue.at() <= gameSeconds) {
                due.add(cue);
                it.remove();
            }
        }
        for (Cue cue : due) cue.action().run();
    }

    @Override
    protected void paintComponent(Graphics graphics) {
        Graphics2D g = (Graphics2D) graphics.create();
        g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
        g.setRenderingHint(RenderingHints.KEY_TEXT_ANTIALIASING, RenderingHints.VALUE_TEXT_ANTIALIAS_ON);
        g.scale(getWidth() / (double) width, getHeight() / (double) height);
        g.drawImage(frame, 0, 0, null);
        drawStandIns(g);
        g.dispose();
    }

    /** The host's own pictures over the game: the banner, the interstitial and URL cards. */
    private void drawStandIns(Graphics2D g) {
        if (host.bannerShown() && host.bannerHeight() > 0) {
            g.setColor(new Color(40, 60, 120, 230));
            g.fillRect(0, 0, width, host.bannerHeight());
            label(g, "Banner ad (stand-in)", width / 2, host.bannerHeight() / 2, 22f, Color.WHITE);
        }
        if (host.interstitialShown()) {
            g.setColor(new Color(20, 20, 30, 242));
            g.fillRect(0, 0, width, height);
            label(g, "Interstitial ad (stand-in)", width / 2, height / 2, 34f, Color.WHITE);
        }
        int y = height - 24;
        for (DesktopHost.UrlCard card : host.urlCards()) {
            int w = Math.min(width - 40, 700);
            int h = 74;
            int x = (width - w) / 2;
            g.setColor(new Color(255, 255, 255, 240));
            g.fillRoundRect(x, y - h, w, h, 18, 18);
            g.setColor(new Color(40, 60, 120));
            g.setStroke(new BasicStroke(3f));
            g.drawRoundRect(x, y - h, w, h, 18, 18);
            label(g, "Opening a link (stand-in)", width / 2, y - h + 24, 18f, new Color(40, 60, 120));
            label(g, card.url(), width / 2, y - h + 52, 16f, Color.DARK_GRAY);
            y -= h + 10;
        }
    }

    private static void label(Graphics2D g, String text, int cx, int cy, float size, Color color) {
        g.setFont(g.getFont().deriveFont(Font.BOLD, size));
        FontMetrics m = g.getFontMetrics();
        g.setColor(color);
        g.drawString(text, cx - m.stringWidth(text) / 2, cy + (m.getAscent() - m.getDescent()) / 2);
    }

    /** The window's picture as it shows now. */
    private BufferedImage picture() {
        BufferedImage out = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
        Graphics2D g = out.createGraphics();
        g.drawImage(frame, 0, 0, null);
        drawStandIns(g);
        g.dispose();
        return out;
    }

    private static Path defaultDataDir() {
        String xdg = System.getenv("XDG_DATA_HOME");
        if (xdg != null && !xdg.isEmpty() && Paths.get(xdg).isAbsolute()) return Paths.get(xdg, "lumisette");
        return Paths.get(System.getProperty("user.home"), ".local", "share", "lumisette");
    }

    public static void main(String[] args) {
        String assets = System.getProperty("lumisette.assets", "assets");
        Path data = defaultDataDir();
        int width = 960;
        int height = 640;
        int bannerHeight = 100;
        double interstitialClose = 1.0;
        double shotAfter = -1;
        String shotFile = null;
        final java.util.List<double[]> taps = new java.util.ArrayList<>();
        final java.util.List<double[]> keys = new java.util.ArrayList<>();
        try {
            for (int i = 0; i < args.length; ++i) {
                switch (args[i]) {
                    case "--assets" -> assets = args[++i];
                    case "--data" -> data = Paths.get(args[++i]);
                    case "--width" -> width = Integer.parseInt(args[++i]);
                    case "--height" -> height = Integer.parseInt(args[++i]);
                    case "--banner-height" -> bannerHeight = Integer.parseInt(args[++i]);
                    case "--interstitial-close" -> interstitialClose = Double.parseDouble(args[++i]);
                    case "--tap" -> taps.add(new double[] {Double.parseDouble(args[++i]),
                            Double.parseDouble(args[++i]), Double.parseDouble(args[++i])});
                    case "--key" -> keys.add(new double[] {Double.parseDouble(args[++i]), Integer.parseInt(args[++i])});
                    case "--shot" -> {
                        shotAfter = Double.parseDouble(args[++i]);
                        shotFile = args[++i];
                    }
                    default -> throw new IllegalArgumentException("unknown option " + args[i]);
                }
            }
            if (width <= 0 || height <= 0) throw new IllegalArgumentException("the size must be positive");
        } catch (RuntimeException e) {
            System.err.println("lumisette (java): " + e.getMessage()
                    + "\noptions: --assets DIR --data DIR --width PX --height PX --banner-height PX"
                    + " --interstitial-close SECONDS --tap SECONDS X Y --key SECONDS CODE --shot SECONDS FILE");
            System.exit(2);
            return;
        }
        final String assetsDir = Paths.get(assets).toAbsolutePath().toString();
        final Path dataDir = data.toAbsolutePath();
        final int w = width;
        final int h = height;
        final DesktopHost host = new DesktopHost(dataDir, bannerHeight, interstitialClose);
        final double shotSeconds = shotAfter;
        final String shot = shotFile;
        SwingUtilities.invokeLater(() -> start(host, assetsDir, dataDir, w, h, taps, keys, shotSeconds, shot));
    }

    /**
     * The game's sound on a daemon thread: nativeAudio into a direct buffer, written to an audio
     * line whose blocking write paces the loop. With no game running (0 frames) it writes a
     * short silence, which keeps the pace. Without a line it says so once and ends.
     */
    private static void startSound() {
        Thread sound = new Thread(() -> {
            final int frames = 1024;
            AudioFormat format = new AudioFormat(44100f, 16, 2, true, false);
            SourceDataLine line;
            try {
                line = AudioSystem.getSourceDataLine(format);
                line.open(format, 4096 * 4);
            } catch (LineUnavailableException | IllegalArgumentException | SecurityException e) {
                System.err.println("sound: no audio line (" + e.getMessage() + "); playing silently");
                return;
            }
            line.start();
            ByteBuffer pcm = ByteBuffer.allocateDirect(frames * 4).order(ByteOrder.LITTLE_ENDIAN);
            byte[] bytes = new byte[frames * 4];
            while (true) {
                int n = Lumisette.nativeAudio(pcm);
                if (n > 0) {
                    pcm.get(0, bytes, 0, n * 4);
                    line.write(bytes, 0, n * 4);
                } else {
                    Arrays.fill(bytes, (byte) 0);
                    line.write(bytes, 0, bytes.length);
                }
            }
        }, "lumisette-sound");
        sound.setDaemon(true);
        sound.start();
    }

    /** The desktop host's answers, and the end of the game closing the window. */
    private static final class WindowedHost implements NativeBridge.Host {
        private final DesktopHost host;
        private Runnable onQuit = () -> {};

        WindowedHost(DesktopHost host) {
            this.host = host;
        }

        @Override
        public void onMessage(String json) {
            host.onMessage(json);
        }

        @Override
        public void openUrl(String url) {
            host.openUrl(url);
        }

        @Override
        public void onQuit() {
            // Inside the game's step: the window closes once it has returned.
            SwingUtilities.invokeLater(onQuit);
        }
    }

    private static void start(DesktopHost host, String assets, Path data, int w, int h, java.util.List<double[]> taps,
            java.util.List<double[]> keys, double shotAfter, String shot) {
        WindowedHost bridgeHost = new WindowedHost(host);
        NativeBridge.setHost(bridgeHost);
        if (!Lumisette.nativeCreate(assets, data.toString(), w, h)) {
            System.err.println("lumisette (java): the game did not start");
            System.exit(1);
        }
        SwingHost panel = new SwingHost(host, w, h);
        JFrame window = new JFrame("Lumisette");
        window.setDefaultCloseOperation(JFrame.DO_NOTHING_ON_CLOSE);
        window.add(panel);
        window.pack();
        window.setResizable(false);
        window.setLocationRelativeTo(null);
        Timer timer = new Timer(FRAME_MS, e -> panel.tick());
        Runnable quit = () -> {
            timer.stop();
            Lumisette.nativeDestroy();
            window.dispose();
            System.exit(0);
        };
        bridgeHost.onQuit = () -> {
            System.err.println("lumisette (java): the game has ended; closing the window");
            quit.run();
        };
        window.addWindowListener(new WindowAdapter() {
            @Override
            public void windowClosing(WindowEvent e) {
                quit.run();
            }

            @Override
            public void windowIconified(WindowEvent e) {
                Lumisette.nativePause();
            }

            @Override
            public void windowDeiconified(WindowEvent e) {
                Lumisette.nativeResume();
            }
        });
        window.setVisible(true);
        panel.requestFocusInWindow();
        startSound();
        timer.start();
        for (double[] tap : taps) {
            panel.at(tap[0], () -> {
                Lumisette.nativeTouch(0, 0, (float) tap[1], (float) tap[2]);
                Lumisette.nativeTouch(2, 0, (float) tap[1], (float) tap[2]);
            });
        }
        for (double[] key : keys) {
            panel.at(key[0], () -> {
                Lumisette.nativeKey((int) key[1], true);
                Lumisette.nativeKey((int) key[1], false);
            });
        }
        if (shot != null) {
            panel.at(shotAfter, () -> {
                try {
                    ImageIO.write(panel.picture(), "png", new File(shot));
                    System.err.println("lumisette (java): wrote " + shot);
                } catch (IOException ex) {
                    System.err.println("lumisette (java): could not write " + shot + ": " + ex);
                }
                quit.run();
            });
        }
    }
}
