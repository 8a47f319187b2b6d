// The page in a German browser (de-DE): numbers on screen as the language
// writes them (a decimal comma, full stops grouping thousands), copied text
// plain (a full stop, no grouping), and a comma file read with the comma.
//
// Environment: as harness.mjs.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {downloadedDigest, fixtures, openFile, sha256, startPage} from './harness.mjs';

let session;
let page;
let scratch;

before(async () => {
  scratch = mkdtempSync(join(tmpdir(), 'varno-files-'));
  session = await startPage({locale: 'de-DE'});
  page = session.page;
  // The example with decimal commas: the same climate, the same result.
  const comma = readFileSync(join(fixtures, 'example.txt'), 'latin1').split('\n')
    .map((line) => line.split('\t').map((f, i) => (i === 1 || i === 2 ? f.replace('.', ',') : f))
      .join('\t')).join('\n');
  writeFileSync(join(scratch, 'komma.txt'), comma, 'latin1');
  await openFile(page, join(scratch, 'komma.txt'));
});
after(async () => {
  await session?.close();
  rmSync(scratch, {recursive: true, force: true});
});

test('the comma is the separator, and the result is the program\'s', async () => {
  assert.equal(await page.$eval('input[name=separator]:checked', (r) => r.value), ',');
  assert.equal(await page.$eval('[role=alert]', (e) => e.textContent), '');
  const expected = readFileSync(join(fixtures, 'example.out'));
  assert.deepEqual(await downloadedDigest(page), {size: expected.length, sha: sha256(expected)});
  assert.equal(await page.$eval('#phase', (e) => e.textContent), 'Done: 17.520 hours');
});

test('on screen every number is German: summary, read-out, labels', async () => {
  const rows = await page.$$eval('#summary-table tr',
                                 (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent)));
  for (const row of rows.slice(1)) {
    const [, peak, peakHour, first, count, share, last] = row;
    for (const m of [peak, last]) assert.match(m, /^\d+,\d+$/, row.join(' | '));
    for (const hour of [peakHour, first, count]) assert.match(hour, /^(\d{1,3}(\.\d{3})*|–)$/, row.join(' | '));
    assert.match(share, /^\d+,\d %$/, row.join(' | '));
  }
  assert.ok(rows.slice(1).some((row) => /\./.test(row[2])), 'some hour has its thousands grouped');
  const over = await page.$('.u-over');
  const box = await over.boundingBox();
  await page.mouse.move(box.x + box.width * 0.3, box.y + box.height * 0.5);
  await page.waitForSelector('#readout:not([hidden])');
  const values = await page.$$eval('#readout td.value', (tds) => tds.map((td) => td.textContent));
  for (const value of values) assert.match(value, /^\d+,\d+( – \d+,\d+)?$/);
  const labels = await page.$eval('#plot', (p) => p.dataset.timeLabels.split('|'));
  assert.ok(labels.some((l) => /^\d{1,3}(\.\d{3})+$/.test(l)), labels.join(' '));
});

// What "Copy summary" puts on the clipboard.
async function copiedSummary() {
  await page.evaluate(() => {
    window.copied = null;
    navigator.clipboard.writeText = async (text) => {
      window.copied = text;
    };
  });
  await page.click('#copy-summary');
  return page.waitForFunction(() => window.copied).then((h) => h.jsonValue());
}

test('Copy summary gives plain numbers: a full stop, no grouping', async () => {
  const text = await copiedSummary();
  const rows = text.split('\n').filter((row) => row !== '').map((row) => row.split('\t'));
  assert.equal(rows[0][0], 'Class');
  for (const row of rows.slice(1)) {
    const [, peak, peakHour, first, count, share, last] = row;
    for (const m of [peak, last]) assert.match(m, /^\d+\.\d+$/, row.join(' | '));
    for (const hour of [peakHour, first, count]) assert.match(hour, /^(\d+|–)$/, row.join(' | '));
    assert.match(share, /^\d+\.\d %$/, row.join(' | '));
  }
});

test('the input notes count in German on screen, plain when copied', async () => {
  const path = join(scratch, 'prozent.txt');
  writeFileSync(path, 't\t20\t75\t\n'.repeat(1235), 'latin1');
  await openFile(page, path);
  const notes = await page.$$eval('#chart-notes li, #notes li', (lis) => lis.map((li) => li.textContent));
  assert.equal(notes.length, 2, notes.join(' | '));
  for (const note of notes) assert.match(note, /\(1\.234 more lines like it\)$/, note);
  const text = await copiedSummary();
  assert.match(text, /\n\S+: warning: humidity 75 is above 1 and is taken as 1 \(1234 more lines like it\)\n$/);
});
