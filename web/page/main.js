// The page: the file the user opens goes to a worker of its own
// (worker.js), whose progress, failure or result come back here; the result
// is charted (chart.js) and offered as Outputm.txt and as CSV. One run at a
// time: a new file, a new separator or the cancel button ends the run
// before, its worker and all it held.
import createVarno from './varno.mjs';
import {Chart, designOf} from './chart.js';
import {savePicture} from './export.js';
import {ImportPanel} from './import.js';
import {watchForUpdates} from './updates.js';

const $ = (id) => document.getElementById(id);
const fileInput = $('file');
const drop = $('drop');
const progress = $('progress');
const phase = $('phase');
const failure = $('failure');
const result = $('result');
const legend = $('legend');
const figure = $('chart');

const PHASE_NAMES = {reading: 'Reading', computing: 'Computing', writing: 'Writing'};

// When each step of the last file was reached (ms since the page loaded),
// for whoever measures the page.
window.varnoTimings = {};

// The separator the browser's language writes numbers with, as the desktop
// program takes it from the user's locale.
const locale = navigator.language || 'en';
const localeSeparator = (1.5).toLocaleString(locale).includes(',') ? ',' : '.';
for (const radio of document.querySelectorAll('input[name=separator]')) {
  radio.checked = radio.value === localeSeparator;
}
$('separator-origin').textContent = `From the browser's language (${locale}): “${localeSeparator}”`;
const separator = () => document.querySelector('input[name=separator]:checked').value;

// Numbers on screen in the browser's language; copied and exported text
// has plain numbers: a full stop, no grouping.
const numberFormat = new Intl.NumberFormat(locale);
const symbolOf = (type, number) =>
  numberFormat.formatToParts(number).find((p) => p.type === type)?.value ?? '';
const screenSymbols = {decimal: symbolOf('decimal', 1.5), group: symbolOf('group', 1234567)};

watchForUpdates($('update'));
// The module is compiled once; each chart gets an instance of its own
// (chart.js), whose memory goes when the chart does: a WebAssembly
// instance's memory never shrinks.
const compiled = fetch(new URL('varno.wasm', import.meta.url)).then((response) => {
  if (!response.ok) throw new Error(`varno.wasm: ${response.status} ${response.statusText}`);
  return response.arrayBuffer();
}).then((bytes) => WebAssembly.compile(bytes));
// An instance, or the reason there is none (the module's loader would wait
// for ever on an instance that cannot be made).
const newCore = () => new Promise((made, failed) => {
  createVarno({
    instantiateWasm(imports, receive) {
      compiled.then((module) => WebAssembly.instantiate(module, imports))
        .then((instance) => receive(instance), failed);
      return {};
    },
  }).then(made, failed);
});
const chart = new Chart(designOf(await newCore()), newCore, $('plot'), $('readout'), locale);
chart.stampLine = (first, last) => stampLine(first, last);
// The chart's title is the module's, as the window's is.
figure.querySelector('figcaption').textContent = chart.design.title;
// A hidden class's legend swatch and title are greyed as the window greys
// them.
document.documentElement.style.setProperty('--hidden-class', chart.design.hiddenColor);
document.documentElement.style.setProperty('--hidden-class-text', chart.design.hiddenTextColor);

for (const [c, s] of chart.design.classes.entries()) {
  const button = document.createElement('button');
  button.type = 'button';
  button.setAttribute('aria-pressed', 'true');
  const swatch = document.createElement('span');
  swatch.className = 'swatch';
  swatch.style.background = s.color;
  swatch.setAttribute('aria-hidden', 'true');
  button.append(swatch, s.title);
  button.addEventListener('click', () => {
    button.setAttribute('aria-pressed', String(chart.toggle(c)));
  });
  legend.append(button);
}

// The summary per class as the module gives it (tab-separated), shown as a
// table with the notes on the input below it; the legend buttons take each
// class's line as their tip. Copied: the plain summary and plain notes.
let summaryText = '';
function showSummary(summary, plain, lines, notes, plainNotes) {
  const rows = summary.split('\n').filter((row) => row !== '').map((row) => row.split('\t'));
  const table = $('summary-table');
  table.replaceChildren();
  for (const [r, cells] of rows.entries()) {
    const tr = document.createElement('tr');
    for (const [c, cell] of cells.entries()) {
      const td = document.createElement(r === 0 || c === 0 ? 'th' : 'td');
      if (r === 0) td.scope = 'col';
      else if (c === 0) td.scope = 'row';
      td.textContent = cell;
      tr.append(td);
    }
    table.append(tr);
  }
  const noteLines = notes.split('\n').filter((line) => line !== '');
  const items = () => noteLines.map((line) => {
    const li = document.createElement('li');
    li.textContent = line;
    return li;
  });
  $('notes').replaceChildren(...items());
  // The same notes above the chart, where they are seen first.
  $('chart-notes').replaceChildren(...items());
  $('chart-notes').hidden = noteLines.length === 0;
  const sentences = lines.split('\n');
  for (const [c, button] of [...legend.children].entries()) button.title = sentences[c] || '';
  summaryText = plain + plainNotes;
}

// Outputm.txt of a run that is over, from the origin's private file system.
async function removeStored(name) {
  for (let attempt = 0; attempt < 5; attempt++) {
    try {
      await (await navigator.storage.getDirectory()).removeEntry(name);
      return;
    } catch (e) {
      if (e?.name === 'NotFoundError') return;
      // Still held by the worker just ended: a moment later.
      await new Promise((done) => setTimeout(done, 200));
    }
  }
}

// Results left by earlier visits (a page closed with its result shown),
// once they are a day old: a page open beside this one may still offer a
// newer one.
async function removeOldResults() {
  try {
    const root = await navigator.storage.getDirectory();
    for await (const [name, handle] of root.entries()) {
      if (!/^Outputm-.*\.txt$/.test(name)) continue;
      const file = await handle.getFile();
      if (Date.now() - file.lastModified > 86400000) await root.removeEntry(name);
    }
  } catch {
    // no private file system, or one being changed: nothing is removed now
  }
}
removeOldResults();

// The run now shown or computed: its worker, its file, and what it offers.
let run = null;
let runs = 0;
let requests = 0;
const cancel = $('cancel');
const count = (n) => numberFormat.format(n);

// Ends the run before: its worker (and the module memory it held), its
// download, its chart and every reference to them.
function endRun() {
  if (run) {
    run.worker.terminate();
    for (const pending of run.pending.values()) pending(null);
    if (run.outputUrl) URL.revokeObjectURL(run.outputUrl);
    if (run.stored) removeStored(run.stored);
  }
  run = null;
  document.querySelector('a[download="Outputm.txt"]')?.remove();
  chart.destroy();
  result.hidden = true;
  failure.textContent = '';
  $('chart-notes').hidden = true;
  cancel.hidden = true;
  $('empty').hidden = true;
  importPanel.clear();
}

function showProgress(name, done, total) {
  const fraction = total > 0 ? done / total : 0;
  progress.value = fraction;
  phase.textContent = `${PHASE_NAMES[name]} ${Math.floor(fraction * 100)} %`;
}

function finish(text) {
  cancel.hidden = true;
  if (run) run.busy = false;
  phase.textContent = text;
}

// Asks the run's worker; resolves to its answer, or null once the run is
// over.
function ask(message) {
  if (!run || !run.charted) return Promise.resolve(null);
  const id = ++requests;
  const asked = run;
  return new Promise((answer) => {
    asked.pending.set(id, answer);
    asked.worker.postMessage({...message, id});
  });
}

// The time stamps of the read-out's hours, as a line: "stamp" or "stamp –
// stamp"; null when the file gives none.
const stampCache = new Map();
async function stampLine(first, last) {
  if (!run) return null;
  const key = `${run.id} ${first} ${last}`;
  if (!stampCache.has(key)) {
    if (stampCache.size > 64) stampCache.clear();
    stampCache.set(key, ask({type: 'stamps', hours: first === last ? [first] : [first, last]})
      .then((stamps) => {
        if (!stamps || stamps.some((s) => s === null)) return null;
        return stamps.join(' – ');
      }));
  }
  return stampCache.get(key);
}

function onMessage(own, event) {
  const message = event.data;
  // Whatever a run that is over still says is not heard.
  if (run !== own) return;
  if (message.type === 'stamps' || message.type === 'csv') {
    const answer = own.pending.get(message.id);
    own.pending.delete(message.id);
    answer?.(message.type === 'csv' ? message.csv : message.stamps);
    return;
  }
  if (message.type === 'class') {
    chart.take(message.c, message.values).then(() => own.worker.postMessage({type: 'took'}));
    return;
  }
  if (message.type === 'progress') {
    showProgress(message.phase, message.done, message.total);
    return;
  }
  if (message.type === 'output-file') {
    own.stored = message.name;
    return;
  }
  if (message.type === 'import') {
    importPanel.show(message.report, message.inputm);
    return;
  }
  if (message.type === 'failure') {
    importPanel.failed(message.importKind);
    finish('Stopped');
    progress.value = 0;
    // No result is offered after a failure, not even a chart.
    chart.destroy();
    result.hidden = true;
    $('chart-notes').hidden = true;
    failure.textContent = message.message;
    return;
  }
  if (message.type === 'chart') {
    window.varnoTimings.chart = performance.now();
    own.hours = message.hours;
    own.charted = true;
    result.hidden = false;
    $('source').textContent = `${own.name}: ${count(message.hours)} ${message.hours === 1 ? 'hour' : 'hours'}`;
    $('empty').hidden = message.hours !== 0;
    showSummary(message.summary, message.plain, message.lines, message.notes, message.plainNotes);
    for (const button of legend.children) button.setAttribute('aria-pressed', 'true');
    chart.show(message.hours, message.classes).then((shown) => {
      if (!shown) return;
      window.varnoTimings.shown = performance.now();
      // The chart is on screen once the browser has painted it.
      requestAnimationFrame(() => {
        window.varnoTimings.drawn = performance.now();
      });
    }, (e) => {
      // Outputm.txt still comes: only the chart is lost.
      if (run !== own) return;
      const outOfMemory = e instanceof RangeError || /memory|alloc/i.test(String(e));
      failure.textContent = `The chart could not be drawn: ${outOfMemory ? 'Out of memory' : String(e)}`;
    });
    return;
  }
  window.varnoTimings.result = performance.now();
  own.stored = message.stored;
  own.outputUrl = URL.createObjectURL(message.output);
  const link = document.createElement('a');
  link.href = own.outputUrl;
  link.download = 'Outputm.txt';
  link.textContent = `Download Outputm.txt (${count(message.output.size)} bytes)`;
  $('actions').prepend(link);
  progress.value = 1;
  finish(`Done: ${count(own.hours)} ${own.hours === 1 ? 'hour' : 'hours'}`);
}

// The file last chosen, computed again when the separator or the import's
// choices change.
let chosen = null;
const importPanel = new ImportPanel(() => chosen && open(chosen, true), locale);

// `again`: the same file with the import's choices changed.
function open(file, again = false) {
  window.varnoTimings = {chosen: performance.now()};
  endRun();
  if (!again) importPanel.reset();
  chosen = file;
  const worker = new Worker(new URL('worker.js', import.meta.url), {type: 'module'});
  const own = {id: ++runs, worker, name: file.name, busy: true, hours: 0, pending: new Map(),
               outputUrl: null, stored: null};
  run = own;
  worker.onmessage = (event) => onMessage(own, event);
  worker.onerror = (e) => {
    if (run !== own) return;
    finish('Stopped');
    failure.textContent = e.message || 'The computation stopped';
  };
  // The file goes as it is (the worker reads it), with the separator as it
  // is now.
  worker.postMessage({type: 'compute', file, separator: separator(), symbols: screenSymbols,
                      importOptions: importPanel.options()});
  cancel.hidden = false;
  showProgress('reading', 0, 1);
}

cancel.addEventListener('click', () => {
  if (!run?.busy) return;
  endRun();
  progress.value = 0;
  phase.textContent = 'Cancelled';
});
for (const radio of document.querySelectorAll('input[name=separator]')) {
  radio.addEventListener('change', () => {
    if (chosen) open(chosen);
  });
}
fileInput.addEventListener('change', () => {
  if (fileInput.files.length > 0) open(fileInput.files[0]);
});
for (const name of ['dragenter', 'dragover']) {
  document.addEventListener(name, (e) => {
    e.preventDefault();
    drop.classList.add('over');
  });
}
for (const name of ['dragleave', 'drop']) {
  document.addEventListener(name, () => drop.classList.remove('over'));
}
document.addEventListener('drop', (e) => {
  e.preventDefault();
  const file = e.dataTransfer?.files?.[0];
  if (file) open(file);
});

figure.addEventListener('keydown', (e) => {
  if (chart.key(e, () => savePicture(chart, 'png', pictureSize()))) e.preventDefault();
});
const pictureSize = () => Number($('image-size').value);
$('save-png').addEventListener('click', () => savePicture(chart, 'png', pictureSize()));
$('save-svg').addEventListener('click', () => savePicture(chart, 'svg', pictureSize()));
$('copy-summary').addEventListener('click', () => navigator.clipboard.writeText(summaryText));
$('save-csv').addEventListener('click', async () => {
  if (!run || !run.charted || run.hours === 0) return;
  // Before the chart is drawn, the visible hours are all of them.
  const v = chart.u ? chart.current() : {x: {lo: 1, hi: run.hours}};
  const visible = $('csv-scope').value === 'visible';
  const first = visible ? Math.max(1, Math.ceil(v.x.lo)) : 1;
  const last = visible ? Math.min(run.hours, Math.floor(v.x.hi)) : run.hours;
  const csv = await ask({type: 'csv', first, last});
  if (!csv) return;
  const a = document.createElement('a');
  a.href = URL.createObjectURL(csv);
  a.download = 'varno.csv';
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
});
window.addEventListener('resize', () => chart.resize());
