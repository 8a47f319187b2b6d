// The page against the native program on one climate file, side by side in
// one run: the native program without a display, then the page in headless
// Chromium, each `runs` times (the fastest counts). For the page: from
// choosing the file to the chart drawn and to Outputm.txt ready, Chromium's
// growth over idle at its highest (the proportional set size of all its
// processes, sampled every 0.1 s), the longest task on the page's thread
// while the result arrives, one wheel step on the drawn chart, and, with
// VARNO_THEN, the memory once that second file has been computed.
//
//   node web/bench/scale.mjs <site folder> <climate file> [runs]
//     VARNO_NATIVE=<varno>   the program (build/core/app/varno)
//     VARNO_EXPECT=<file>    Outputm.txt to compare the page's with
//     VARNO_THEN=<file>      a file computed after the last run
// Put the climate file in memory (/dev/shm), as the program's own
// benchmark does.
import {execFileSync} from 'node:child_process';
import {copyFileSync, mkdtempSync, readFileSync, readdirSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import puppeteer from 'puppeteer-core';
import {serve} from '../serve.mjs';

const [site, climate, runsText] = process.argv.slice(2);
const runs = Number(runsText || 3);
const native = process.env.VARNO_NATIVE || 'build/core/app/varno';

// The native program's wall time, without a display, in a folder beside
// the climate file (in memory when it is).
function nativeSeconds() {
  const folder = mkdtempSync(join(dirname(climate), 'varno-native-'));
  copyFileSync(climate, join(folder, 'Inputm.txt'));
  const env = {...process.env, LC_ALL: 'C'};
  for (const name of ['DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM']) delete env[name];
  const start = process.hrtime.bigint();
  execFileSync(native, [], {cwd: folder, env, stdio: 'ignore'});
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  rmSync(folder, {recursive: true, force: true});
  return seconds;
}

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
function browserPss() {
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
await page.goto(`http://127.0.0.1:${server.address().port}/`);
await page.waitForSelector('#legend button');
// Long tasks on the page's thread, with when they started.
await page.evaluate(() => {
  window.longTasks = [];
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.longTasks.push([e.startTime, e.duration]);
  }).observe({type: 'longtask', buffered: true});
});
// When each phase first shows in the status line, for where the worker's
// time goes.
await page.evaluate(() => {
  window.phaseTimes = {};
  new MutationObserver(() => {
    const name = document.getElementById('phase').textContent.split(' ')[0];
    if (!(name in window.phaseTimes)) window.phaseTimes[name] = performance.now();
  }).observe(document.getElementById('phase'), {childList: true, characterData: true, subtree: true});
});
await new Promise((done) => setTimeout(done, 2000));
const idle = browserPss();
const input = await page.$('input[type=file]');

const finished = () => page.waitForFunction(
  () => (document.querySelector('a[download="Outputm.txt"]') && window.varnoTimings.drawn) ||
        document.querySelector('[role=alert]').textContent !== '',
  {timeout: 600000, polling: 100});

const results = [];
for (let run = 0; run < runs; run++) {
  const nativeTime = nativeSeconds();
  let highest = browserPss();
  const sampler = setInterval(() => {
    highest = Math.max(highest, browserPss());
  }, 100);
  // The same file again is a change only once the picker is emptied.
  await input.evaluate((i) => {
    i.value = '';
    window.phaseTimes = {};
  });
  await input.uploadFile(climate);
  await finished();
  clearInterval(sampler);
  const t = await page.evaluate(() => ({...window.varnoTimings, phases: window.phaseTimes,
                                        alert: document.querySelector('[role=alert]').textContent}));
  if (t.alert) throw new Error(t.alert);
  // The longest task from the chart's arrival to Outputm.txt's.
  const longest = await page.evaluate((from, to) => Math.max(0, ...window.longTasks
    .filter(([start, duration]) => start + duration >= from && start <= to).map(([, d]) => d)),
  t.chart, t.result + 100);
  // One wheel step at the middle of the plot, until the next frame.
  const wheel = await page.evaluate(async () => {
    const over = document.querySelector('.u-over');
    const box = over.getBoundingClientRect();
    const start = performance.now();
    over.dispatchEvent(new WheelEvent('wheel', {deltaY: -100, bubbles: true, cancelable: true,
                                                clientX: box.left + box.width / 2,
                                                clientY: box.top + box.height / 2}));
    await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    return performance.now() - start;
  });
  results.push({nativeTime, drawn: (t.drawn - t.chosen) / 1000, ready: (t.result - t.chosen) / 1000,
                growth: highest - idle, longest, wheel});
  const r = results.at(-1);
  console.log(`run ${run + 1}: native ${r.nativeTime.toFixed(2)} s; page: chart drawn ` +
              `${r.drawn.toFixed(2)} s, Outputm.txt ready ${r.ready.toFixed(2)} s; growth over idle ` +
              `at peak ${r.growth.toFixed(0)} MB; longest task ${r.longest.toFixed(0)} ms; ` +
              `wheel step ${r.wheel.toFixed(0)} ms`);
  console.log(`  the chart built on the page's thread (its ranges, the time values, the plot ` +
              `library's first drawing): ${(t.shown - t.chart).toFixed(0)} ms`);
  const at = (name) => ((t.phases[name] - t.chosen) / 1000).toFixed(2);
  console.log(`  phases from the choice: Reading ${at('Reading')} s, Computing ${at('Computing')} s, ` +
              `Writing ${at('Writing')} s, Done ${at('Done:')} s`);
}
const fastest = (key) => Math.min(...results.map((r) => r[key]));
const nativeBest = fastest('nativeTime');
console.log(`file: ${climate}, ${runs} runs, fastest of each`);
console.log(`native: ${nativeBest.toFixed(3)} s`);
console.log(`chart drawn: ${fastest('drawn').toFixed(3)} s (${(fastest('drawn') / nativeBest).toFixed(1)}x)`);
console.log(`Outputm.txt ready: ${fastest('ready').toFixed(3)} s (${(fastest('ready') / nativeBest).toFixed(1)}x)`);
console.log(`growth over idle at peak: ${fastest('growth').toFixed(0)} MB (idle ${idle.toFixed(0)} MB)`);
console.log(`longest task as the result arrives: ${fastest('longest').toFixed(0)} ms`);
console.log(`one wheel step: ${fastest('wheel').toFixed(0)} ms`);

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

// The memory once a second file has replaced the last run.
if (process.env.VARNO_THEN) {
  await input.uploadFile(process.env.VARNO_THEN);
  await finished();
  await new Promise((done) => setTimeout(done, 3000));
  const after = browserPss();
  // And once the garbage collector has run in the page.
  const session = await page.createCDPSession();
  await session.send('HeapProfiler.collectGarbage');
  await new Promise((done) => setTimeout(done, 2000));
  const collected = browserPss();
  console.log(`then ${process.env.VARNO_THEN}: ${await page.$eval('#phase', (e) => e.textContent)}; ` +
              `memory ${after.toFixed(0)} MB, ${(after - idle).toFixed(0)} MB over idle; ` +
              `after a garbage collection ${collected.toFixed(0)} MB, ` +
              `${(collected - idle).toFixed(0)} MB over idle`);
}
await browser.close();
server.close();
rmSync(profile, {recursive: true, force: true});
