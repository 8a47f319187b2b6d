// How long the page takes on a large climate file, and how much memory the
// browser holds meanwhile: from choosing the file to the chart drawn, and
// the proportional set size (shared pages divided among their sharers) of
// all of Chromium's processes, idle, at the end and at its highest sampled.
//
//   node web/bench/scale.mjs <site folder> <climate file>
import {mkdtempSync, readFileSync, readdirSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import puppeteer from 'puppeteer-core';
import {serve} from '../serve.mjs';

const [site, climate] = process.argv.slice(2);
const server = await serve(site, 0);
const profile = mkdtempSync(join(tmpdir(), 'varno-chromium-'));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  protocolTimeout: 600000,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         `--user-data-dir=${profile}`, '--lang=en-US'],
  defaultViewport: {width: 1200, height: 900},
});

// The proportional set size of the browser and every process it started, in
// MB.
function browserRss() {
  const root = browser.process().pid;
  const parents = new Map();
  for (const pid of readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      parents.set(Number(pid), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // the process ended while it was read
    }
  }
  let total = 0;
  for (const pid of parents.keys()) {
    let p = pid;
    while (p > 1 && p !== root) p = parents.get(p) ?? 1;
    if (p !== root) continue;
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      total += Number(/Pss:\s+(\d+)/.exec(rollup)?.[1] ?? 0);
    } catch {
      // the process ended while it was read
    }
  }
  return total / 1024;
}

const page = await browser.newPage();
const phases = [];
await page.exposeFunction('varnoPhase', (text) => phases.push([Date.now(), text]));
await page.goto(`http://127.0.0.1:${server.address().port}/`);
await page.waitForSelector('#legend button');
await page.evaluate(() => {
  new MutationObserver(() => window.varnoPhase(document.getElementById('phase').textContent))
    .observe(document.getElementById('phase'), {childList: true, characterData: true, subtree: true});
});
const idle = browserRss();
let highest = idle;
const sampler = setInterval(() => {
  highest = Math.max(highest, browserRss());
}, 100);
const input = await page.$('input[type=file]');
await input.uploadFile(climate);
await page.waitForFunction(
  () => (document.querySelector('a[download="Outputm.txt"]') && window.varnoTimings.drawn) ||
        document.querySelector('[role=alert]').textContent !== '',
  {timeout: 600000, polling: 100});
clearInterval(sampler);
const result = await page.evaluate(() => ({
  timings: window.varnoTimings,
  alert: document.querySelector('[role=alert]').textContent,
  phase: document.getElementById('phase').textContent,
}));
const t = result.timings;
const seconds = (a, b) => (t[a] !== undefined && t[b] !== undefined ? ((t[b] - t[a]) / 1000).toFixed(2) : '-');
console.log(`file: ${climate}`);
console.log(`outcome: ${result.alert || result.phase}`);
console.log(`chosen -> chart drawn: ${seconds('chosen', 'drawn')} s`);
console.log(`chosen -> Outputm.txt ready: ${seconds('chosen', 'result')} s`);
// When each phase first showed, from the first.
const start = phases[0]?.[0];
const seen = new Set();
const steps = [];
for (const [at, text] of phases) {
  const name = text.split(' ')[0];
  if (seen.has(name)) continue;
  seen.add(name);
  steps.push(`${name} +${((at - start) / 1000).toFixed(2)} s`);
}
console.log(`phases: ${steps.join(', ')}`);
console.log(`browser memory: idle ${idle.toFixed(0)} MB, at the end ${browserRss().toFixed(0)} MB, highest sampled ${highest.toFixed(0)} MB`);

// The result against a file of the expected bytes, compared in the page.
if (process.env.VARNO_EXPECT) {
  const {createHash} = await import('node:crypto');
  const expected = createHash('sha256').update(readFileSync(process.env.VARNO_EXPECT)).digest('hex');
  const got = await page.evaluate(async () => {
    const link = document.querySelector('a[download="Outputm.txt"]');
    const bytes = await (await fetch(link.href)).arrayBuffer();
    const digest = await crypto.subtle.digest('SHA-256', bytes);
    return [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');
  });
  console.log(`Outputm.txt ${got === expected ? 'equals' : 'DIFFERS FROM'} ${process.env.VARNO_EXPECT}`);
}

// Still usable: another file computes after it.
if (process.env.VARNO_THEN) {
  await input.uploadFile(process.env.VARNO_THEN);
  const after = await page.waitForFunction(
    () => document.querySelector('a[download="Outputm.txt"]') ||
          document.querySelector('[role=alert]').textContent !== '',
    {timeout: 120000}).then(() => page.evaluate(() => document.getElementById('phase').textContent));
  console.log(`then ${process.env.VARNO_THEN}: ${after}`);
}
await browser.close();
server.close();
rmSync(profile, {recursive: true, force: true});
