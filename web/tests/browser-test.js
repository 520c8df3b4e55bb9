// The page in Debian's Chromium (WebGL 2 on SwiftShader) at a phone's size, driven through npm's
// playwright-core (no browser is downloaded): scripts/test-web.sh runs it.
//   1. the bot plays three levels and the page reports exit 0; a reload continues the save;
//   2. on a fresh origin, a touch tap closes the consent dialog, a tap starts the level and a drag
//      moves the runner sideways; a second finger is ignored;
//   3. a screenshot of the start screen is kept (BLADEWAY_ARTEFACTS) and checked at a few pixels;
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
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox", "--autoplay-policy=no-user-gesture-required"],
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

    // 2 and 3. A fresh origin: the consent dialog, a tap to start, a drag to steer.
    {
      const server2 = await serve(); // another port: another origin, with no save
      const fresh = "http://127.0.0.1:" + server2.address().port;
      const context = await browser.newContext(phone);
      const { page, lines } = await open(context, fresh, "");
      await page.waitForFunction(() => window.Module && Module.bladewayRun, null, { timeout: 30000 });
      await page.waitForTimeout(1500);
      const shotPath = path.join(artefacts, "start-screen-390x844@3.png");
      const start = readPng(await page.screenshot({ path: shotPath }));
      check(start.width === 1170 && start.height === 2532, "the screenshot is 1170x2532 device pixels (" +
        start.width + "x" + start.height + ")");
      // The sky at the top, the dialog's plate, its yellow button, the track at the bottom; the dialog
      // is modal, so the game behind it is dimmed.
      const sky = start.at(30, 30), plate = start.at(585, 1100), button = start.at(585, 1680), track = start.at(585, 2450);
      check(near(sky, [139, 156, 179], 24), "the sky fills the top of the page, dimmed behind the dialog (" + sky + ")");
      check(near(plate, [41, 42, 62], 24), "the consent dialog's plate is in the middle (" + plate + ")");
      check(near(button, [255, 198, 26], 30), "its button is yellow (" + button + ")");
      check(near(track, [172, 159, 148], 24), "the track reaches the bottom of the page, dimmed (" + track + ")");

      // The terms link opens in a new tab (answered here: there is no network).
      await context.route("https://ads.bladeway.example/**", (route) => route.fulfill({ body: "terms", contentType: "text/plain" }));
      const popup = context.waitForEvent("page", { timeout: 5000 }).catch(() => null);
      await page.touchscreen.tap(195, 418);
      const tab = await popup;
      if (tab) await tab.waitForLoadState().catch(() => {});
      check(tab !== null && /^https:\/\/ads\.bladeway\.example\/terms-of-service/.test(tab.url()),
        "a tap on the terms link opened it in a new tab (" + (tab ? tab.url() : "no tab") + ")");
      if (tab) await tab.close();
      await page.bringToFront();
      await page.touchscreen.tap(195, 560); // the dialog's Continue button
      await page.waitForTimeout(700);
      const afterConsent = readPng(await page.screenshot());
      check(!near(afterConsent.at(585, 1100), [41, 42, 62], 24), "a touch tap closed the consent dialog");
      check(near(afterConsent.at(30, 30), [197, 222, 252], 24), "and the dim went with it (" + afterConsent.at(30, 30) + ")");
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
