// The page played in a real headless Chromium, as a person would: the page is served as
// `./run --web` serves it, the promotion feed by a loopback server of its own (another origin,
// allowing the page's), and the game is driven by clicks and keys at the boxes the page's test
// hooks give. Checks: launch to the main menu with the feed's lists and pictures fetched, a
// stored value (the parental gate) kept across a reload, play, a level, the back key and the exit
// dialog (closed, then left: the game ends), sound started by the first gesture, and not one
// console error or failed request.
//
//   node play.js --page DIR --assets DIR [--chromium PATH]
// playwright-core is found through NODE_PATH (scripts/test-web installs it outside the tree).
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');
const { chromium } = require('playwright-core');

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const pageDir = option('--page');
const assets = option('--assets');
const executablePath = option('--chromium', process.env.LUMI_CHROMIUM || findOnPath('chromium'));
if (!pageDir || !assets || !executablePath) {
  console.error('usage: node play.js --page DIR --assets DIR [--chromium PATH]');
  process.exit(2);
}

function findOnPath(name) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, name);
    if (dir && fs.existsSync(candidate)) return candidate;
  }
  return null;
}

// ---- the page's server: host/web/serve.py, as ./run --web starts it ---------------------------
function servePage() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(__dirname, '..', 'serve.py'), '--port', '0', '--dir', pageDir],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = /serving (http:\/\/\S+)/.exec(out);
      if (m) resolve({ url: m[1], stop: () => server.kill() });
    });
    server.on('exit', (code) => reject(new Error(`serve.py ended (${code}) before it listened`)));
  });
}

// ---- the promotion feed, on another origin that allows the page's -----------------------------
function serveFeed(pageOrigin) {
  const requests = [];
  const files = {};
  const server = http.createServer((req, res) => {
    requests.push({ url: req.url, origin: req.headers.origin });
    const body = files[req.url];
    const headers = { 'Access-Control-Allow-Origin': pageOrigin, Vary: 'Origin' };
    if (!body) {
      res.writeHead(404, headers);
      return res.end();
    }
    res.writeHead(200, { ...headers, 'Content-Type': req.url.endsWith('.png') ? 'image/png' : 'text/plain' });
    res.end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const base = `http://127.0.0.1:${server.address().port}`;
      const picture = (name) => fs.readFileSync(path.join(assets, 'misc', name));
      files['/ad.png'] = picture('adImage.png');
      files['/new.png'] = picture('newImage.png');
      files['/exit.png'] = picture('exitImage.png');
      files['/quorvane_extra/universal/start_universal_landscape.txt'] =
        'first=off|second=off|useCase=3|load=4|show=2|ids=com.a.one,com.a.two,com.a.three,com.a.four' +
        `|thumb=${base}/new.png|promoId=com.a.promo|promo=${base}/ad.png`;
      files['/quorvane_extra/universal/back_exit.xml'] =
        `<ids>com.e.one,com.e.two,com.e.three,com.e.four</ids><img>${base}/exit.png</img>`;
      resolve({ base, requests, stop: () => server.close() });
    });
  });
}

// ---- driving the game -------------------------------------------------------------------------
const STEP_TIMEOUT = 120000;  // ms a step may take on a slow, busy machine

function sceneEvent(page, name, phase, after = 0) {
  return page.waitForFunction(([n, p, t]) => window.lumisette.trace.some(
    (e) => e.ev === 'scene' && (n === null || e.name === n) && e.phase === p && e.t >= t), [name, phase, after],
  { timeout: STEP_TIMEOUT, polling: 50 });
}
async function readyAt(page, name, after = 0) {
  await sceneEvent(page, name, 'ready', after);
  return page.evaluate(([n, t]) => window.lumisette.trace.find(
    (e) => e.ev === 'scene' && e.name === n && e.phase === 'ready' && e.t >= t).t, [name, after]);
}
// Waits until the game clock reaches `t` (the game's own time, however fast the page runs).
function clockAt(page, t) {
  return page.waitForFunction((at) => window.lumisette.time() >= at, t, { timeout: STEP_TIMEOUT, polling: 20 });
}
async function shown(page, name) {
  const handle = await page.waitForFunction((n) => window.lumisette.box(n), name, { timeout: STEP_TIMEOUT, polling: 50 });
  return handle.jsonValue();
}
async function click(page, name) {
  const b = await shown(page, name);
  await page.mouse.click(b.x + b.width / 2, b.y + b.height / 2);
}
const sets = (page, key) => page.evaluate((k) => window.lumisette.trace.filter(
  (e) => e.ev === 'set' && e.key === k).map((e) => e.value), key);
const now = (page) => page.evaluate(() => window.lumisette.time());

function check(ok, what) {
  if (!ok) throw new Error(what);
  console.log(`ok: ${what}`);
}

async function main() {
  const site = await servePage();
  const origin = new URL(site.url).origin;
  const feed = await serveFeed(origin);
  const browser = await chromium.launch({
    executablePath,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'],
  });
  const problems = [];
  try {
    const context = await browser.newContext({ viewport: { width: 900, height: 600 } });
    const page = await context.newPage();
    page.on('console', (m) => { if (m.type() === 'error') problems.push(`console error: ${m.text()}`); });
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} (${r.failure() && r.failure().errorText})`));

    const address = `${site.url}?trace=1&seed=7&parental-gate=1&promo=${encodeURIComponent(feed.base)}`;
    const started = Date.now();
    await page.goto(address);
    await page.waitForFunction(() => window.lumisette.ready, null, { timeout: STEP_TIMEOUT });
    const firstFrameMs = Date.now() - started;
    console.log(`first frame ${firstFrameMs} ms after the page was asked for`);

    // Launch to the main menu; the feed's lists and its three pictures came through the page's fetch.
    let menu = await readyAt(page, 'MainMenu');
    check(true, `the main menu is ready at ${menu.toFixed(2)} s`);
    await page.waitForFunction(() => ['downloadAdImageComplete', 'downloadExitImageComplete', 'downloadThumbImageComplete']
      .every((k) => window.lumisette.trace.some((e) => e.ev === 'set' && e.key === k && e.value === true)),
    null, { timeout: STEP_TIMEOUT });
    const asked = feed.requests.map((r) => r.url).sort();
    check(['/ad.png', '/exit.png', '/new.png', '/quorvane_extra/universal/back_exit.xml',
      '/quorvane_extra/universal/start_universal_landscape.txt'].every((u) => asked.includes(u)),
    `the feed's lists and pictures were fetched (${asked.join(' ')})`);
    check(feed.requests.every((r) => r.origin === origin), 'every feed request carried the page\'s origin');

    // A stored value: the parental gate the page's option asked for is in the fresh store.
    check((await sets(page, 'parentalGate')).join() === 'true', 'the parental gate was stored, on');

    // The promotion picture is up: the back key (the first gesture: the sound starts) closes it.
    await clockAt(page, menu + 1.5);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.lumisette.soundState() !== 'starting', null, { timeout: STEP_TIMEOUT });
    check(await page.evaluate(() => window.lumisette.soundState()) === 'on', 'the sound started with the first gesture');
    await clockAt(page, menu + 2.5);

    // Play: the level map, the first level, the back key opens the exit dialog, its "no" closes it.
    await click(page, 'playBtn');
    const map = await readyAt(page, 'GamePlaySceneSelection', menu);
    await clockAt(page, map + 3.5);
    await click(page, 'bg/Button_0');
    await sceneEvent(page, null, 'show', map + 3.5);
    const level = await page.evaluate((t) => window.lumisette.trace.find(
      (e) => e.ev === 'scene' && e.phase === 'show' && e.t >= t && e.name !== 'GamePlaySceneSelection').name, map + 3.5);
    const levelReady = await readyAt(page, level, map);
    check(level.startsWith('GamePlayScene'), `the first level (${level}) is ready at ${levelReady.toFixed(2)} s`);
    await clockAt(page, levelReady + 7);
    await page.keyboard.press('Escape');
    await shown(page, 'exitMenu/no');
    check(true, 'the back key in the level opened the exit dialog');
    await clockAt(page, (await now(page)) + 1);
    await click(page, 'exitMenu/no');
    await page.waitForFunction(() => !window.lumisette.box('exitMenu/no'), null, { timeout: STEP_TIMEOUT });
    check(true, 'its "no" closed it, the level goes on');

    // A reload keeps the stored value: the game reads the gate back from the store the page kept
    // in IndexedDB, finds it as asked, and stores nothing.
    await page.reload();
    await page.waitForFunction(() => window.lumisette.ready, null, { timeout: STEP_TIMEOUT });
    menu = await readyAt(page, 'MainMenu');
    check((await sets(page, 'parentalGate')).length === 0, 'after the reload the stored parental gate was read back');
    await clockAt(page, menu + 1.5);
    await page.keyboard.press('Escape');
    await clockAt(page, menu + 2.5);

    // Leaving: the back key on the level map, the exit dialog's "yes"; the game ends.
    await click(page, 'playBtn');
    const map2 = await readyAt(page, 'GamePlaySceneSelection', menu);
    await clockAt(page, map2 + 3.5);
    await page.keyboard.press('Escape');
    await clockAt(page, map2 + 5);
    await click(page, 'exitMenu/yes');
    await page.waitForFunction(() => window.lumisette.ended, null, { timeout: STEP_TIMEOUT });
    check(await page.evaluate(() => window.lumisette.trace.some((e) => e.ev === 'quit')), 'the exit dialog\'s "yes" ended the game');
    await context.close();
  } finally {
    await browser.close();
    feed.stop();
    site.stop();
  }
  if (problems.length) {
    for (const p of problems) console.error(p);
    throw new Error(`${problems.length} problem(s) in the page`);
  }
  check(true, 'no console error, no failed request');
}

main().then(() => console.log('play: ok'), (e) => {
  console.error(`play: ${e.message}`);
  process.exit(1);
});
