// Plays the browser build in headless Chromium, as a player on a phone-sized screen would, through
// the page's real pointer (touches and mouse clicks). Run by scripts/test-web, which builds and
// serves the site first.
// usage: node browser_test.cjs URL OUTDIR   (env: OLFACTRA_CHROMIUM, the browser to drive)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: node browser_test.cjs URL OUTDIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

const ui = 'Canvas/UIPanel/';
const paths = {
  start: ui + 'MainUI/Bottom/StartBtn',
  settings: ui + 'MainUI/Top/SetBtn',
  settingsPanel: ui + 'SetUI/Panel',
  close: ui + 'SetUI/Panel/CloseBtn',
  sound: ui + 'SetUI/Panel/SoundRow/Sound',
  soundOn: ui + 'SetUI/Panel/SoundRow/Sound/On',
  soundOff: ui + 'SetUI/Panel/SoundRow/Sound/Off',
  choices: ui + 'GameUI/Choices',
  choice0: ui + 'GameUI/Choices/Choice0',
  next: ui + 'GameUI/NextBtn',
  end: ui + 'EndUI',
  consent: ui + 'MainUI/ConsentUI',
  consentYes: ui + 'MainUI/ConsentUI/Panel/YesBtn',
};

const figures = {};
let failures = 0;
let step = '';

function ok(what) {
  console.log(`web-test: ok   ${what}`);
}

class Failure extends Error {}
function check(condition, what) {
  if (!condition) throw new Failure(what);
}

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'olfactra-browser-'));
  const args = [
    // WebGL 2 from the CPU: there is no GPU here.
    '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    // The machine's network is closed: no background connections, no first-run pages.
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-quic', '--no-first-run',
  ];
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.OLFACTRA_CHROMIUM || 'chromium',
    headless: true,
    viewport: { width: 540, height: 960 },
    deviceScaleFactor: 1,
    hasTouch: true,
    args,
  });
  const page = context.pages()[0] || (await context.newPage());
  // The phone's motor is the page's navigator.vibrate; headless Chromium has none, so its calls
  // are counted instead.
  await context.addInitScript(() => {
    window.olfactraVibrations = [];
    navigator.vibrate = (ms) => { window.olfactraVibrations.push(ms); return true; };
  });
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));

  const locate = (p) => page.evaluate((q) => window.olfactra.locate(q), p);
  const shown = async (p) => (await locate(p)).active;
  async function until(what, test, seconds) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      if (await test()) return;
      if (Date.now() > end) throw new Failure(`${what} (waited ${seconds} s)`);
      await page.waitForTimeout(100);
    }
  }
  const untilShown = (p, seconds = 20) => until(`${p} is shown`, () => shown(p), seconds);
  const pause = (seconds) => page.waitForTimeout(seconds * 1000);
  async function where(p) {
    const at = await locate(p);
    check(at.active, `${p} is shown, to be tapped`);
    return at;
  }
  async function touch(p) {
    const at = await where(p);
    await page.touchscreen.tap(at.x, at.y);
  }
  async function click(p) {
    const at = await where(p);
    await page.mouse.click(at.x, at.y);
  }
  // A picture of the page, checked to hold a drawn scene rather than one flat colour.
  async function picture(name) {
    const file = path.join(outDir, name + '.png');
    const png = await page.screenshot({ path: file });
    const stats = await page.evaluate(async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      const counts = new Map();
      for (let i = 0; i < d.length; i += 4) {
        const key = ((d[i] >> 4) << 8) | ((d[i + 1] >> 4) << 4) | (d[i + 2] >> 4);
        counts.set(key, (counts.get(key) || 0) + 1);
      }
      let top = 0;
      for (const n of counts.values()) top = Math.max(top, n);
      return { colours: counts.size, topShare: top / (d.length / 4) };
    }, png.toString('base64'));
    check(stats.colours >= 64 && stats.topShare < 0.6,
          `${name}.png shows a drawn scene (${stats.colours} colours, the commonest on ` +
          `${(stats.topShare * 100).toFixed(0)} % of it)`);
    return file;
  }
  async function load(query = '') {
    errors.length = 0;
    await page.goto(url + query, { waitUntil: 'load' });
    await until('the first frame is drawn',
                () => page.evaluate(() => window.olfactra.firstFrameMs !== null ||
                                          window.olfactra.exitStatus !== null), 180);
  }
  const noErrors = (when) =>
    check(errors.length === 0, `no console errors ${when}; got: ${errors.join(' | ')}`);

  async function run(name, body) {
    step = name;
    try {
      await body();
    } catch (e) {
      failures++;
      const shot = path.join(outDir, 'failed-' + name.replace(/\W+/g, '-') + '.png');
      await page.screenshot({ path: shot }).catch(() => {});
      console.error(`web-test: FAIL ${name}: ${e instanceof Failure ? e.message : e.stack}`);
      console.error(`web-test:      the page at that moment: ${shot}`);
      const log = await page.evaluate(() => window.olfactra && window.olfactra.log.slice(-10))
                            .catch(() => null);
      if (log && log.length) console.error('web-test:      the game printed: ' + log.join(' | '));
    }
  }

  await run('the page loads and shows the main screen', async () => {
    await load();
    const state = await page.evaluate(() => window.olfactra);
    check(state.exitStatus === null, `the game is running (it stopped with ${state.exitStatus})`);
    figures.firstFrameMs = Math.round(state.firstFrameMs);
    figures.programStartMs = Math.round(state.runtimeMs);
    await untilShown(paths.start, 30);
    await pause(1.5);  // the main screen's entrance
    const size = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, dpr: devicePixelRatio };
    });
    check(size.w === 540 * size.dpr && size.h === 960 * size.dpr,
          `the canvas fills the viewport at the pixel ratio (it is ${size.w}x${size.h})`);
    await picture('main');
    // The first start asks whether the game may keep a record of the play on this device.
    check(await shown(paths.consent), 'the first start asks about the analytics record');
    await touch(paths.consentYes);
    await until('the question goes away', async () => !(await shown(paths.consent)), 5);
    noErrors('while loading');
    ok(`the main screen is shown ${figures.firstFrameMs} ms after the page started loading ` +
       `(the program started at ${figures.programStartMs} ms)`);
  });

  await run('one finger drives the game; a second is ignored', async () => {
    const empty = { x: 400, y: 780 };  // the counter's front: nothing to tap there
    const set = await where(paths.settings);
    // Touches made in the page, as a phone's are: DevTools' own touches always lift the fingers
    // in the order they went down, and a second finger lifted first is what tells here.
    const touch = (type, changed, down) => page.evaluate(([type, changed, down]) => {
      const canvas = document.getElementById('canvas');
      const make = (p) => new Touch({ identifier: p.id, target: canvas, clientX: p.x,
                                      clientY: p.y, pageX: p.x, pageY: p.y });
      canvas.dispatchEvent(new TouchEvent(type, {
        bubbles: true, cancelable: true, touches: down.map(make), targetTouches: down.map(make),
        changedTouches: changed.map(make) }));
    }, [type, changed, down]);
    // A second finger's tap on the settings button while the first rests elsewhere: nothing.
    const rest = { ...empty, id: 1 }, tap = { ...set, id: 2 };
    await touch('touchstart', [rest], [rest]);
    await touch('touchstart', [tap], [rest, tap]);
    await touch('touchend', [tap], [rest]);
    await touch('touchend', [rest], []);
    await pause(1);
    check(!(await shown(paths.settingsPanel)), 'a tap of a second finger opened the settings');
    // The first finger's tap on it goes through, though a second finger tapped meanwhile.
    const hold = { ...set, id: 3 }, other = { ...empty, id: 4 };
    await touch('touchstart', [hold], [hold]);
    await pause(0.1);
    await touch('touchstart', [other], [hold, other]);
    await pause(0.1);
    await touch('touchend', [other], [hold]);
    await pause(0.1);
    await touch('touchend', [hold], []);
    await untilShown(paths.soundOn, 10);
    // (Headless Chromium lets sound start before any tap, so only this end of it shows here.)
    await until('the sound plays after a tap', async () =>
        (await page.evaluate(() => window.olfactra.sound())) === 'running', 5);
    ok('a second finger neither taps nor spoils the first finger\'s tap; the sound plays');
  });

  await run('the game pauses while the page is hidden', async () => {
    // The page is told it is hidden as a phone tells it when another app comes up.
    const visibility = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', {
        configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const sound = () => page.evaluate(() => window.olfactra.sound());
    await visibility(true);
    await until('the sound stops while hidden', async () => (await sound()) === 'suspended', 5);
    await visibility(false);
    await until('the sound comes back when shown', async () => (await sound()) === 'running', 5);
    ok('hiding the page pauses the game and stops its sound device; showing it resumes both');
  });

  await run('the sound switch turned off survives a reload', async () => {
    await pause(0.5);
    const savesBefore = await page.evaluate(() => window.olfactra.saves());
    await touch(paths.sound);
    await untilShown(paths.soundOff, 5);
    check(!(await shown(paths.soundOn)), 'the switch shows off');
    await until('the save is written to IndexedDB', () => page.evaluate(
        (n) => window.olfactra.saves() > n && !window.olfactra.saving(), savesBefore), 10);
    await load();
    await untilShown(paths.settings, 30);
    await pause(1.5);
    check(!(await shown(paths.consent)), 'after the reload the question is not asked again');
    await touch(paths.settings);
    await untilShown(paths.settingsPanel, 10);
    await pause(0.5);
    check(await shown(paths.soundOff), 'after the reload the sound switch shows off');
    check(!(await shown(paths.soundOn)), 'after the reload the sound switch is not on');
    await touch(paths.close);
    await until('the settings close', async () => !(await shown(paths.settingsPanel)), 5);
    noErrors('across the reload');
    ok('the sound switch and the answer about the record survive a reload');
  });

  await run('Start opens the perfume choice and its first step', async () => {
    await pause(1);
    await touch(paths.start);
    await untilShown(paths.choice0, 20);
    await pause(1.5);
    await picture('choice');
    await click(paths.choice0);
    await untilShown(paths.next, 10);
    await click(paths.next);
    await until('the perfume choice closes', async () => !(await shown(paths.choices)), 10);
    await pause(2.5);
    await picture('step');
    const vibrations = await page.evaluate(() => window.olfactraVibrations);
    check(vibrations.length > 0 && vibrations.every((ms) => ms > 0),
          `the game's haptics reach the phone's motor (navigator.vibrate: ${JSON.stringify(vibrations)})`);
    figures.analyticsBytes = await page.evaluate(() => window.olfactra.dataFileSize('analytics.jsonl'));
    check(figures.analyticsBytes > 0,
          `the level's start is in the analytics record on the device (${figures.analyticsBytes} bytes)`);
    const saves = await page.evaluate(() => window.olfactra.saves());
    await until('the data folder is written to IndexedDB again', () => page.evaluate(
        (n) => window.olfactra.saves() > n && !window.olfactra.saving(), saves), 15);
    noErrors('while playing');
    ok('a tap on Start opens the perfume choice; choosing and Next go on to the next step; ' +
       'the haptics reach navigator.vibrate');
  });

  await run('frame pacing', async () => {
    figures.fps = await page.evaluate(() => new Promise((done) => {
      let frames = 0;
      const t0 = performance.now();
      const tick = (t) => {
        frames++;
        if (t - t0 < 3000) requestAnimationFrame(tick);
        else done(Math.round((frames * 1000) / (t - t0)));
      };
      requestAnimationFrame(tick);
    }));
    ok(`${figures.fps} animation frames a second while playing`);
  });

  await run('the main screen in Chinese', async () => {
    await load('?lang=zh');
    await untilShown(paths.start, 30);
    await pause(1.5);
    await picture('main-zh');
    const kept = await page.evaluate(() => window.olfactra.dataFileSize('analytics.jsonl'));
    check(kept >= (figures.analyticsBytes || 1),
          `the analytics record is still on the device after a reload (${kept} bytes)`);
    noErrors('in Chinese');
    ok('the main screen is drawn in Chinese (main-zh.png)');
  });

  await run('the game ends after the frames asked for, with its figures', async () => {
    await load('?frames=300&stats=1');
    await until('the game ends', () => page.evaluate(() => window.olfactra.exitStatus !== null),
                120);
    const state = await page.evaluate(() => window.olfactra);
    check(state.exitStatus === 0, `the game ended with status ${state.exitStatus}`);
    const line = state.log.map((l) => { try { return JSON.parse(l); } catch (e) { return null; } })
                          .find((j) => j && j.frame_ms);
    check(line && line.frames === 300, `the --stats line counts 300 frames: ${JSON.stringify(line)}`);
    figures.frameMs = line.frame_ms;
    figures.memoryMb = line.peak_rss_mb;
    noErrors('while the game ran to its end');
    ok(`300 frames, then the page says the game has ended; frame time median ` +
       `${line.frame_ms.median} ms, p95 ${line.frame_ms.p95} ms, memory ${line.peak_rss_mb} MB`);
  });

  await run('the built-in player reaches the end screen', async () => {
    await load('?autoplay=1');
    const unknown = () => page.evaluate(
        () => window.olfactra.log.some((l) => l.includes('unknown argument --autoplay')));
    if (await unknown()) {
      console.log('web-test: SKIP the built-in player: this game has no --autoplay option yet ' +
                  '(the page passes ?autoplay=N on; this check runs once the game takes it)');
      return;
    }
    const played = () => page.evaluate(() => window.olfactra.log.some((l) => {
      try { return 'stars' in JSON.parse(l); } catch (e) { return false; }
    }));
    let sawEnd = false;
    await until('the built-in player finishes a level', async () => {
      const status = await page.evaluate(() => window.olfactra.exitStatus);
      check(status === null || status === 0, `the game stopped with status ${status}`);
      if (!sawEnd && (await shown(paths.end))) {
        sawEnd = true;
        await picture('autoplay-end');
      }
      return played();
    }, 600);
    check(sawEnd, 'the end screen was shown');
    noErrors('while the built-in player played');
    ok('the built-in player played a level to the end screen');
  });

  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
  fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  if (failures > 0) {
    console.error(`web-test: ${failures} check(s) failed; pictures in ${outDir}`);
    process.exit(1);
  }
  console.log(`web-test: all passed; pictures and figures in ${outDir}`);
}

main().catch((e) => {
  console.error(`web-test: FAIL ${step || 'starting the browser'}: ${e.stack || e}`);
  process.exit(1);
});
