// The page on a phone: 390 x 844 CSS pixels, touch, three device pixels to
// one. Nothing is wider than the screen, the time axis has its labels, and
// a tap shows the read-out inside the screen.
//
// Environment: as harness.mjs; VARNO_SCREENSHOT_DIR (where to save the
// page as the phone shows it; none when unset).
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {fixtures, openFile, startPage} from './harness.mjs';

const WIDTH = 390;
let session;
let page;

before(async () => {
  session = await startPage({viewport: {width: WIDTH, height: 844, deviceScaleFactor: 3,
                                        isMobile: true, hasTouch: true}});
  page = session.page;
  await openFile(page, join(fixtures, 'example.txt'));
});
after(() => session?.close());

test('nothing is wider than the screen, the summary table included', async () => {
  const widths = await page.evaluate(() => ({
    page: document.documentElement.scrollWidth,
    table: document.getElementById('summary-table').getBoundingClientRect().right,
    actions: document.getElementById('actions').getBoundingClientRect().right,
  }));
  assert.ok(widths.page <= WIDTH, `the page is ${widths.page} px wide`);
  assert.ok(widths.table <= WIDTH, `the summary table ends at ${widths.table} px`);
  assert.ok(widths.actions <= WIDTH, `the buttons end at ${widths.actions} px`);
});

test('the time axis has several labels, none cut', async () => {
  const labels = await page.$eval('#plot', (p) => p.dataset.timeLabels.split('|'));
  assert.ok(labels.length >= 3, `labels: ${labels.join(', ')}`);
  assert.ok(Number(await page.$eval('#plot', (p) => p.dataset.timeLabelsBeyond)) <= 0);
});

test('a tap shows the read-out, inside the screen wherever the tap is', async () => {
  const over = await page.$('.u-over');
  await over.scrollIntoView();
  const box = await over.boundingBox();
  for (const fraction of [0.02, 0.4, 0.6, 0.98]) {
    await page.touchscreen.tap(box.x + box.width * fraction, box.y + box.height * 0.5);
    await page.waitForSelector('#readout:not([hidden])');
    const shown = await page.$eval('#readout', (r) => r.getBoundingClientRect().toJSON());
    assert.ok(shown.left >= 0 && shown.right <= WIDTH,
              `at ${fraction}: the read-out spans ${shown.left}..${shown.right}`);
  }
  if (process.env.VARNO_SCREENSHOT_DIR) {
    await page.touchscreen.tap(box.x + box.width * 0.4, box.y + box.height * 0.5);
    await page.screenshot({path: join(process.env.VARNO_SCREENSHOT_DIR, 'phone.png'), fullPage: true});
  }
});
