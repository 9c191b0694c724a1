// Times the page's start in headless Chromium (bench/web_start.sh).
// usage: node web_start.cjs URL RUNS
'use strict';
const { chromium } = require('playwright-core');

const [url, runsText] = process.argv.slice(2);
const runs = Number(runsText) || 9;

function summary(values) {
  const v = [...values].sort((a, b) => a - b);
  return `median ${v[Math.floor(v.length / 2)]} ms  min ${v[0]} ms  max ${v[v.length - 1]} ms`;
}

(async () => {
  const browser = await chromium.launch({
    executablePath: process.env.OLFACTRA_CHROMIUM || 'chromium',
    headless: true,
    args: ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--disable-background-networking', '--disable-component-update', '--no-first-run'],
  });
  const starts = [], frames = [];
  for (let i = 0; i < runs; i++) {
    // A fresh profile each time: nothing cached but what the browser keeps for itself.
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.olfactra.firstFrameMs !== null, null,
                               { timeout: 120000 });
    const [start, frame] = await page.evaluate(
        () => [window.olfactra.runtimeMs, window.olfactra.firstFrameMs].map(Math.round));
    starts.push(start);
    frames.push(frame);
    await context.close();
  }
  console.log(`program start  ${summary(starts)}  (${runs} loads)`);
  console.log(`first frame    ${summary(frames)}  (${runs} loads)`);

  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await context.newPage();
  await page.goto(url + '?frames=600&stats=1');
  await page.waitForFunction(() => window.olfactra.exitStatus !== null, null, { timeout: 300000 });
  const line = await page.evaluate(() => window.olfactra.log.find((l) => l.includes('frame_ms')));
  console.log(`600 frames     ${line}`);
  await browser.close();
})().catch((e) => {
  console.error(`web_start: ${e.stack || e}`);
  process.exit(1);
});
