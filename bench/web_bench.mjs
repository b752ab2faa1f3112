// The browser build's speed in Debian's chromium (headless, software WebGL through SwiftShader): the
// first frame after navigation, then the frame rate (requestAnimationFrame intervals) and the game's own
// share of each frame for the home page, the editor and a test run in motion, at 1280x720 and 2400x1080;
// and the prototype's run with and without the browser, against the native binary in the same run.
// node bench/web_bench.mjs SITE_FOLDER NATIVE_BINARY
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {createRequire} from 'node:module';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '..', 'tests', 'web', 'package.json'));
const puppeteer = require('puppeteer-core');
const {serve} = await import(path.join(here, '..', 'tests', 'web', 'serve.mjs'));
const [site, native] = process.argv.slice(2);

const server = await serve(site, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vantorel-bench-'));
const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader']});

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
async function open(query, width, height) {
  const page = await browser.newPage();
  await page.setViewport({width, height, deviceScaleFactor: 1});
  await page.goto(base + query);
  await page.waitForFunction(() => window.vantorel && (vantorel.firstFrameAt ||
    document.getElementById('result').dataset.code !== undefined), {timeout: 60000});
  return page;
}
async function press(page, text) {
  const records = JSON.parse(await page.evaluate(() => vantorel.guiDump()));
  const hit = records.find((r) => r.kind === 'button' && r.text === text);
  if (!hit) throw new Error('no button ' + text);
  await page.mouse.click(hit.rect.x + hit.rect.width / 2, hit.rect.y + hit.rect.height / 2);
}
/// rAF intervals and the game's frame work over `frames` frames.
async function measure(page, frames) {
  return page.evaluate((count) => new Promise((resolve) => {
    const times = [];
    vantorel.frameWork.length = 0;
    const step = (t) => {
      times.push(t);
      if (times.length <= count) requestAnimationFrame(step);
      else {
        const intervals = times.slice(1).map((v, i) => v - times[i]);
        resolve({intervals, work: [...vantorel.frameWork]});
      }
    };
    requestAnimationFrame(step);
  }), frames);
}

const rows = [];
// First frame: once with nothing cached, then a reload with the files cached.
{
  const page = await open('', 1280, 720);
  const cold = await page.evaluate(() => vantorel.firstFrameAt);
  const warm = [];
  for (let i = 0; i < 5; ++i) {
    await page.reload();
    await page.waitForFunction(() => window.vantorel && vantorel.firstFrameAt, {timeout: 60000});
    warm.push(await page.evaluate(() => vantorel.firstFrameAt));
  }
  console.log(`first frame after navigation: ${cold.toFixed(0)} ms first visit, ${median(warm).toFixed(0)} ms median of 5 reloads`);
  await page.close();
}
for (const [width, height] of [[1280, 720], [2400, 1080]]) {
  for (const scene of ['home', 'editor', 'test run']) {
    const page = await open(scene === 'home' ? '' : '?scene=S1_BuildEditor&level=1', width, height);
    if (scene === 'test run') {
      await press(page, '示例车');
      await new Promise((r) => setTimeout(r, 300));
      await press(page, '发车测试  ▶');
    }
    await measure(page, 30); // settle
    const {intervals, work} = await measure(page, 240);
    const interval = median(intervals);
    rows.push({size: `${width}x${height}`, scene, fps: 1000 / interval, interval, work: median(work)});
    await page.close();
  }
}
console.log('| size | scene | frame rate (fps) | frame interval, median (ms) | game work per frame, median (ms) |');
console.log('|---|---|---|---|---|');
for (const r of rows)
  console.log(`| ${r.size} | ${r.scene} | ${r.fps.toFixed(1)} | ${r.interval.toFixed(2)} | ${r.work.toFixed(2)} |`);

// The simulation alone: the prototype's Slope run of 2000 fixed steps, headless, in both builds.
{
  const sim = '--prototype,Slope,--steps,2000';
  const webTimes = [];
  for (let i = 0; i < 3; ++i) {
    const page = await open('?sim=' + sim, 1280, 720);
    const text = await page.evaluate(() => document.getElementById('result').textContent);
    webTimes.push(Number(/milliseconds (\d+)/.exec(text)[1]));
    await page.close();
  }
  const nativeTimes = [];
  for (let i = 0; i < 3; ++i) {
    const started = process.hrtime.bigint();
    execFileSync(native, ['sim', ...sim.split(',')], {env: {...process.env, SDL_VIDEODRIVER: 'dummy'}});
    nativeTimes.push(Number(process.hrtime.bigint() - started) / 1e6);
  }
  const w = median(webTimes);
  const n = median(nativeTimes);
  console.log(`prototype Slope, 2000 fixed steps headless: browser ${w.toFixed(0)} ms, native ${n.toFixed(0)} ms ` +
    `(process included), ratio ${(w / n).toFixed(2)}`);
}
await browser.close();
server.close();
fs.rmSync(profile, {recursive: true, force: true});
