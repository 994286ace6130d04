package com.quorvane.lumisette;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Comparator;
import java.util.stream.Stream;

/**
 * The process's memory under a flood of host messages from a second thread with no step in
 * between: 20,000 of 60 KB, then 300,000 small ones; then one step and nativeDestroy. Prints the
 * resident size before, after the flood and after the end (run by flood-memory.sh).
 */
public final class FloodMemory {
    private FloodMemory() {}

    private static long residentKb() throws Exception {
        for (String line : Files.readAllLines(Paths.get("/proc/self/status")))
            if (line.startsWith("VmRSS:")) return Long.parseLong(line.replaceAll("[^0-9]", ""));
        throw new IllegalStateException("no VmRSS");
    }

    public static void main(String[] args) throws Exception {
        String assets = System.getProperty("lumisette.assets");
        int large = args.length > 0 ? Integer.parseInt(args[0]) : 20_000;
        int small = args.length > 1 ? Integer.parseInt(args[1]) : 300_000;
        Path data = Files.createTempDirectory("lumi-flood-");
        NativeBridge.setHost(new NativeBridge.Host() {
            @Override
            public void onMessage(String json) {}

            @Override
            public void openUrl(String url) {}
        });
        if (!Lumisette.nativeCreate(assets, data.toString(), 960, 640)) throw new IllegalStateException("no game");
        for (int i = 0; i < 60; ++i) Lumisette.nativeStep(1.0 / 30);
        long before = residentKb();
        String big = "{\"calling_method_name\":\"noSuchCallback\",\"calling_method_params\":{\"pad\":\""
                + "x".repeat(60 * 1024 - 80) + "\"}}";
        String little = "{\"calling_method_name\":\"noSuchCallback\"}";
        Thread flood = new Thread(() -> {
            for (int i = 0; i < large; ++i) NativeBridge.nativeReceive(big);
            for (int i = 0; i < small; ++i) NativeBridge.nativeReceive(little);
        });
        flood.start();
        flood.join();
        long flooded = residentKb();
        Lumisette.nativeStep(1.0 / 30);
        long stepped = residentKb();
        Lumisette.nativeDestroy();
        long ended = residentKb();
        System.out.printf("flood of %d x %d bytes and %d x %d bytes from a second thread, no step:%n", large,
                big.length(), small, little.length());
        System.out.printf("  resident before %d MB, after the flood %d MB, after one step %d MB, after nativeDestroy %d MB%n",
                before / 1024, flooded / 1024, stepped / 1024, ended / 1024);
        try (Stream<Path> walk = Files.walk(data)) {
            walk.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
    }
}
