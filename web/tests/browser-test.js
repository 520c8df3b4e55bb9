// The page in Debian's Chromium (WebGL 2 on SwiftShader) at a phone's size, driven through npm's
// playwright-core (no browser is downloaded): scripts/test-web.sh runs it.
//   1. the bot plays three levels and the page reports exit 0; a reload continues the save;
//   2. on a fresh origin, sound waits for the first tap and then plays; a touch tap closes the
//      consent dialog, the sound switch mutes and a reload starts muted; a tap starts the level and
//      a drag moves the runner sideways; a second finger is ignored;
//   3. a screenshot of the start screen is kept (BLADEWAY_ARTEFACTS) and checked at a few pixels;
//      the consent dialog and the start window stay whole on the screen of the phone turned, a
//      tablet and a desktop window, where a mouse plays as a finger does;
//   4. a web frame matches the desktop program's frame of the same scene within a small tolerance.
// Environment: BLADEWAY_SITE (the site folder), BLADEWAY_DESKTOP (the desktop program),
// BLADEWAY_ARTEFACTS (where the screenshots go).
"use strict";
const { chromium } = require("playwright-core");
const http = require("http");
const fs = require("fs");
const path = require("path");
const os = require("os");
const zlib = require("zlib");
const { execFileSync } = require("child_process");

const site = path.resolve(process.env.BLADEWAY_SITE || "build-web/site");
const desktop = path.resolve(process.env.BLADEWAY_DESKTOP || "build/app/bladeway");
const artefacts = path.resolve(process.env.BLADEWAY_ARTEFACTS || "build-web/artefacts");
fs.mkdirSync(artefacts, { recursive: true });
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const maxPixelRatio = 2; // the page's cap (web/page/library.js)

let passed = 0;
let failed = 0;
function check(ok, what) {
  if (ok) passed++;
  else failed++;
  console.log((ok ? "browser-test: ok: " : "browser-test: FAILED: ") + what);
  return ok;
}

// A static server of the site on the loopback, on a port of its own (each port is an origin).
function serve() {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = path.join(site, name === "/" ? "index.html" : name);
    if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// Opens the page with the program's options and collects its console lines.
async function open(context, origin, args) {
  const page = await context.newPage();
  const lines = [];
  const out = []; // what the program wrote to stdout, in order
  page.on("console", (m) => {
    lines.push(m.text());
    if (m.type() === "log") out.push(m.text());
  });
  page.on("pageerror", (e) => lines.push("page error: " + e));
  const query = args ? "?args=" + encodeURIComponent(args) : "";
  await page.goto(origin + "/" + query);
  return { page, lines, out };
}

async function waitForExit(page, ms) {
  await page.waitForFunction(() => window.bladewayExit !== undefined, null, { timeout: ms });
  return page.evaluate(() => window.bladewayExit);
}

async function waitForLine(lines, pattern, ms) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (lines.some((l) => pattern.test(l))) return true;
    await new Promise((r) => setTimeout(r, 50));
  }
  return false;
}

// Evaluates fn(arg) in the page without a user gesture. Playwright's own evaluate (and so its
// waitForFunction) runs as one, which would start the page's sound before any tap; a page whose
// sound is under test is only read through this.
async function peek(page, fn, arg) {
  if (!page.bladewayCdp) page.bladewayCdp = await page.context().newCDPSession(page);
  const expression = "(" + fn.toString() + ")(" + JSON.stringify(arg === undefined ? null : arg) + ")";
  const { result, exceptionDetails } = await page.bladewayCdp.send("Runtime.evaluate",
    { expression, returnByValue: true, awaitPromise: true });
  if (exceptionDetails) throw new Error("peek: " + (exceptionDetails.exception ? exceptionDetails.exception.description : exceptionDetails.text));
  return result.value;
}

// Waits (without a user gesture) until the game runs and its first frames are drawn.
async function waitForGame(page) {
  const end = Date.now() + 30000;
  while (!(await peek(page, () => !!(window.Module && Module.bladewayRun)))) {
    if (Date.now() > end) throw new Error("the game did not start in 30 s");
    await page.waitForTimeout(50);
  }
  await page.waitForTimeout(1500);
}

// Counts the sounds the page starts (each OpenAL play is one WebAudio buffer source started), and
// how many of them started on a running audio context: an init script of the test's contexts.
function countSoundStarts() {
  window.bladewaySoundStarts = { all: 0, running: 0 };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    window.bladewaySoundStarts.all++;
    if (this.context.state === "running") window.bladewaySoundStarts.running++;
    return start.apply(this, args);
  };
}

// The game's sound as the page has it: the audio context's state and clock, the listener's gain
// (0 when muted) and the sounds started so far.
function sound(page) {
  return peek(page, () => {
    const c = typeof AL != "undefined" && AL.currentCtx;
    if (!c) return { state: "no audio context", time: 0, gain: -1, started: -1 };
    return { state: c.audioCtx.state, time: c.audioCtx.currentTime, gain: c.gain.gain.value,
      started: window.bladewaySoundStarts ? window.bladewaySoundStarts.running : -1 };
  });
}

// The text of a file of the data folder as IndexedDB holds it (emscripten's IDBFS: a database
// named after the folder, one record per path), or null.
function storedFile(page, name) {
  return peek(page, (name) => new Promise((resolve) => {
    const open = indexedDB.open("/save");
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) { db.close(); resolve(null); return; }
      const get = db.transaction(["FILE_DATA"], "readonly").objectStore("FILE_DATA").get("/save/bladeway/" + name);
      get.onsuccess = () => {
        db.close();
        resolve(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
      };
      get.onerror = () => { db.close(); resolve(null); };
    };
  }), name);
}

// The canvas covers the viewport, and its drawing buffer is the viewport at the capped pixel ratio.
async function checkCanvas(page, shape) {
  const got = await peek(page, () => {
    const r = canvas.getBoundingClientRect();
    return [r.left, r.top, r.width, r.height, canvas.width, canvas.height];
  });
  const ratio = Math.min(shape.deviceScaleFactor, maxPixelRatio);
  const want = [0, 0, shape.viewport.width, shape.viewport.height,
    Math.round(shape.viewport.width * ratio), Math.round(shape.viewport.height * ratio)];
  check(got.every((v, i) => Math.abs(v - want[i]) <= 1), "at " + shapeName(shape) + " the canvas covers the page, drawn at ratio " +
    ratio + " (" + got.join(",") + ")");
}

function shapeName(shape) {
  return shape.viewport.width + "x" + shape.viewport.height + "@" + shape.deviceScaleFactor;
}

// ---- PNG (8-bit RGB or RGBA, not interlaced), enough for the screenshots compared here ----
function readPng(bytes) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (pos < bytes.length) {
    const length = bytes.readUInt32BE(pos);
    const type = bytes.toString("ascii", pos + 4, pos + 8);
    const body = bytes.subarray(pos + 8, pos + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error("readPng: only 8-bit, non-interlaced images");
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error("readPng: only RGB and RGBA images");
    } else if (type === "IDAT") data.push(body);
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = v & 255;
    }
  }
  return { width, height, channels, at: (x, y) => {
    const i = (Math.floor(y) * width + Math.floor(x)) * channels;
    return [out[i], out[i + 1], out[i + 2]];
  } };
}

function near(rgb, want, tolerance) {
  return rgb.every((v, i) => Math.abs(v - want[i]) <= tolerance);
}

// The box (device pixels) of the patch of one colour that holds the first point of `seeds` in that
// colour: an element of the interface, found by its plate's colour. The patch is followed on a grid
// of `step` device pixels (a CSS pixel is enough to tell whether an element is whole).
function patch(png, colour, tolerance, seeds, step) {
  const columns = Math.ceil(png.width / step), rows = Math.ceil(png.height / step);
  const at = (c, r) => near(png.at(c * step, r * step), colour, tolerance);
  const seed = seeds.map(([x, y]) => [Math.round(x / step), Math.round(y / step)])
    .find(([c, r]) => c >= 0 && r >= 0 && c < columns && r < rows && at(c, r));
  if (!seed) return null;
  const seen = new Uint8Array(columns * rows);
  const stack = [seed[1] * columns + seed[0]];
  seen[stack[0]] = 1;
  let c0 = seed[0], r0 = seed[1], c1 = seed[0], r1 = seed[1];
  while (stack.length) {
    const i = stack.pop(), c = i % columns, r = (i - c) / columns;
    c0 = Math.min(c0, c); c1 = Math.max(c1, c);
    r0 = Math.min(r0, r); r1 = Math.max(r1, r);
    for (const [nc, nr] of [[c + 1, r], [c - 1, r], [c, r + 1], [c, r - 1]]) {
      if (nc < 0 || nr < 0 || nc >= columns || nr >= rows) continue;
      const j = nr * columns + nc;
      if (!seen[j] && at(nc, nr)) {
        seen[j] = 1;
        stack.push(j);
      }
    }
  }
  const box = { x0: c0 * step, y0: r0 * step, x1: c1 * step, y1: r1 * step };
  box.width = box.x1 - box.x0 + step;
  box.height = box.y1 - box.y0 + step;
  return box;
}

// A box that keeps a margin from every edge of the screen: the element is whole on it.
function onScreen(box, png) {
  const margin = Math.min(png.width, png.height) / 100;
  return box !== null && box.x0 >= margin && box.y0 >= margin && box.x1 < png.width - margin && box.y1 < png.height - margin;
}

function describe(box) {
  return box ? box.x0 + "," + box.y0 + " " + box.width + "x" + box.height : "not found";
}

const dialogPlate = [41, 42, 62], yellow = [255, 198, 26], soundPlate = [78, 84, 113], soundPlateMuted = [154, 172, 201];

// The consent dialog on a screen: its yellow button (found down the middle of the screen) inside
// its plate, the plate whole on the screen. Returns the button's centre in CSS pixels.
function checkConsentDialog(png, shape) {
  const scale = shape.deviceScaleFactor;
  const middle = Array.from({ length: png.height }, (_, y) => [Math.floor(png.width / 2), y]);
  const button = patch(png, yellow, 30, middle, scale);
  const plate = button ? patch(png, dialogPlate, 10, [[Math.floor((button.x0 + button.x1) / 2), button.y0 - 3 * scale]], scale) : null;
  const inside = button && plate && button.x0 > plate.x0 && button.x1 < plate.x1 && button.y0 > plate.y0 && button.y1 < plate.y1;
  check(onScreen(plate, png) && inside && button.width / button.height > 3.2 && button.width / button.height < 3.8,
    "at " + shapeName(shape) + " the consent dialog is whole on the screen (plate " + describe(plate) + ", its button " + describe(button) + ")");
  return button ? { x: (button.x0 + button.x1) / 2 / scale, y: (button.y0 + button.y1) / 2 / scale } : null;
}

// The start window's sound switch, found from the screen's top-left corner along its diagonal:
// whole on the screen and as wide as it should be for its height. Returns its box.
function checkSoundSwitch(png, shape, muted) {
  const diagonal = Array.from({ length: 400 }, (_, i) => [Math.floor((i * png.width) / 800), Math.floor((i * png.height) / 800)]);
  const box = patch(png, muted ? soundPlateMuted : soundPlate, 8, diagonal, shape.deviceScaleFactor);
  const aspect = box ? box.width / box.height : 0;
  check(onScreen(box, png) && aspect > 2.2 && aspect < 2.8 && box.x1 < png.width / 2 && box.y1 < png.height / 2,
    "at " + shapeName(shape) + " the start window's sound switch is whole in its corner" + (muted ? ", dimmed: SOUND OFF" : "") +
    " (" + describe(box) + ")");
  return box;
}

// How far the runner (its dark suit) stands from the track's right edge, in CSS pixels, in a band
// of the screen: the camera follows the runner, so the track moves on the screen, not the runner.
function runnerFromRightEdge(png, top, bottom, scale) {
  let sum = 0, count = 0, edges = 0, rows = 0;
  for (let y = top * scale; y < bottom * scale; y += 2) {
    let edge = -1;
    for (let x = 0; x < png.width; x += 2) {
      const rgb = png.at(x, y);
      if (rgb[0] + rgb[1] + rgb[2] < 200) {
        sum += x;
        count++;
      }
      if (near(rgb, [246, 230, 214], 12)) edge = x;
    }
    if (edge >= 0) {
      edges += edge;
      rows++;
    }
  }
  return count > 20 && rows > 0 ? (edges / rows - sum / count) / scale : NaN;
}

// A touch drag through the DevTools protocol (playwright's touchscreen only taps).
async function drag(page, from, to, steps, extraFinger) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p, id) => ({ x: p.x, y: p.y, id });
  const fingers = (p) => (extraFinger ? [point(p, 0), point(extraFinger, 1)] : [point(p, 0)]);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: fingers(from) });
  for (let i = 1; i <= steps; i++) {
    const p = { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: fingers(p) });
    await page.waitForTimeout(30);
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

async function main() {
  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    // A phone's browser keeps sound suspended until the page has had a tap (Chromium's default
    // policy, named so that no default of the machine's can change it).
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox",
      "--autoplay-policy=document-user-activation-required"],
  });
  const server = await serve();
  const origin = "http://127.0.0.1:" + server.address().port;
  try {
    // 1. The bot plays three levels on a phone-sized page; a reload continues the save.
    {
      const context = await browser.newContext(phone);
      const started = Date.now();
      const { page, lines } = await open(context, origin, "--autoplay --levels 3 --seed 2024");
      await page.waitForFunction(() => window.Module && Module.bladewayRun, null, { timeout: 30000 });
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      const firstFrame = Date.now() - started;
      check(firstFrame < 2000, "the page's first frame came " + firstFrame + " ms after it was asked for (under 2 s)");
      const size = await page.evaluate(() => [canvas.width, canvas.height, devicePixelRatio]);
      check(size[0] === 780 && size[1] === 1688, "the canvas fills the 390x844 page at the capped pixel ratio 2 (" +
        size + ")");
      const code = await waitForExit(page, 180000);
      const levels = lines.filter((l) => /^autoplay: level \d+ /.test(l));
      check(code === 0 && levels.length === 3, "the bot played three levels and the page reported exit 0 (" +
        levels.join("; ") + ")");
      check(lines.includes("exit 0"), "the page logged 'exit 0'");
      await page.goto(origin + "/?args=" + encodeURIComponent("--headless --autoplay --levels 1 --seed 2024"));
      lines.length = 0;
      const again = await waitForExit(page, 60000);
      check(again === 0 && lines.some((l) => /^autoplay: level 4 /.test(l)),
        "after a reload the saved progress goes on at level 4 (" + lines.filter((l) => /^autoplay:/.test(l)) + ")");
      await context.close();
    }

    // The headless page gives the desktop's headless log for the same seed; the canvas follows a
    // rotation of the phone.
    {
      const args = "--headless --autoplay --levels 3 --seed 11";
      const own = fs.mkdtempSync(path.join(os.tmpdir(), "bladeway-log-"));
      const desktopOut = execFileSync(desktop, [...args.split(" "), "--data-dir", own], { stdio: ["ignore", "pipe", "ignore"] });
      fs.rmSync(own, { recursive: true, force: true });
      const context = await browser.newContext(phone);
      const { page, out } = await open(context, origin, args);
      await waitForExit(page, 60000);
      const want = desktopOut.toString().split("\n").filter((l) => l.length > 0);
      const got = out.filter((l) => l !== "exit 0");
      const first = want.findIndex((l, i) => got[i] !== l);
      check(first === -1 && got.length === want.length, "the headless page's log is the desktop's, line for line" +
        (first === -1 ? "" : " (first difference at line " + (first + 1) + ": '" + got[first] + "' for '" + want[first] + "')"));
      const rotated = await context.newPage();
      await rotated.goto(origin + "/");
      await rotated.waitForFunction(() => window.Module && Module.bladewayRun, null, { timeout: 30000 });
      await rotated.setViewportSize({ width: 844, height: 390 });
      await rotated.waitForTimeout(500);
      const landscape = await rotated.evaluate(() => [canvas.width, canvas.height]);
      check(landscape[0] === 1688 && landscape[1] === 780, "turned to landscape, the canvas follows (" + landscape + ")");
      await context.close();
    }

    // 2 and 3. A fresh origin: sound after the first tap, the consent dialog, the sound switch and
    // a reload, a tap to start, a drag to steer.
    {
      const server2 = await serve(); // another port: another origin, with no save
      const fresh = "http://127.0.0.1:" + server2.address().port;
      const context = await browser.newContext(phone);
      await context.addInitScript(countSoundStarts);
      const { page, lines } = await open(context, fresh, "");
      await waitForGame(page);
      const shotPath = path.join(artefacts, "start-screen-390x844@3.png");
      const start = readPng(await page.screenshot({ path: shotPath }));
      check(start.width === 1170 && start.height === 2532, "the screenshot is 1170x2532 device pixels (" +
        start.width + "x" + start.height + ")");
      // The sky at the top, the dialog's plate, its yellow button, the track at the bottom; the dialog
      // is modal, so the game behind it is dimmed.
      const sky = start.at(30, 30), plate = start.at(585, 1100), button = start.at(585, 1680), track = start.at(585, 2450);
      check(near(sky, [139, 156, 179], 24), "the sky fills the top of the page, dimmed behind the dialog (" + sky + ")");
      check(near(plate, dialogPlate, 24), "the consent dialog's plate is in the middle (" + plate + ")");
      check(near(button, yellow, 30), "its button is yellow (" + button + ")");
      check(near(track, [172, 159, 148], 24), "the track reaches the bottom of the page, dimmed (" + track + ")");
      await checkCanvas(page, phone);
      checkConsentDialog(start, phone);
      // The phone turned to landscape and back: the dialog stays whole (turning is no tap).
      const turned = { ...phone, viewport: { width: 844, height: 390 } };
      const turn = async (shape) => {
        await page.setViewportSize(shape.viewport);
        await page.waitForTimeout(500);
      };
      await turn(turned);
      await checkCanvas(page, turned);
      checkConsentDialog(readPng(await page.screenshot({ path: path.join(artefacts, "consent-" + shapeName(turned) + ".png") })), turned);
      await turn(phone);
      const silent = await sound(page);
      check(silent.state === "suspended" && silent.started === 0,
        "before the first tap the page's sound is suspended (" + JSON.stringify(silent) + ")");

      // The terms link opens in a new tab (answered here: there is no network); the tap starts the sound.
      await context.route("https://ads.bladeway.example/**", (route) => route.fulfill({ body: "terms", contentType: "text/plain" }));
      const popup = context.waitForEvent("page", { timeout: 5000 }).catch(() => null);
      await page.touchscreen.tap(195, 418);
      const tab = await popup;
      if (tab) await tab.waitForLoadState().catch(() => {});
      check(tab !== null && /^https:\/\/ads\.bladeway\.example\/terms-of-service/.test(tab.url()),
        "a tap on the terms link opened it in a new tab (" + (tab ? tab.url() : "no tab") + ")");
      if (tab) await tab.close();
      await page.bringToFront();
      const woken = await sound(page);
      check(woken.state === "running", "the first tap, a touch, started the page's sound (" + woken.state + ")");
      await page.touchscreen.tap(195, 560); // the dialog's Continue button
      await page.waitForTimeout(700);
      const heard = await sound(page);
      check(heard.state === "running" && heard.started > woken.started && heard.time - woken.time > 0.3 && heard.gain === 1,
        "Continue's click played on the running sound (" + (heard.started - woken.started) + " sounds started, the audio clock went " +
        (heard.time - woken.time).toFixed(2) + " s on)");
      const afterConsent = readPng(await page.screenshot());
      check(!near(afterConsent.at(585, 1100), dialogPlate, 24), "a touch tap closed the consent dialog");
      check(near(afterConsent.at(30, 30), [197, 222, 252], 24), "and the dim went with it (" + afterConsent.at(30, 30) + ")");

      // The sound switch mutes at once and its setting reaches IndexedDB without a level's end; a
      // reload starts muted. The start window stays whole with the phone turned.
      const on = checkSoundSwitch(afterConsent, phone, false);
      await turn(turned);
      checkSoundSwitch(readPng(await page.screenshot({ path: path.join(artefacts, "start-window-" + shapeName(turned) + ".png") })), turned, false);
      await turn(phone);
      if (on) await page.touchscreen.tap((on.x0 + on.x1) / 2 / phone.deviceScaleFactor, (on.y0 + on.y1) / 2 / phone.deviceScaleFactor);
      await page.waitForTimeout(300);
      const muted = await sound(page);
      check(muted.gain === 0, "a tap on SOUND ON muted the game (gain " + muted.gain + ")");
      let stored = null;
      for (let i = 0; i < 40 && !/"sound": *false/.test(stored || ""); i++) {
        await page.waitForTimeout(50);
        stored = await storedFile(page, "settings.json");
      }
      check(/"sound": *false/.test(stored || ""), "the setting was copied to IndexedDB as it was written, with no level ended (" +
        JSON.stringify(stored) + ")");
      await page.reload();
      await waitForGame(page);
      const reloaded = readPng(await page.screenshot());
      const again = await sound(page);
      check(again.gain === 0, "after a reload the game starts muted (gain " + again.gain + ")");
      checkSoundSwitch(reloaded, phone, true);
      check(!near(reloaded.at(585, 1100), dialogPlate, 24), "and the consent given before the reload holds");

      lines.length = 0;
      await page.touchscreen.tap(195, 700);
      check(await waitForLine(lines, /^Lvl started/, 10000), "a touch tap started the level");
      await page.waitForTimeout(300);
      const before = runnerFromRightEdge(readPng(await page.screenshot()), 540, 640, 3);
      await drag(page, { x: 195, y: 650 }, { x: 330, y: 650 }, 12, null);
      await page.waitForTimeout(200);
      const after = runnerFromRightEdge(readPng(await page.screenshot()), 540, 640, 3);
      check(before - after > 20, "a drag to the right moved the runner towards the track's right edge (" +
        before.toFixed(0) + " -> " + after.toFixed(0) + " CSS px from it)");
      // A second finger held down on the right while the first drags left: the first one steers.
      await drag(page, { x: 330, y: 650 }, { x: 100, y: 650 }, 12, { x: 360, y: 780 });
      await page.waitForTimeout(200);
      const back = runnerFromRightEdge(readPng(await page.screenshot()), 540, 640, 3);
      check(back - after > 20, "with a second finger down, the first finger's drag to the left still steers (" +
        after.toFixed(0) + " -> " + back.toFixed(0) + " CSS px from the edge)");
      const errors = lines.filter((l) => /page error|aborted/.test(l));
      check(errors.length === 0, "no page errors (" + errors.join("; ") + ")");
      await context.close();
      server2.close();
    }

    // 3. Other screens: a tablet (touch) and a desktop window with a mouse and no touch at all, each
    //    on a fresh origin. The consent dialog and the start window stay whole on the screen; with
    //    the mouse a click starts the sound, closes the dialog and starts the level, and a drag steers.
    for (const shape of [
      { viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
      { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1, hasTouch: false, isMobile: false },
    ]) {
      const mouse = !shape.hasTouch;
      const context = await browser.newContext(shape);
      const { page, lines } = await open(context, origin, "");
      await waitForGame(page);
      await checkCanvas(page, shape);
      const consent = readPng(await page.screenshot({ path: path.join(artefacts, "consent-" + shapeName(shape) + ".png") }));
      const button = checkConsentDialog(consent, shape);
      const silent = mouse ? await sound(page) : null;
      if (button && mouse) await page.mouse.click(button.x, button.y);
      else if (button) await page.touchscreen.tap(button.x, button.y);
      await page.waitForTimeout(700);
      const startWindow = readPng(await page.screenshot({ path: path.join(artefacts, "start-window-" + shapeName(shape) + ".png") }));
      check(!near(startWindow.at(startWindow.width / 2, (button ? button.y : 0) * shape.deviceScaleFactor), yellow, 30),
        "at " + shapeName(shape) + " a " + (mouse ? "click" : "tap") + " on Continue closed the dialog");
      checkSoundSwitch(startWindow, shape, false);
      if (mouse) {
        const woken = await sound(page);
        check(silent.state === "suspended" && woken.state === "running", "with a mouse, the first click started the page's sound (" +
          silent.state + " -> " + woken.state + ")");
        lines.length = 0;
        await page.mouse.click(640, 620);
        check(await waitForLine(lines, /^Lvl started/, 10000), "a click started the level");
        await page.waitForTimeout(300);
        const before = runnerFromRightEdge(readPng(await page.screenshot()), 440, 540, 1);
        await page.mouse.move(640, 600);
        await page.mouse.down();
        for (let i = 1; i <= 12; i++) {
          await page.mouse.move(640 + 12 * i, 600);
          await page.waitForTimeout(30);
        }
        await page.mouse.up();
        await page.waitForTimeout(200);
        const after = runnerFromRightEdge(readPng(await page.screenshot()), 440, 540, 1);
        check(before - after > 20, "a mouse drag to the right moved the runner towards the track's right edge (" +
          before.toFixed(0) + " -> " + after.toFixed(0) + " CSS px from it)");
      }
      const errors = lines.filter((l) => /page error|aborted/.test(l));
      check(errors.length === 0, "at " + shapeName(shape) + " no page errors (" + errors.join("; ") + ")");
      await context.close();
    }

    // 5. A hidden tab pauses the game and a shown one goes on; a page without storage says that
    //    progress cannot be saved and plays on.
    {
      const context = await browser.newContext(phone);
      const { page, lines } = await open(context, origin, "--autoplay --levels 1 --seed 3");
      check(await waitForLine(lines, /^Lvl started/, 30000), "the bot's level started");
      await page.waitForTimeout(500);
      const setHidden = (hidden) => page.evaluate((h) => {
        Object.defineProperty(document, "hidden", { value: h, configurable: true });
        Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
        document.dispatchEvent(new Event("visibilitychange"));
      }, hidden);
      await setHidden(true);
      await page.waitForTimeout(300);
      const hidden1 = await page.screenshot();
      await page.waitForTimeout(1000);
      const hidden2 = await page.screenshot();
      check(hidden1.equals(hidden2), "a hidden page's game stands still");
      await setHidden(false);
      await page.waitForTimeout(500);
      check(!hidden2.equals(await page.screenshot()), "shown again, the game goes on");
      await context.close();

      const noStorage = await browser.newContext(phone);
      await noStorage.addInitScript(() => Object.defineProperty(window, "indexedDB", { value: undefined }));
      const run = await open(noStorage, origin, "--headless --autoplay --levels 1 --seed 3");
      const code = await waitForExit(run.page, 60000);
      check(code === 1 && run.lines.some((l) => /^preferences: progress cannot be saved to .*no storage/.test(l)) &&
        run.lines.some((l) => /^autoplay: level 1 /.test(l)),
        "without storage the game says progress cannot be saved, plays on, and the headless run exits 1");
      await noStorage.close();
    }

    // 4. Colours: a web frame against the desktop program's frame of the same headless run.
    {
      const args = "--headless --seed 5 --frames 40 --screen 780x1688";
      const own = fs.mkdtempSync(path.join(os.tmpdir(), "bladeway-colours-"));
      const desktopShot = path.join(artefacts, "colours-desktop.png");
      execFileSync(desktop, [...args.split(" "), "--data-dir", own, "--screenshot", desktopShot], { stdio: "ignore" });
      fs.rmSync(own, { recursive: true, force: true });
      const context = await browser.newContext({ ...phone, deviceScaleFactor: 2 });
      const { page } = await open(context, origin, args + " --screenshot /tmp/frame.png");
      await waitForExit(page, 60000);
      const webShot = path.join(artefacts, "colours-web.png");
      const web = readPng(await page.screenshot({ path: webShot }));
      const desk = readPng(fs.readFileSync(desktopShot));
      let sum = 0, count = 0, worst = 0;
      for (let y = 20; y < desk.height - 20; y += 16)
        for (let x = 20; x < desk.width - 20; x += 16) {
          const a = desk.at(x, y), b = web.at(x, y);
          const d = Math.max(...a.map((v, i) => Math.abs(v - b[i])));
          sum += d;
          count++;
          worst = Math.max(worst, d);
        }
      const mean = sum / count;
      const skyDesk = desk.at(40, 40), skyWeb = web.at(40, 40);
      check(web.width === desk.width && mean < 6 && near(skyWeb, skyDesk, 4),
        "the web frame matches the desktop's (mean difference " + mean.toFixed(2) + ", sky " + skyWeb + " vs " +
        skyDesk + ", largest " + worst + ")");
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log("browser-test: " + passed + " passed, " + failed + " failed");
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((e) => {
  console.error("browser-test: " + (e.stack || e));
  process.exit(1);
});
