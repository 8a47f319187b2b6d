// The page in a real browser: Debian's Chromium, headless, driven by
// puppeteer-core, the page served from this machine. Each result is held to
// the native program's Outputm.txt for the same input, byte for byte.
//
// Environment: VARNO_SITE (the built page, build/web/site), VARNO_FIXTURES
// (a folder with example.txt, example.out, second.txt, second.out: climate
// files and the native program's results for them; 1_minute_iso.csv, a
// logger's export, with 1_minute_iso.csv.expected, the Inputm.txt it
// imports to, and import.out, the native program's result for that), CHROMIUM (the browser,
// /usr/bin/chromium), VARNO_SCREENSHOT (where to save the page with the
// read-out; none when unset).
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {catchSaves, downloadedDigest as digestOf, fixtures, openFile, saved, settled, sha256,
        startPage} from './harness.mjs';

let session;
let page;
let origin;
let scratch;
// Every request the page made, and those that left its origin.
const requested = [];
const foreign = [];
// The workers the page started and those that have ended.
const workers = {created: 0, destroyed: 0};

before(async () => {
  scratch = mkdtempSync(join(tmpdir(), 'varno-files-'));
  session = await startPage({
    // Every request of the page and of its worker passes here (interception
    // would hold the worker's up), and the page's own policy (its
    // Content-Security-Policy) would refuse a foreign one anyway: here it
    // would be seen.
    watch(p, o) {
      p.on('request', (request) => {
        const url = request.url();
        requested.push(url);
        const own = url.startsWith(`${o}/`) || url.startsWith('blob:') || url.startsWith('data:');
        if (!own) foreign.push(url);
      });
      p.on('workercreated', () => workers.created++);
      p.on('workerdestroyed', () => workers.destroyed++);
    },
  });
  ({page, origin} = session);
  assert.deepEqual(session.problems, []);
});

after(async () => {
  await session?.close();
  rmSync(scratch, {recursive: true, force: true});
});

const open = (path) => openFile(page, path);
const downloadedDigest = () => digestOf(page);

async function expectResult(name) {
  const expected = readFileSync(join(fixtures, `${name}.out`));
  assert.equal(await page.$eval('[role=alert]', (e) => e.textContent), '');
  const got = await downloadedDigest();
  assert.equal(got.size, expected.length);
  assert.equal(got.sha, sha256(expected));
}

test('the example gives the native program\'s Outputm.txt, byte for byte', async () => {
  await open(join(fixtures, 'example.txt'));
  await expectResult('example');
  // The chart is there with its titles and the legend in the window's order.
  assert.equal(await page.$eval('figcaption', (e) => e.textContent),
               'Varno for prediction of mould growth');
  const legend = await page.$$eval('#legend button', (bs) => bs.map((b) => b.textContent));
  assert.deepEqual(legend, ['1 day', '1 week', '2 weeks', '4 weeks', '8 weeks', '12 weeks']);
  const progress = await page.$eval('progress', (p) => p.value);
  assert.equal(progress, 1);
});

// Each class's summary worked out here from the native program's
// Outputm.txt: the page's comes from the module's own code.
function summaryOf(outputm) {
  const rows = outputm.toString('latin1').split('\r\n').filter((line) => line !== '')
    .map((line) => line.trim().split(/\s+/).slice(1).map(Number));
  return [0, 1, 2, 3, 4, 5].map((c) => {
    let peak = rows[0][c];
    let peakHour = 1;
    let first = 0;
    let count = 0;
    rows.forEach((row, i) => {
      if (row[c] > peak) [peak, peakHour] = [row[c], i + 1];
      if (row[c] >= 1) {
        if (count === 0) first = i + 1;
        count++;
      }
    });
    return {peak, peakHour, first, count, share: count / rows.length, last: rows.at(-1)[c]};
  });
}

test('the summary gives each class\'s figures of the native result', async () => {
  const expected = summaryOf(readFileSync(join(fixtures, 'example.out')));
  const rows = await page.$$eval('#summary-table tr',
                                 (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent)));
  assert.deepEqual(rows[0], ['Class', 'Peak m', 'Peak at hour', 'First hour m ≥ 1', 'Hours m ≥ 1',
                             'Share of the record', 'm at the last hour']);
  const hour = (n) => (n > 0 ? n.toLocaleString('en-US') : '–');
  const titles = ['1 day', '1 week', '2 weeks', '4 weeks', '8 weeks', '12 weeks'];
  for (const [c, want] of expected.entries()) {
    const got = rows[c + 1];
    assert.equal(got[0], titles[c]);
    assert.ok(Math.abs(Number(got[1]) - want.peak) <= 0.0005, `${titles[c]} peak ${got[1]}`);
    assert.deepEqual(got.slice(2, 6), [hour(want.peakHour), hour(want.first),
                                       want.count.toLocaleString('en-US'),
                                       `${(want.share * 100).toFixed(1)} %`]);
    assert.ok(Math.abs(Number(got[6]) - want.last) <= 0.0005, `${titles[c]} last ${got[6]}`);
  }
  // A legend button's tip is its class's line.
  const tip = await page.$eval('#legend button', (b) => b.title);
  assert.match(tip, new RegExp(`^1 day: peak m ${rows[1][1]} at hour ${rows[1][2]}; `));
  assert.equal(await page.$$eval('#notes li', (lis) => lis.length), 0);
});

test('hovering shows the read-out; a legend button hides a class and shows it again', async () => {
  const over = await page.$('.u-over');
  const box = await over.boundingBox();
  await page.mouse.move(box.x + box.width * 0.7, box.y + box.height * 0.5);
  await page.waitForSelector('#readout:not([hidden])');
  const rows = () => page.$$eval('#readout tr:not(.stamp) td:first-child', (tds) => tds.map((td) => td.textContent));
  // At this width a pixel column holds several of the example's hours.
  const header = await page.$eval('#readout th', (th) => th.textContent);
  assert.match(header, /^Hours \d{1,3}(,\d{3})* – \d{1,3}(,\d{3})*$/);
  assert.deepEqual(await rows(), ['1 day', '1 week', '2 weeks', '4 weeks', '8 weeks', '12 weeks']);
  if (process.env.VARNO_SCREENSHOT) {
    await page.screenshot({path: process.env.VARNO_SCREENSHOT, fullPage: true});
  }

  const week = (await page.$$('#legend button'))[1];
  await week.click();
  assert.equal(await week.evaluate((b) => b.getAttribute('aria-pressed')), 'false');
  await page.mouse.move(box.x + box.width * 0.7 + 1, box.y + box.height * 0.5);
  assert.deepEqual(await rows(), ['1 day', '2 weeks', '4 weeks', '8 weeks', '12 weeks']);
  await week.click();
  assert.equal(await week.evaluate((b) => b.getAttribute('aria-pressed')), 'true');
  await page.mouse.move(box.x + box.width * 0.7, box.y + box.height * 0.5);
  assert.deepEqual(await rows(), ['1 day', '1 week', '2 weeks', '4 weeks', '8 weeks', '12 weeks']);
});

test('a range in the read-out never prints the same number twice', async () => {
  const over = await page.$('.u-over');
  const box = await over.boundingBox();
  const seen = [];
  // The whole record, then zoomed in on its middle, where a pixel column
  // holds a few hours whose values differ in the fourth decimal.
  for (const zoom of [0, 3, 3]) {
    await page.focus('#chart');
    for (let i = 0; i < zoom; i++) await page.keyboard.press('+');
    for (let x = 2; x < box.width; x += 3) {
      await page.mouse.move(box.x + x, box.y + box.height * 0.5);
      seen.push(...await page.$$eval('#readout td.value', (tds) => tds.map((td) => td.textContent)));
    }
  }
  await page.keyboard.press('Home');
  assert.ok(seen.some((text) => text.includes(' – ')), 'some ranges were shown');
  const twice = seen.filter((text) => /^(.+) – \1$/.test(text));
  assert.deepEqual(twice, []);
});

test('a drag to the lower right zooms, one to the left undoes it, Backspace steps back', async () => {
  const over = await page.$('.u-over');
  const box = await over.boundingBox();
  const span = () => page.$eval('#plot', (plot) => plot.dataset.view);
  const whole = await span();
  const drag = async (x0, y0, x1, y1) => {
    await page.mouse.move(box.x + x0, box.y + y0);
    await page.mouse.down();
    await page.mouse.move(box.x + x1, box.y + y1, {steps: 5});
    await page.mouse.up();
  };
  // 16 px is not enough.
  await drag(100, 50, 116, 150);
  assert.equal(await span(), whole);
  await drag(100, 50, 300, 150);
  const zoomed = await span();
  assert.notEqual(zoomed, whole);
  await drag(300, 50, 100, 150);
  assert.equal(await span(), whole);
  await page.keyboard.press('Backspace');
  assert.equal(await span(), zoomed);
  await page.keyboard.press('Home');
  assert.equal(await span(), whole);
});

// The window's rules, from the same controller: the notches of the wheel at
// one place are one step back, so are + and -, pans are none, and a pan at
// the full view leaves the axes following the data.
test('a wheel zoom is one Backspace step; + is one; pans are none', async () => {
  const over = await page.$('.u-over');
  const box = await over.boundingBox();
  const state = () => page.$eval('#plot', (p) => ({view: p.dataset.view, depth: Number(p.dataset.depth),
                                                   automatic: p.dataset.automatic}));
  await page.focus('#chart');
  await page.keyboard.press('Home');
  const whole = await state();
  assert.equal(whole.automatic, 'true true');
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.wheel({deltaY: -100});
  await page.mouse.wheel({deltaY: -100});
  await page.waitForFunction((w) => document.querySelector('#plot').dataset.view !== w, {},
                             whole.view);
  const zoomed = await state();
  assert.equal(zoomed.depth, whole.depth + 1);
  assert.equal(zoomed.automatic, 'false true');
  await page.keyboard.press('ArrowRight');
  const panned = await state();
  assert.notEqual(panned.view, zoomed.view);
  assert.equal(panned.depth, zoomed.depth);
  await page.keyboard.press('+');
  assert.equal((await state()).depth, zoomed.depth + 1);
  await page.keyboard.press('Backspace');
  assert.deepEqual(await state(), panned);
  await page.keyboard.press('Backspace');
  assert.deepEqual(await state(), whole);
  // A right-button drag at the full view moves nothing and keeps it whole.
  await page.mouse.move(box.x + 200, box.y + 100);
  await page.mouse.down({button: 'right'});
  await page.mouse.move(box.x + 300, box.y + 150, {steps: 5});
  await page.mouse.up({button: 'right'});
  assert.deepEqual(await state(), whole);
});

// uPlot gets a few points a pixel column (each class's envelope, whose
// points the module's tests hold to plot/envelope.h), for the plot's width
// in device pixels, and again when the page's width changes.
test('the lines drawn follow the plot\'s pixel columns, after a resize too', async () => {
  const lines = () => page.$eval('.u-over', (over) => ({
    columns: Math.round(over.getBoundingClientRect().width * devicePixelRatio),
    drawn: document.querySelector('#plot').dataset.lines.split(' ').map(Number),
  }));
  const wide = await lines();
  assert.equal(wide.drawn[0], wide.columns);
  assert.ok(wide.drawn[1] > 0 && wide.drawn[1] <= 6 * (2 * wide.columns + 2), `${wide.drawn}`);
  await page.setViewport({width: 800, height: 900});
  try {
    await page.waitForFunction((before) => document.querySelector('#plot').dataset.lines !== before,
                               {}, wide.drawn.join(' '));
    const narrow = await lines();
    assert.ok(narrow.columns < wide.columns);
    assert.equal(narrow.drawn[0], narrow.columns);
  } finally {
    await page.setViewport({width: 1200, height: 900});
  }
});

// Fingers, on a phone's screen: a tap shows the read-out, a pinch zooms the
// time axis around its centre (one Backspace step), one finger scrolls the
// page and leaves the chart as it is.
test('on a phone a tap reads, a pinch zooms, one finger scrolls the page', async () => {
  const phone = await session.browser.newPage();
  try {
    await phone.setViewport({width: 390, height: 844, isMobile: true, hasTouch: true});
    await phone.goto(`${origin}/`, {waitUntil: 'load'});
    await phone.waitForSelector('#legend button');
    await (await phone.$('input[type=file]')).uploadFile(join(fixtures, 'example.txt'));
    await phone.waitForSelector('a[download="Outputm.txt"]', {timeout: 120000});
    const client = await phone.target().createCDPSession();
    const box = await (await phone.$('.u-over')).boundingBox();
    const touch = (type, points) => client.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map(([x, y]) => ({x: box.x + x, y: box.y + y}))});
    const state = () => phone.$eval('#plot', (p) => ({view: p.dataset.view,
                                                      depth: Number(p.dataset.depth)}));
    const whole = await state();
    await touch('touchStart', [[box.width * 0.4, box.height / 2]]);
    await touch('touchEnd', []);
    assert.equal(await phone.$eval('#readout', (r) => r.hidden), false);
    assert.match(await phone.$eval('#readout th', (th) => th.textContent), /^Hours? /);
    assert.deepEqual(await state(), whole);

    const y = box.height / 3;
    await touch('touchStart', [[box.width * 0.4, y], [box.width * 0.6, y]]);
    await touch('touchMove', [[box.width * 0.3, y], [box.width * 0.7, y]]);
    await touch('touchMove', [[box.width * 0.2, y], [box.width * 0.8, y]]);
    await touch('touchEnd', []);
    const pinched = await state();
    assert.equal(pinched.depth, whole.depth + 1);
    const [lo, hi] = pinched.view.split(' ').map(Number);
    const [wholeLo, wholeHi] = whole.view.split(' ').map(Number);
    // The fingers three times as far apart: a third of the hours.
    assert.ok(Math.abs((hi - lo) / (wholeHi - wholeLo) - 1 / 3) < 0.01, pinched.view);

    const scrolled = await phone.evaluate(() => window.scrollY);
    await touch('touchStart', [[box.width / 2, box.height * 0.8]]);
    for (let k = 1; k <= 5; k++) await touch('touchMove', [[box.width / 2, box.height * 0.8 - 30 * k]]);
    await touch('touchEnd', []);
    await phone.waitForFunction((before) => window.scrollY > before, {}, scrolled);
    assert.deepEqual(await state(), pinched);
  } finally {
    await phone.close();
  }
});

// The frame's left edge and its middle, and one tick of each axis, as the
// SVG has them; `dark(x, y)` in the PNG's pixels there.
async function pngPixels(png, points) {
  return page.evaluate(async (href, pts) => {
    const image = new Image();
    image.src = href;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const ctx = canvas.getContext('2d');
    ctx.drawImage(image, 0, 0);
    // The darkest pixel within one of each point (lines fall between pixels).
    return pts.map(([x, y]) => {
      const data = ctx.getImageData(Math.round(x) - 1, Math.round(y) - 1, 3, 3).data;
      let darkest = 255;
      for (let i = 0; i < data.length; i += 4) darkest = Math.min(darkest, data[i], data[i + 1], data[i + 2]);
      return darkest;
    });
  }, png, points);
}

test('the chart saves as SVG and PNG, both with the frame and the tick marks, in three sizes', async () => {
  await catchSaves(page);
  await page.select('#image-size', '0');
  await page.click('#save-svg');
  await page.click('#save-png');
  const [svg, png] = await saved(page, 2);
  assert.equal(svg.type, 'image/svg+xml');
  assert.match(svg.text, /Varno for prediction of mould growth/);
  assert.equal((svg.text.match(/<path /g) || []).length, 6);
  assert.deepEqual(png.head.slice(0, 4), [0x89, 0x50, 0x4e, 0x47]);
  const number = (re) => Number(re.exec(svg.text)[1]);
  const frame = {x: number(/class="frame" x="([\d.]+)"/), y: number(/class="frame" x="[\d.]+" y="([\d.]+)"/),
                 height: number(/class="frame"[^>]* height="([\d.]+)"/)};
  const ticks = [...svg.text.matchAll(/class="tick" x1="([\d.]+)" y1="([\d.]+)" x2="([\d.]+)" y2="([\d.]+)"/g)]
    .map((m) => m.slice(1).map(Number));
  const across = ticks.find(([x1, , x2]) => x1 === x2);
  const upright = ticks.find(([, y1, , y2]) => y1 === y2);
  assert.ok(across && upright, 'tick marks on both axes of the SVG');
  // In the PNG: the frame's left edge, a tick below the frame, one left of
  // it; white beside the frame, outside the plot.
  const [edge, tickBelow, tickLeft, blank] = await pngPixels(png.href, [
    [frame.x, frame.y + frame.height / 2],
    [across[0], across[1] + 3],
    [upright[0] + 1, upright[1]],
    [frame.x - 6, frame.y + frame.height / 2 + 3],
  ]);
  assert.ok(edge < 100, `frame ${edge}`);
  assert.ok(tickBelow < 100, `tick below ${tickBelow}`);
  assert.ok(tickLeft < 100, `tick left ${tickLeft}`);
  assert.ok(blank > 200, `beside the frame ${blank}`);

  // Twice as large: the SVG's size doubles, its layout stays; an A4 page in
  // landscape at 300 dots per inch as PNG.
  const width = (text) => Number(/<svg [^>]*width="([\d.]+)"/.exec(text)[1]);
  await catchSaves(page);
  await page.select('#image-size', '1');
  await page.click('#save-svg');
  await page.select('#image-size', '2');
  await page.click('#save-png');
  const [twice, a4] = await saved(page, 2);
  assert.equal(width(twice.text), 2 * width(svg.text));
  const size = (head) => [head.slice(16, 20), head.slice(20, 24)]
    .map((b) => ((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]) >>> 0);
  assert.deepEqual(size(a4.head), [Math.round(1123 * 300 / 96), Math.round(794 * 300 / 96)]);
  await page.select('#image-size', '0');
});

test('the read-out\'s text and the hidden classes are readable (WCAG AA), the lines keep their colours', async () => {
  const over = await page.$('.u-over');
  const box = await over.boundingBox();
  await page.mouse.move(box.x + box.width * 0.5, box.y + box.height * 0.5);
  await page.waitForSelector('#readout:not([hidden])');
  const week = (await page.$$('#legend button'))[3];
  await week.click();
  const contrasts = await page.evaluate(() => {
    const rgb = (text) => text.match(/[\d.]+/g).slice(0, 3).map(Number);
    const luminance = ([r, g, b]) => [r, g, b].map((v) => {
      const c = v / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    }).reduce((sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i], 0);
    const against = (element) => {
      const a = luminance(rgb(getComputedStyle(element).color));
      return (1 + 0.05) / (a + 0.05);  // on white
    };
    return [...document.querySelectorAll('#readout td, #readout th, #legend button')]
      .map((e) => [e.textContent, against(e)]);
  });
  for (const [text, ratio] of contrasts) assert.ok(ratio >= 4.5, `${text}: ${ratio.toFixed(2)}:1`);
  // The greys are the module's design, as the window's: the title's and the swatch's.
  const greys = await page.$eval('#legend button:nth-child(4)', (b) => [
    getComputedStyle(b).color, getComputedStyle(b.querySelector('.swatch')).backgroundColor]);
  assert.deepEqual(greys, ['rgb(118, 118, 118)', 'rgb(176, 176, 176)']);
  const root = await page.evaluate(() => getComputedStyle(document.documentElement)
    .getPropertyValue('--hidden-class-text').trim());
  assert.equal(root, '#767676');
  await week.click();
  // The 4 weeks line is still drawn in its green.
  const swatch = await page.$eval('#legend button:nth-child(4) .swatch', (s) => s.style.background);
  assert.equal(swatch, 'rgb(0, 255, 0)');
});

test('the time axis\' labels are not cut at the right edge', async () => {
  const beyond = Number(await page.$eval('#plot', (p) => p.dataset.timeLabelsBeyond));
  assert.ok(beyond <= 0, `the last label reaches ${beyond} px past the chart`);
});

test('the reading keys move the read-out hour by hour and by a page, with each hour\'s time stamp', async () => {
  const lines = readFileSync(join(fixtures, 'example.txt'), 'latin1').split(/\r?\n/);
  const stampOf = (hour) => lines[hour - 1].split('\t')[0];
  await page.focus('#chart');
  const readout = () => page.$eval('#readout', (r) => (r.hidden ? null : {
    header: r.querySelector('th').textContent,
    stamp: r.querySelector('tr.stamp').hidden ? null : r.querySelector('tr.stamp').textContent,
  }));
  const hourOf = (text) => Number(text.replace(/^Hour /, '').replace(/,/g, ''));
  const view = () => page.$eval('#plot', (plot) => plot.dataset.view);
  // Zoomed in, so that a page has room to move.
  for (let i = 0; i < 4; i++) await page.keyboard.press('+');
  await page.keyboard.press('.');
  await page.waitForFunction(() => !document.querySelector('#readout tr.stamp').hidden);
  const start = await readout();
  const hour = hourOf(start.header);
  assert.equal(start.stamp, stampOf(hour));
  await page.keyboard.press('.');
  await page.waitForFunction((h) => document.querySelector('#readout tr.stamp').textContent ===
                                    h, {}, stampOf(hour + 1));
  assert.equal(hourOf((await readout()).header), hour + 1);
  await page.keyboard.press(',');
  await page.keyboard.press(',');
  assert.equal(hourOf((await readout()).header), hour - 1);
  // A page moves by the hours in view, the view along with it.
  const before = await view();
  await page.keyboard.press('PageDown');
  assert.ok(hourOf((await readout()).header) > hour + 100);
  assert.notEqual(await view(), before);
  await page.keyboard.press('Escape');
  assert.equal(await readout(), null);
  // F fits the value axis to the hours in view; the time axis stays.
  const paged = (await view()).split(' ');
  await page.keyboard.press('f');
  const fitted = (await view()).split(' ');
  assert.deepEqual(fitted.slice(0, 2), paged.slice(0, 2));
  assert.notDeepEqual(fitted.slice(2), paged.slice(2));
  // Shift+F ("F") is the same key, as in the window.
  await page.keyboard.press('Backspace');
  assert.deepEqual((await view()).split(' '), paged);
  await page.keyboard.down('Shift');
  await page.keyboard.press('F');
  await page.keyboard.up('Shift');
  assert.deepEqual((await view()).split(' '), fitted);
  await page.keyboard.press('Home');
});

test('the CSV export: the visible hours or the whole record, a full stop, time stamps', async () => {
  const lines = readFileSync(join(fixtures, 'example.txt'), 'latin1').split(/\r?\n/);
  const expected = readFileSync(join(fixtures, 'example.out'), 'latin1').split('\r\n');
  await catchSaves(page);
  await page.select('#csv-scope', 'whole');
  await page.click('#save-csv');
  const [whole] = await saved(page, 1);
  const rows = whole.text.split('\r\n').filter((row) => row !== '');
  assert.equal(rows[0], 'hour,time stamp,1 day,1 week,2 weeks,4 weeks,8 weeks,12 weeks');
  assert.equal(rows.length, 17520 + 1);
  for (const hour of [1, 4000, 17520]) {
    const fields = rows[hour].split(',');
    assert.equal(fields[0], String(hour));
    assert.equal(fields[1], lines[hour - 1].split('\t')[0]);
    const native = expected[hour - 1].trim().split(/\s+/).slice(1).map(Number);
    fields.slice(2).forEach((text, c) => {
      assert.match(text, /^-?\d+(\.\d+)?(e[-+]\d+)?$/);
      assert.equal(Math.fround(Number(text)), Math.fround(native[c]), `hour ${hour} class ${c}`);
    });
  }
  // Zoomed in: only the hours in view.
  const over = await page.$('.u-over');
  const box = await over.boundingBox();
  await page.mouse.move(box.x + 100, box.y + 50);
  await page.mouse.down();
  await page.mouse.move(box.x + 300, box.y + 150, {steps: 5});
  await page.mouse.up();
  const [lo, hi] = (await page.$eval('#plot', (plot) => plot.dataset.view)).split(' ').map(Number);
  await catchSaves(page);
  await page.select('#csv-scope', 'visible');
  await page.click('#save-csv');
  const [visible] = await saved(page, 1);
  const hours = visible.text.split('\r\n').slice(1, -1).map((row) => Number(row.split(',')[0]));
  assert.equal(hours[0], Math.ceil(lo));
  assert.equal(hours.at(-1), Math.floor(hi));
  await page.keyboard.press('Home');
});

test('a bad number shows the located report and offers no result', async () => {
  const path = join(scratch, 'bad.txt');
  writeFileSync(path, 'a\t1\t0.5\t\r\nb\t2\t0.5\t\r\nc\t-1.6x\t0.5\t\r\n');
  await open(path);
  assert.equal(await page.$eval('[role=alert]', (e) => e.textContent),
               "Inputm.txt:3: field 2: '-1.6x' is not a valid floating point value");
  assert.equal(await page.$('a[download="Outputm.txt"]'), null);
  assert.equal(await page.$eval('#result', (e) => e.hidden), true);
});

test('a line in UTF-16 shows the program\'s whole report, its NUL bytes as U+FFFD', async () => {
  // A first line of Inputm.txt (so the file is computed, not imported),
  // then one written in UTF-16.
  const path = join(scratch, 'utf16.txt');
  writeFileSync(path, Buffer.concat([Buffer.from('a\t20\t0.5\t\r\n'),
                                     Buffer.from('b\t20\t0.5\t\r\n', 'utf16le')]));
  await open(path);
  assert.equal(await page.$eval('[role=alert]', (e) => e.textContent),
               "Inputm.txt:2: field 2: '\uFFFD2\uFFFD0\uFFFD' is not a valid floating point value");
  assert.equal(await page.$('a[download="Outputm.txt"]'), null);
});

test('the separator is the browser language\'s unless the user picks the other', async () => {
  const path = join(scratch, 'comma.txt');
  writeFileSync(path, 'a\t20,5\t0,75\t\r\n');
  // The browser speaks en-US: a full stop.
  assert.equal(await page.$eval('input[name=separator]:checked', (r) => r.value), '.');
  await open(path);
  assert.equal(await page.$eval('[role=alert]', (e) => e.textContent),
               "Inputm.txt:1: field 2: '20,5' is not a valid floating point value " +
               "(the decimal separator here is '.')");
  await page.click('input[name=separator][value=","]');
  await open(path);
  assert.equal(await page.$eval('[role=alert]', (e) => e.textContent), '');
  assert.match(await page.$eval('#phase', (e) => e.textContent), /^Done: 1 hour$/);
  await page.click('input[name=separator][value="."]');
});

test('suspicious values are noted beside the summary, and the result is given', async () => {
  const path = join(scratch, 'percent.txt');
  writeFileSync(path, 'a\t20\t0.5\t\r\nb\t20\t85\t\r\nc\t20\t90\t\r\n');
  await open(path);
  assert.equal(await page.$eval('[role=alert]', (e) => e.textContent), '');
  assert.deepEqual(await page.$$eval('#notes li', (lis) => lis.map((li) => li.textContent)),
                   ['Inputm.txt:2: warning: humidity 85 is above 1 and is taken as 1 ' +
                    '(1 more line like it)']);
});

test('a logger\'s export is imported: its report, the columns taken, Inputm.txt and the result', async () => {
  await open(join(fixtures, '1_minute_iso.csv'));
  await expectResult('import');
  assert.equal(await page.$eval('#import', (e) => e.hidden), false);
  const report = await page.$$eval('#import-report tr',
    (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
  assert.deepEqual(report.slice(0, 3), [
    ['File', '1_minute_iso.csv: delimited table, UTF-8, delimiter comma, decimal full stop'],
    ['Header', 'line 1: Time,Temperature,Humidity'],
    ['Time', 'year-month-day'],
  ]);
  assert.ok(report.some(([k, v]) => k === 'Hours' && v === '3, from 2024-01-15 10:00 to 2024-01-15 12:00'));
  assert.ok(report.some(([k, v]) => k === 'Interval' && v === '1 minute (the median step)'));
  const taken = await page.$$eval('#import-columns tr.taken',
    (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
  assert.deepEqual(taken, [['1', 'Time', '', 'time'], ['2', 'Temperature', '', 'temperature'],
                           ['3', 'Humidity', '', 'humidity']]);
  // The Inputm.txt offered is the native import's, byte for byte.
  const inputm = await page.evaluate(async () => {
    const link = document.querySelector('a[download="Inputm.txt"]');
    return new TextDecoder().decode(await (await fetch(link.href)).arrayBuffer());
  });
  assert.equal(inputm, readFileSync(join(fixtures, '1_minute_iso.csv.expected'), 'latin1'));
  // Another choice imports and computes again: the day-month order asked for.
  await page.select('#import-day-order', '1');
  await page.waitForFunction(() => document.querySelector('a[download="Outputm.txt"]'),
                             {timeout: 120000});
  assert.equal(await page.$eval('[role=alert]', (e) => e.textContent), '');
});

test('a file whose day and month read both ways asks with two buttons', async () => {
  const path = join(scratch, 'one-day.csv');
  writeFileSync(path, 'date,t,rh\n01/02/2024 10:00,1,50\n01/02/2024 11:00,2,50\n');
  await open(path);
  assert.match(await page.$eval('[role=alert]', (e) => e.textContent),
               /the dates read with the day first and with the month first/);
  assert.equal(await page.$eval('#import-ask', (e) => e.hidden), false);
  await page.click('#import-month-first');
  await page.waitForFunction(() => document.querySelector('a[download="Outputm.txt"]'),
                             {timeout: 120000});
  const first = await page.$$eval('#import-report tr',
    (rows) => rows.find((r) => r.cells[0].textContent === 'Hours').cells[1].textContent);
  assert.equal(first, '2, from 2024-01-02 10:00 to 2024-01-02 11:00');
});

// The results kept in the origin's private file system: name and size.
const stored = () => page.evaluate(async () => {
  const found = {};
  for await (const [name, handle] of (await navigator.storage.getDirectory()).entries()) {
    if (name.startsWith('Outputm-')) found[name] = (await handle.getFile()).size;
  }
  return found;
});

test('a second file after the first gives its own result; the first one\'s file goes', async () => {
  await open(join(fixtures, 'example.txt'));
  await expectResult('example');
  // Outputm.txt waits on disk, not in memory (other tabs' results aside).
  const before = await stored();
  const size = (name) => readFileSync(join(fixtures, name)).length;
  assert.ok(Object.values(before).includes(size('example.out')));
  await open(join(fixtures, 'second.txt'));
  await expectResult('second');
  await page.waitForFunction(async (old) => {
    let left = 0;
    for await (const [name] of (await navigator.storage.getDirectory()).entries()) {
      if (old.includes(name)) left++;
    }
    return left === old.length - 1;
  }, {}, Object.keys(before));
  const after = await stored();
  const added = Object.keys(after).filter((name) => !(name in before));
  assert.deepEqual(added.map((name) => after[name]), [size('second.out')]);
});

// Chooses files one after the other in the same moment, as a user who
// picks a second before the first is read: `names` with their contents
// (the example's text `times` times over for each).
async function chooseAtOnce(files) {
  await page.evaluate((list) => {
    const input = document.querySelector('input[type=file]');
    for (const {name, text, times} of list) {
      const transfer = new DataTransfer();
      transfer.items.add(new File(Array(times).fill(text), name));
      input.files = transfer.files;
      input.dispatchEvent(new Event('change', {bubbles: true}));
    }
  }, files);
}

test('a file chosen while another is read replaces it: only the newer result, its worker alone', async () => {
  const example = readFileSync(join(fixtures, 'example.txt'), 'latin1');
  const ended = workers.destroyed;
  await chooseAtOnce([{name: 'long.txt', text: example, times: 60},
                      {name: 'example.txt', text: example, times: 1}]);
  await settled(page);
  // Long enough for the first file's run to have ended, had it gone on.
  await new Promise((done) => setTimeout(done, 3000));
  assert.equal(await page.$$eval('a[download="Outputm.txt"]', (as) => as.length), 1);
  await expectResult('example');
  assert.match(await page.$eval('#source', (e) => e.textContent), /^example\.txt: 17,520 hours$/);
  // The first file's worker has ended, and with it the memory it held.
  assert.ok(workers.destroyed > ended, 'the first run\'s worker ended');
  assert.equal(workers.created - workers.destroyed, 1);
});

test('the cancel button ends a long run: no result, no worker', async () => {
  const example = readFileSync(join(fixtures, 'example.txt'), 'latin1');
  await chooseAtOnce([{name: 'long.txt', text: example, times: 60}]);
  await page.waitForSelector('#cancel:not([hidden])');
  await page.click('#cancel');
  assert.equal(await page.$eval('#phase', (e) => e.textContent), 'Cancelled');
  await new Promise((done) => setTimeout(done, 2000));
  assert.equal(await page.$('a[download="Outputm.txt"]'), null);
  assert.equal(await page.$eval('#result', (e) => e.hidden), true);
  assert.equal(workers.created - workers.destroyed, 0);
  assert.equal(await page.$eval('#cancel', (e) => e.hidden), true);
});

test('after a failure, switching the separator computes the same file again', async () => {
  const path = join(scratch, 'comma-again.txt');
  writeFileSync(path, 'a\t20,5\t0,75\t\r\nb\t21,5\t0,8\t\r\n');
  await open(path);
  assert.match(await page.$eval('[role=alert]', (e) => e.textContent), /'20,5' is not a valid/);
  await page.click('input[name=separator][value=","]');
  await settled(page);
  assert.equal(await page.$eval('[role=alert]', (e) => e.textContent), '');
  assert.equal(await page.$eval('#phase', (e) => e.textContent), 'Done: 2 hours');
  // The picker still names the file.
  assert.equal(await page.$eval('input[type=file]', (i) => i.files[0]?.name), 'comma-again.txt');
  await page.click('input[name=separator][value="."]');
  await settled(page);
});

// The chart's own instance of the module cannot be made (its memory cannot
// be had): the page says so, and the worker, which waits for the chart to
// take each class, still writes Outputm.txt.
test('a chart that cannot be made is said, and Outputm.txt still comes', async () => {
  await page.evaluate(() => {
    window.realInstantiate = WebAssembly.instantiate;
    WebAssembly.instantiate = () =>
      Promise.reject(new RangeError('WebAssembly.Memory(): could not allocate memory'));
  });
  try {
    const input = await page.$('input[type=file]');
    await input.uploadFile(join(fixtures, 'second.txt'));
    await page.waitForFunction(() => document.querySelector('a[download="Outputm.txt"]'),
                               {timeout: 120000});
    assert.equal(await page.$eval('[role=alert]', (e) => e.textContent),
                 'The chart could not be drawn: Out of memory');
    assert.equal(await page.$('.u-over'), null);
    const expected = readFileSync(join(fixtures, 'second.out'));
    const got = await downloadedDigest();
    assert.equal(got.size, expected.length);
    assert.equal(got.sha, sha256(expected));
  } finally {
    await page.evaluate(() => {
      WebAssembly.instantiate = window.realInstantiate;
    });
  }
});

test('an empty file says why there is nothing to chart, naming the file', async () => {
  const path = join(scratch, 'empty.txt');
  writeFileSync(path, '');
  await open(path);
  const said = await page.evaluate(() => ({
    alert: document.querySelector('[role=alert]').textContent,
    empty: document.getElementById('empty').hidden ? '' : document.getElementById('empty').textContent,
    source: document.getElementById('result').hidden ? '' : document.getElementById('source').textContent,
    phase: document.getElementById('phase').textContent,
  }));
  // Either the report of why, or the chart's own word on a record without
  // hours: never a bare "Done: 0 hours" over an empty chart.
  assert.ok(said.alert !== '' || said.empty !== '', JSON.stringify(said));
  assert.match(said.alert + said.source, /empty\.txt/);
});

test('the humidity-in-percent warning is above the chart, on the first screen', async () => {
  const path = join(scratch, 'percent-first.txt');
  writeFileSync(path, 'a\t20\t0.5\t\r\nb\t20\t85\t\r\n');
  await open(path);
  const note = await page.$('#chart-notes li');
  assert.ok(note, 'a note beside the chart');
  assert.match(await note.evaluate((li) => li.textContent), /humidity 85 is above 1/);
  const box = await note.boundingBox();
  assert.ok(box.y + box.height <= 900, `the note is at ${box.y} px`);
  assert.equal(await page.$eval('#empty', (e) => e.hidden), true);
  await open(join(fixtures, 'example.txt'));
  assert.equal(await page.$eval('#chart-notes', (e) => e.hidden), true);
});

test('no request leaves the page\'s origin', async () => {
  // The worker's requests are among those seen.
  for (const file of ['index.html', 'main.js', 'worker.js', 'varno.mjs', 'varno.wasm']) {
    assert.ok(requested.includes(`${origin}/${file === 'index.html' ? '' : file}`), file);
  }
  assert.deepEqual(foreign, []);
  for (const url of requested) {
    assert.ok(url.startsWith(`${origin}/`) || url.startsWith('blob:') || url.startsWith('data:'),
              url);
  }
});
