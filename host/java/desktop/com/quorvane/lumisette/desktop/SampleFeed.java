package com.quorvane.lumisette.desktop;

import com.sun.net.httpserver.HttpExchange;
import com.sun.net.httpserver.HttpServer;
import java.io.IOException;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.util.HashMap;
import java.util.Map;
import java.util.stream.Stream;

/**
 * The sample promotion feed of the built assets ("ASSETS/sample-feed": the two lists and their
 * pictures) served on 127.0.0.1, on a free port, for --sample-feed: the game takes its address
 * as the promotion server, so the store tiles, rate-us and the more-apps panel show with no
 * server of the maker's. The same rules as the runner's (host/desktop/SampleFeed.h): only the
 * files listed in the folder at the start are served, from memory, at their paths below it; any
 * other path (with "..", a symbolic link, a folder, a name not listed) is answered 404 and any
 * method but GET 405. In the lists (".txt", ".xml") the word {server} stands for the server's
 * address.
 */
public final class SampleFeed implements AutoCloseable {
    /** The folder of the built assets that holds the feed. */
    public static final String FOLDER = "sample-feed";
    /** The word in a list that stands for the server's address. */
    public static final String SERVER_WORD = "{server}";

    private record File(String type, byte[] body) {}

    private final HttpServer server;
    private final String base;
    private final Map<String, File> files = new HashMap<>();

    private SampleFeed(Path folder) throws IOException {
        server = HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 16);
        base = "http://127.0.0.1:" + server.getAddress().getPort();
        try (Stream<Path> walk = Files.walk(folder)) {
            for (Path p : (Iterable<Path>) walk::iterator) {
                // Regular files only: a symbolic link is not followed out of the folder.
                if (!Files.isRegularFile(p, LinkOption.NOFOLLOW_LINKS)) continue;
                String name = p.getFileName().toString();
                byte[] body = Files.readAllBytes(p);
                String type = "application/octet-stream";
                if (name.endsWith(".png")) type = "image/png";
                if (name.endsWith(".txt") || name.endsWith(".xml")) {
                    type = name.endsWith(".txt") ? "text/plain; charset=utf-8" : "text/xml; charset=utf-8";
                    body = new String(body, StandardCharsets.UTF_8).replace(SERVER_WORD, base)
                            .getBytes(StandardCharsets.UTF_8);
                }
                StringBuilder path = new StringBuilder();
                for (Path part : folder.relativize(p)) path.append('/').append(part);
                files.put(path.toString(), new File(type, body));
            }
        }
        if (files.isEmpty()) throw new IOException("no files to serve in " + folder);
        server.createContext("/", this::answer);
        server.start();
    }

    /** Reads the folder and starts serving it; IOException when it holds no file or no port opens. */
    public static SampleFeed start(Path folder) throws IOException {
        return new SampleFeed(folder);
    }

    /** "http://127.0.0.1:PORT", the base address to hand the game. */
    public String base() {
        return base;
    }

    @Override
    public void close() {
        server.stop(0);
    }

    private void answer(HttpExchange exchange) throws IOException {
        try (exchange) {
            String path = exchange.getRequestURI().getRawPath();
            if (!"GET".equals(exchange.getRequestMethod())) {
                System.err.println("sample feed: " + exchange.getRequestMethod() + " refused (GET only)");
                exchange.getResponseHeaders().set("Allow", "GET");
                send(exchange, 405, "text/plain", "GET only\n".getBytes(StandardCharsets.UTF_8));
                return;
            }
            File file = path == null ? null : files.get(path);
            if (file == null) {
                System.err.println("sample feed: " + path + " is not a file of the feed's folder; answered 404");
                send(exchange, 404, "text/plain", "not found\n".getBytes(StandardCharsets.UTF_8));
                return;
            }
            send(exchange, 200, file.type(), file.body());
        }
    }

    private static void send(HttpExchange exchange, int status, String type, byte[] body) throws IOException {
        exchange.getResponseHeaders().set("Content-Type", type);
        exchange.sendResponseHeaders(status, body.length);
        try (OutputStream out = exchange.getResponseBody()) {
            out.write(body);
        }
    }
}
