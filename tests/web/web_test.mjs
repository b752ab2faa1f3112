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
let openPages = [];
async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    // A page left open would keep the progress store from the next check's page.
    for (const page of openPages) if (!page.isClosed()) await page.close();
    openPages = [];
    ++passed;
    console.log(`ok - ${name} (${Date.now() - started} ms)`);
  } catch (error) {
    ++failed;
    console.log(`not ok - ${name}: ${error.message}`);
    for (const page of openPages) if (!page.isClosed()) await page.close();
    openPages = [];
  }
}
function assert(condition, message) {
  if (!condition) throw new Error(message);
}

async function openPage(query = '', viewport = PHONE) {
  const page = await browser.newPage();
  openPages.push(page);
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
// Touches keep their state per DevTools session: one session per page.
async function touches(page, type, points) {
  page.cdp = page.cdp || await page.createCDPSession();
  await page.cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points.map((p, i) => ({x: p.x, y: p.y, id: i}))});
}
/// How many pixels of the CSS rectangle differ between two screenshots.
async function changedPixels(page, before, after, rect) {
  return page.evaluate(async (a, b, r) => {
    const read = async (data) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return context.getImageData(r.x, r.y, r.width, r.height).data;
    };
    const [pa, pb] = [await read(a), await read(b)];
    let changed = 0;
    for (let i = 0; i < pa.length; i += 4)
      if (Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2]) > 30) ++changed;
    return changed;
  }, before, after, {x: rect.x * RATIO, y: rect.y * RATIO, width: rect.width * RATIO, height: rect.height * RATIO});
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

await check('a fresh player passes level 1 by touch; after a reload it has its stars and level 2 is open', async () => {
  const page = await openPage();
  await tap(page, '开始第一次装配   ▶');
  await tap(page, '载入示例车');
  await find(page, '示例车已装好', {contains: true});
  await tap(page, '发车测试  ▶');
  await find(page, '测试通过', {contains: true, timeout: 40000});
  await tap(page, '返回选关');
  // Back on the level list, level 2 now open and chosen.
  await find(page, '测试档案');
  // Saved means written through to the browser's storage.
  await page.waitForFunction(() => vantorel.saves() > 0 && !vantorel.writing(), {timeout: 10000});
  assert(page.problems.length === 0, 'console errors: ' + page.problems.join(' | '));
  // After a reload the level shows its stars and level 2 is open.
  await page.reload();
  await page.waitForFunction(() => window.vantorel && vantorel.firstFrameAt, {timeout: 60000});
  await tap(page, '选择测试');
  await find(page, '★★★');
  const shown = await texts(page);
  const level2 = shown.indexOf('低坡热身');
  assert(level2 >= 0 && shown.slice(level2, level2 + 3).includes('●  可开始'), 'level 2 is not open: ' + shown.join(' | '));
  assert(shown.filter((t) => t.startsWith('LOCKED')).length === 2, 'other than levels 3 and 4 locked: ' + shown.join(' | '));
  await page.close();
});

await check('in the editor a pinch zooms and a drag from the drawer places a wheel', async () => {
  const page = await openPage('?scene=S1_BuildEditor&level=1');
  await tap(page, '示例车');
  await find(page, '已装 2  ·  轻巧  ·  8 C');
  // A wheel from the drawer onto the car's roof node (at this screen size at (315, 202); a part rides
  // above the finger).
  await frames(page, 10);
  await tap(page, '小型轮组');
  await drag(page, {x: 698, y: 160}, {x: 315, y: 218});
  await find(page, '已装 3  ·  轻巧  ·  8 C');
  await frames(page, 30);
  const before = await page.screenshot({encoding: 'base64'});
  const mid = {x: 315, y: 215};
  await touches(page, 'touchStart', [{x: mid.x - 30, y: mid.y}, {x: mid.x + 30, y: mid.y}]);
  for (let i = 1; i <= 12; ++i) {
    await touches(page, 'touchMove', [{x: mid.x - 30 - 6 * i, y: mid.y}, {x: mid.x + 30 + 6 * i, y: mid.y}]);
    await frames(page, 1);
  }
  await touches(page, 'touchEnd', []);
  await frames(page, 30);
  const after = await page.screenshot({encoding: 'base64'});
  const changed = await changedPixels(page, before, after, {x: 200, y: 150, width: 230, height: 130});
  assert(changed > 2000, `the pinch changed only ${changed} pixels of the car's surroundings`);
  assert(page.problems.length === 0, 'console errors: ' + page.problems.join(' | '));
  await page.close();
});

await check('with ?safe-area= no button lies under an inset', async () => {
  const insets = [132, 60, 102, 48]; // device pixels: left, top, right, bottom
  const page = await openPage('?safe-area=' + insets.join(','));
  for (const [query, screen] of [['', 'home'], ['选择测试', 'levels']]) {
    if (query) await tap(page, query);
    await frames(page, 5);
    const width = PHONE.width * RATIO;
    const height = PHONE.height * RATIO;
    const buttons = (await dump(page)).filter((r) => r.kind === 'button');
    assert(buttons.length > 0, 'no buttons on the ' + screen + ' page');
    for (const b of buttons) {
      const {x, y, width: w, height: h} = b.rect;
      assert(x >= insets[0] - 0.5 && y >= insets[1] - 0.5 && x + w <= width - insets[2] + 0.5 &&
        y + h <= height - insets[3] + 0.5, `"${b.text}" on the ${screen} page lies under an inset: ${JSON.stringify(b.rect)}`);
    }
  }
  await page.close();
});

await check('a hidden page pauses the running test and it continues from there', async () => {
  const page = await openPage('?scene=S1_BuildEditor&level=1');
  await tap(page, '示例车');
  await tap(page, '发车测试  ▶');
  await frames(page, 20);
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', {value: true, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
    delete document.hidden;
  });
  await find(page, '测试已暂停', {contains: true});
  await tap(page, '继续测试');
  await find(page, '测试通过', {contains: true, timeout: 40000});
  await page.close();
});

await check('a second tab says the game is open elsewhere and can take it over', async () => {
  const first = await openPage();
  const second = await browser.newPage();
  openPages.push(second);
  await second.setViewport(PHONE);
  await second.goto(base);
  await second.waitForFunction(() => document.getElementById('status').textContent.includes('另一个标签页'),
    {timeout: 20000});
  await Promise.all([second.waitForNavigation(), second.click('#status button')]);
  await second.waitForFunction(() => window.vantorel && vantorel.firstFrameAt, {timeout: 60000});
  await first.waitForFunction(() => document.getElementById('status').textContent.includes('不再保存'),
    {timeout: 20000});
  await first.close();
  await second.close();
});

await check('the page\'s own safe-area insets keep buttons clear, and the canvas follows a rotation', async () => {
  const page = await openPage();
  const cdp = await page.createCDPSession();
  // CSS pixels, as env(safe-area-inset-*) gives them.
  await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: {left: 40, top: 0, right: 30, bottom: 20}});
  await frames(page, 10);
  const buttons = (await dump(page)).filter((r) => r.kind === 'button');
  for (const b of buttons)
    assert(b.rect.x >= 40 * RATIO - 0.5 && b.rect.x + b.rect.width <= (PHONE.width - 30) * RATIO + 0.5 &&
      b.rect.y + b.rect.height <= (PHONE.height - 20) * RATIO + 0.5, `"${b.text}" lies under an inset`);
  await page.setViewport({...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: false});
  await frames(page, 10);
  const turned = await dump(page);
  const background = turned.find((r) => r.style === 'background');
  // The page's colour fills the whole turned screen, under the insets too; its buttons keep out of them.
  assert(background && background.rect.width === PHONE.height * RATIO &&
    background.rect.height === PHONE.width * RATIO, 'after the rotation the page is ' + JSON.stringify(background && background.rect));
  for (const b of turned.filter((r) => r.kind === 'button'))
    assert(b.rect.x >= 40 * RATIO - 0.5 && b.rect.x + b.rect.width <= (PHONE.height - 30) * RATIO + 0.5 &&
      b.rect.y + b.rect.height <= (PHONE.width - 20) * RATIO + 0.5, `"${b.text}" lies under an inset after the rotation`);
  await cdp.detach();
});

await check('a shared link (?car=) opens the editor with the friend\'s car loaded', async () => {
  // The example car of level 1, as the README shows its code.
  const page = await openPage('?car=VT1.ADEBMgUFAgEAOTYAdAACZQAELBoCLBkIAAIEAgMCAgQABAEAAwQwVQAAVAAcKQAAAQwG7tYsUw');
  await find(page, '已导入分享的车辆', {contains: true});
  await find(page, '发车测试  ▶');
  assert(page.problems.length === 0, 'console errors: ' + page.problems.join(' | '));
  await page.close();
});

await check('the phone\'s back gesture is the screen\'s own back', async () => {
  const page = await openPage('?scene=S1_BuildEditor&level=1');
  await find(page, '← 选关');
  await page.evaluate(() => history.back());
  // The editor's back is "← 选关": the front end follows.
  const until = Date.now() + 15000;
  for (;;) {
    const shown = await texts(page);
    if (!shown.includes('← 选关') && (shown.includes('选择测试') || shown.includes('← 首页'))) break;
    assert(Date.now() < until, 'the editor did not go back: ' + shown.join(' | '));
    await new Promise((r) => setTimeout(r, 100));
  }
  assert(await page.evaluate(() => history.state && history.state.vantorel === 'game'), 'the page stays');
  assert(page.problems.length === 0, 'console errors: ' + page.problems.join(' | '));
  await page.close();
});

await check('a play script beside the page runs and reports its result', async () => {
  fs.writeFileSync(path.join(site, 'web-test-pass.txt'), 'wait 2\npress 选择测试\nexpect 测试档案\n');
  fs.writeFileSync(path.join(site, 'web-test-miss.txt'), 'wait 2\nexpect 没有这段文字\n');
  try {
    for (const [file, code] of [['web-test-pass.txt', '0'], ['web-test-miss.txt', '3']]) {
      const page = await openPage('?script=' + file);
      await page.waitForFunction(() => document.getElementById('result').dataset.code !== undefined, {timeout: 30000});
      const got = await page.evaluate(() => document.getElementById('result').dataset.code);
      assert(got === code, `${file} ended with ${got}: ` + await page.evaluate(() => document.getElementById('result').textContent));
      await page.close();
    }
    const page = await openPage('?script=../secret.txt');
    const got = await page.evaluate(() => document.getElementById('result').dataset.code);
    assert(got === '2', 'a script outside the page\'s folder was not refused');
  } finally {
    fs.rmSync(path.join(site, 'web-test-pass.txt'));
    fs.rmSync(path.join(site, 'web-test-miss.txt'));
  }
});

await check('after the first visit the game starts without a network', async () => {
  const page = await openPage();
  await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration && registration.active && (await caches.keys()).length > 0;
  }, {timeout: 20000});
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 500)));
  await page.setOfflineMode(true);
  await page.reload();
  await page.waitForFunction(() => window.vantorel && vantorel.firstFrameAt, {timeout: 30000});
  await find(page, '选择测试');
  await page.setOfflineMode(false);
});

await check('without WebAssembly or WebGL the page says so', async () => {
  for (const [strip, says] of [[() => { delete window.WebAssembly; }, 'WebAssembly'],
    [() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return String(kind).includes('webgl') ? null : getContext.call(this, kind, ...rest);
      };
    }, 'WebGL']]) {
    const page = await browser.newPage();
    openPages.push(page);
    await page.evaluateOnNewDocument(strip);
    await page.goto(base);
    await page.waitForFunction((word) => document.getElementById('status').textContent.includes(word), {timeout: 10000}, says);
    await page.close();
  }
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
