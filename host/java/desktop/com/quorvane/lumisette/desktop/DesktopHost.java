package com.quorvane.lumisette.desktop;

import com.quorvane.lumisette.NativeBridge;
import java.io.IOException;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * The Java side of the bridge on the desktop, answering the way the phone's host does:
 *
 * <ul>
 *   <li>"loadAdMobBanner": "returnFromBanner" with "bundleid" = the banner height in pixels (no
 *       answer when the height is 0);
 *   <li>"loadAdMobInterstitial": the interstitial stand-in shows, and "onCloseReturn" follows
 *       after the configured delay (never when negative);
 *   <li>"showAd" / "hideAd": the banner stand-in is shown / hidden;
 *   <li>"savePhoto": DATA/GalleryImageName.png is copied into DATA/gallery/ as photo-0001.png,
 *       photo-0002.png, ... (never replacing one), and a card says so for a few seconds, as a
 *       phone's gallery toast would;
 *   <li>an opened URL goes nowhere: a card says where it would lead for a few seconds.
 * </ul>
 *
 * Not a window: {@link SwingHost} draws what {@link #bannerShown}, {@link #interstitialShown},
 * {@link #urlCards} and {@link #photoCard} say. Answers are timed on the host's clock, advanced by {@link #advance},
 * and handed to the game from the game's main thread.
 */
public final class DesktopHost implements NativeBridge.Host {
    /** Seconds an opened URL stays on screen. */
    public static final double URL_CARD_SECONDS = 4.0;
    /** Seconds the card of a saved photo stays on screen. */
    public static final double PHOTO_CARD_SECONDS = 3.0;

    private static final Pattern METHOD = Pattern.compile("\"calling_method_name\"\\s*:\\s*\"([A-Za-z]+)\"");
    private static final Pattern PHOTO = Pattern.compile("photo-(\\d{4,})\\.png");

    /** An opened URL and until when (host seconds) its card shows. */
    public record UrlCard(String url, double until) {
        /** Where the address would lead, in the desktop runner's words. */
        public String description() {
            return describe(url);
        }
    }

    private record Answer(double due, String json, boolean closesInterstitial) {}

    private final Path dataDir;
    private final int bannerHeight;
    private final double interstitialClose;
    private final List<Answer> answers = new ArrayList<>();
    private final List<UrlCard> cards = new ArrayList<>();
    private final List<String> heard = new ArrayList<>();
    private double now;
    private String photoCard;
    private double photoCardUntil;
    private boolean bannerShown;
    private boolean interstitialShown;

    /**
     * @param dataDir the game's data folder (the capture is there; the gallery goes below it)
     * @param bannerHeight pixels; 0: banner requests are never answered
     * @param interstitialClose seconds; negative: the interstitial never closes
     */
    public DesktopHost(Path dataDir, int bannerHeight, double interstitialClose) {
        this.dataDir = dataDir;
        this.bannerHeight = bannerHeight;
        this.interstitialClose = interstitialClose;
    }

    public Path gallery() {
        return dataDir.resolve("gallery");
    }

    public int bannerHeight() {
        return bannerHeight;
    }

    public boolean bannerShown() {
        return bannerShown;
    }

    public boolean interstitialShown() {
        return interstitialShown;
    }

    /** The URL cards showing now. */
    public List<UrlCard> urlCards() {
        return List.copyOf(cards);
    }

    /** The line of the saved photo's card while it shows ("in the gallery: photo-0003.png"), or null. */
    public String photoCard() {
        return photoCard;
    }

    /**
     * What the phone would do with an address, as the desktop runner says it: "would open the
     * store page for ID", "... the store search for ...", "... the privacy page URL", "... the web
     * page URL".
     */
    public static String describe(String url) {
        String page = "market://details?id=";
        String search = "market://search?q=";
        if (url.startsWith(page)) return "would open the store page for " + url.substring(page.length());
        if (url.startsWith(search)) return "would open the store search for " + url.substring(search.length());
        if (url.startsWith("http://") || url.startsWith("https://"))
            return (url.contains("privacy") ? "would open the privacy page " : "would open the web page ") + url;
        return "would open " + url;
    }

    /** Every method name the game sent, in order. */
    public List<String> heard() {
        return List.copyOf(heard);
    }

    /**
     * Moves the host's clock on by {@code seconds} and hands the answers due by then to the game,
     * in the order they fell due. Call on the game's main thread, before the game's step.
     */
    public void advance(double seconds) {
        now += seconds;
        cards.removeIf(c -> c.until() <= now);
        if (photoCard != null && photoCardUntil <= now) photoCard = null;
        while (true) {
            Answer due = null;
            for (Answer a : answers) {
                if (a.due() <= now + 1e-6 && (due == null || a.due() < due.due())) due = a;
            }
            if (due == null) break;
            answers.remove(due);
            if (due.closesInterstitial()) interstitialShown = false;
            NativeBridge.nativeReceive(due.json());
        }
    }

    @Override
    public void onMessage(String json) {
        Matcher m = METHOD.matcher(json);
        if (!m.find()) {
            System.err.println("desktop host: the game sent a text that is not a bridge message; ignored: " + json);
            return;
        }
        String method = m.group(1);
        heard.add(method);
        switch (method) {
            case "loadAdMobBanner" -> {
                if (bannerHeight > 0) {
                    answers.add(new Answer(now, wire("returnFromBanner",
                            "{\"bundleid\":\"" + bannerHeight + "\"}"), false));
                }
            }
            case "loadAdMobInterstitial" -> {
                interstitialShown = true;
                if (interstitialClose >= 0) {
                    answers.add(new Answer(now + interstitialClose, wire("onCloseReturn", null), true));
                }
            }
            case "showAd" -> bannerShown = true;
            case "hideAd" -> bannerShown = false;
            case "savePhoto" -> savePhoto();
            default -> {
                // "requestAdMobInterstitial" and the like need no answer on the desktop.
            }
        }
    }

    @Override
    public void openUrl(String url) {
        System.err.println("desktop host: " + describe(url));
        // One card at a time, the latest, as the runner's window shows it.
        cards.clear();
        cards.add(new UrlCard(url, now + URL_CARD_SECONDS));
    }

    private static String wire(String method, String params) {
        return "{\"calling_method_name\":\"" + method + "\""
                + (params != null ? ",\"calling_method_params\":" + params : "") + "}";
    }

    private void savePhoto() {
        Path source = dataDir.resolve("GalleryImageName.png");
        if (!Files.isRegularFile(source)) {
            System.err.println("desktop host: savePhoto, but there is no captured picture at " + source);
            return;
        }
        Path gallery = gallery();
        try {
            Files.createDirectories(gallery);
            // Scanned each time, so a photo already in the gallery is never replaced.
            int last = 0;
            try (DirectoryStream<Path> entries = Files.newDirectoryStream(gallery)) {
                for (Path p : entries) {
                    Matcher m = PHOTO.matcher(p.getFileName().toString());
                    if (m.matches()) last = Math.max(last, Integer.parseInt(m.group(1)));
                }
            }
            String name = String.format("photo-%04d.png", last + 1);
            // Copied under a temporary name first, so the gallery never holds half a picture.
            Path partial = gallery.resolve(name + ".part");
            Files.copy(source, partial, StandardCopyOption.REPLACE_EXISTING);
            Files.move(partial, gallery.resolve(name), StandardCopyOption.ATOMIC_MOVE);
            System.err.println("desktop host: photo saved as " + gallery.resolve(name));
            photoCard = "in the gallery: " + name;
            photoCardUntil = now + PHOTO_CARD_SECONDS;
        } catch (IOException | NumberFormatException e) {
            System.err.println("desktop host: could not save the photo into " + gallery + ": " + e);
        }
    }
}
