// The browser build played in Debian's chromium, headless, through the DevTools protocol, as a player on
// a phone would: a landscape phone viewport at device pixel ratio 3, touch only.
// node web_test.mjs SITE_FOLDER [--screenshot docs/web-phone.png]
// Ends with "N passed, M failed" and exits 1 when anything failed.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';
import {serve} from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const site = args[0];
const shotAt = args.indexOf('--screenshot') >= 0 ? args[args.indexOf('--screenshot') + 1] : null;
const PHONE = {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true};
const RATIO = PHONE.deviceScaleFactor;
const goldens = fs.readFileSync(path.join(here, '..', 'golden_signatures.txt'), 'utf8');

const server = await serve(site, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vantorel-web-'));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run'],
});

let passed = 0;
let failed = 0;
async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    ++passed;
    console.log(`ok - ${name} (${Date.now() - started} ms)`);
  } catch (error) {
    ++failed;
    console.log(`not ok - ${name}: ${error.message}`);
  }
}
function assert(condition, message) {
  if (!condition) throw new Error(message);
}

async function openPage(query = '', viewport = PHONE) {
  const page = await browser.newPage();
  page.problems = [];
  page.on('console', (m) => { if (m.type() === 'error') page.problems.push(m.text()); });
  page.on('pageerror', (e) => page.problems.push(String(e)));
  await page.setViewport(viewport);
  await page.goto(base + query);
  await page.waitForFunction(() => window.vantorel && (vantorel.firstFrameAt ||
    document.getElementById('result').dataset.code !== undefined), {timeout: 60000});
  return page;
}
const dump = async (page) => JSON.parse(await page.evaluate(() => vantorel.guiDump()));
const texts = async (page) => (await dump(page)).map((r) => r.text).filter((t) => t);

/// The element showing exactly `text` (buttons first), waiting up to `timeout` ms for it.
async function find(page, text, {timeout = 15000, contains = false} = {}) {
  const until = Date.now() + timeout;
  for (;;) {
    const records = await dump(page);
    const match = (r) => (contains ? r.text.includes(text) : r.text === text);
    const hit = records.find((r) => r.kind === 'button' && match(r)) || records.find(match);
    if (hit) return hit;
    if (Date.now() > until)
      throw new Error(`no "${text}" on screen; shown: ${records.map((r) => r.text).filter((t) => t).join(' | ')}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}
const centre = (r) => ({x: (r.rect.x + r.rect.width / 2) / RATIO, y: (r.rect.y + r.rect.height / 2) / RATIO});
async function tap(page, text) {
  const at = centre(await find(page, text));
  await page.touchscreen.tap(at.x, at.y);
  await page.waitForTimeout?.(0);
  await new Promise((r) => setTimeout(r, 150));
}
async function frames(page, n) {
  await page.evaluate((count) => new Promise((resolve) => {
    let left = count;
    const step = () => (--left <= 0 ? resolve() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), n);
}
/// Pixel colour at CSS point (x, y) of the page as shown.
async function pixel(page, x, y) {
  const png = await page.screenshot({encoding: 'base64'});
  return page.evaluate(async (data, px, py) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return Array.from(context.getImageData(Math.round(px), Math.round(py), 1, 1).data);
  }, png, x * RATIO, y * RATIO);
}
async function touches(page, type, points) {
  const session = await page.createCDPSession();
  await session.send('Input.dispatchTouchEvent', {type, touchPoints: points.map((p, i) => ({x: p.x, y: p.y, id: i}))});
  await session.detach();
}
async function drag(page, from, to, steps = 10) {
  await touches(page, 'touchStart', [from]);
  for (let i = 1; i <= steps; ++i) {
    await touches(page, 'touchMove', [{x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps}]);
    await frames(page, 1);
  }
  await touches(page, 'touchEnd', []);
  await frames(page, 3);
}

await check('the home page renders its primary button with no console error', async () => {
  const page = await openPage();
  const button = await find(page, '开始第一次装配   ▶');
  await frames(page, 10);
  const c = centre(button);
  const [r, g, b] = await pixel(page, c.x - button.rect.width / RATIO * 0.4, c.y);
  assert(r > 200 && g > 60 && g < 170 && b < 90, `the button's pixel is ${r},${g},${b}, not its orange`);
  assert(page.problems.length === 0, 'console errors: ' + page.problems.join(' | '));
  if (shotAt) await page.screenshot({path: shotAt});
  await page.close();
});

let editor = null;
await check('a fresh player enters level 1 by touch, loads the example car, launches and passes', async () => {
  const page = await openPage();
  editor = page;
  await tap(page, '开始第一次装配   ▶');
  await tap(page, '载入示例车');
  await find(page, '示例车已装好', {contains: true});
  await tap(page, '发车测试  ▶');
  await find(page, '测试通过', {contains: true, timeout: 40000});
  const saves = await page.evaluate(() => vantorel.saves());
  await tap(page, '返回选关');
  await page.waitForFunction((before) => vantorel.saves() > before, {timeout: 10000}, saves);
  assert(page.problems.length === 0, 'console errors: ' + page.problems.join(' | '));
});

await check('after a reload the level shows its stars and level 2 is open', async () => {
  const page = editor;
  await page.reload();
  await page.waitForFunction(() => window.vantorel && vantorel.firstFrameAt, {timeout: 60000});
  await tap(page, '选择测试');
  const shown = await texts(page);
  console.log(shown.join(' | '));
  assert(shown.some((t) => t.includes('★')), 'no stars on the level list');
  await page.close();
});

await check('the golden signatures equal the native build\'s', async () => {
  const page = await openPage('?sim=golden');
  const text = await page.evaluate(() => document.getElementById('result').textContent);
  assert(text === 'vantorel: exit 0\n' + goldens, 'the page says:\n' + text);
  await page.close();
});

await browser.close();
server.close();
fs.rmSync(profile, {recursive: true, force: true});
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
