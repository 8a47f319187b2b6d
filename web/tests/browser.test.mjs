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
import {createHash} from 'node:crypto';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import puppeteer from 'puppeteer-core';
import {serve} from '../serve.mjs';

const site = process.env.VARNO_SITE;
const fixtures = process.env.VARNO_FIXTURES;
assert.ok(site && fixtures, 'VARNO_SITE and VARNO_FIXTURES must be set');

let server;
let origin;
let browser;
let page;
let profile;
let scratch;
// Every request the page made, and those that left its origin.
const requested = [];
const foreign = [];

before(async () => {
  server = await serve(site, 0);
  origin = `http://127.0.0.1:${server.address().port}`;
  profile = mkdtempSync(join(tmpdir(), 'varno-chromium-'));
  scratch = mkdtempSync(join(tmpdir(), 'varno-files-'));
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           `--user-data-dir=${profile}`, '--lang=en-US', '--window-size=1200,900'],
    defaultViewport: {width: 1200, height: 900},
  });
  page = await browser.newPage();
  // Every request of the page and of its worker passes here (interception
  // would hold the worker's up), and the page's own policy (its
  // Content-Security-Policy) would refuse a foreign one anyway: here it
  // would be seen.
  page.on('request', (request) => {
    const url = request.url();
    requested.push(url);
    const own = url.startsWith(`${origin}/`) || url.startsWith('blob:') || url.startsWith('data:');
    if (!own) foreign.push(url);
  });
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  await page.goto(`${origin}/`, {waitUntil: 'load'});
  await page.waitForSelector('#legend button');
  assert.deepEqual(problems, []);
});

after(async () => {
  await browser?.close();
  server?.close();
  rmSync(profile, {recursive: true, force: true});
  rmSync(scratch, {recursive: true, force: true});
});

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// Opens a file through the file picker, as the user does; waits for the
// download link or the alert.
async function open(path) {
  const input = await page.$('input[type=file]');
  await input.uploadFile(path);
  await page.waitForFunction(
    () => document.querySelector('a[download="Outputm.txt"]') ||
          document.querySelector('[role=alert]').textContent !== '',
    {timeout: 120000});
}

// The bytes behind the download link, with their SHA-256 taken in the page.
async function downloadedDigest() {
  return page.evaluate(async () => {
    const link = document.querySelector('a[download="Outputm.txt"]');
    const bytes = await (await fetch(link.href)).arrayBuffer();
    const digest = await crypto.subtle.digest('SHA-256', bytes);
    return {size: bytes.byteLength,
            sha: [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('')};
  });
}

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
  const rows = () => page.$$eval('#readout td:first-child', (tds) => tds.map((td) => td.textContent));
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

// Fingers, on a phone's screen: a tap shows the read-out, a pinch zooms the
// time axis around its centre (one Backspace step), one finger scrolls the
// page and leaves the chart as it is.
test('on a phone a tap reads, a pinch zooms, one finger scrolls the page', async () => {
  const phone = await browser.newPage();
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

test('the chart saves as SVG, a line per shown class, and as PNG', async () => {
  // The saves are caught where the page hands them to the browser.
  await page.evaluate(() => {
    window.saved = [];
    HTMLAnchorElement.prototype.click = function () {
      window.saved.push({name: this.download, href: this.href});
    };
  });
  await page.click('#save-svg');
  await page.click('#save-png');
  await page.waitForFunction(() => window.saved.length === 2);
  const saved = await page.evaluate(async () => Promise.all(window.saved.map(async (s) => {
    const blob = await (await fetch(s.href)).blob();
    return {name: s.name, type: blob.type, text: s.name.endsWith('.svg') ? await blob.text() : '',
            head: [...new Uint8Array(await blob.slice(0, 4).arrayBuffer())]};
  })));
  const svg = saved.find((s) => s.name === 'varno.svg');
  assert.equal(svg.type, 'image/svg+xml');
  assert.match(svg.text, /Varno for prediction of mould growth/);
  assert.equal((svg.text.match(/<path /g) || []).length, 6);
  const png = saved.find((s) => s.name === 'varno.png');
  assert.deepEqual(png.head, [0x89, 0x50, 0x4e, 0x47]);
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

test('a second file after the first gives its own result', async () => {
  await open(join(fixtures, 'example.txt'));
  await expectResult('example');
  await open(join(fixtures, 'second.txt'));
  await expectResult('second');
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
