// The page: the file the user opens goes to the worker (worker.js), whose
// progress, failure or result come back here; the result is charted
// (chart.js) and offered as Outputm.txt.
import createVarno from './varno.mjs';
import {Chart} from './chart.js';
import {savePng, saveSvg} from './export.js';
import {ImportPanel} from './import.js';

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

const core = await createVarno({});
const chart = new Chart(core, $('plot'), $('readout'), locale);
// The chart's title is the module's, as the window's is.
figure.querySelector('figcaption').textContent = chart.design.title;
// A hidden class's legend button is greyed as the window greys it.
document.documentElement.style.setProperty('--hidden-class', chart.design.hiddenColor);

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
// class's line as their tip.
let summaryText = '';
function showSummary(summary, lines, notes) {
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
  $('notes').replaceChildren(...noteLines.map((line) => {
    const li = document.createElement('li');
    li.textContent = line;
    return li;
  }));
  const sentences = lines.split('\n');
  for (const [c, button] of [...legend.children].entries()) button.title = sentences[c] || '';
  summaryText = summary + noteLines.map((line) => `${line}\n`).join('');
}

let worker = null;
let lastFile = null;
const importPanel = new ImportPanel(() => lastFile && open(lastFile, true), locale);
let outputUrl = null;
let busy = false;
let hours = 0;

function clearResult() {
  document.querySelector('a[download="Outputm.txt"]')?.remove();
  if (outputUrl) URL.revokeObjectURL(outputUrl);
  outputUrl = null;
  chart.destroy();
  result.hidden = true;
  failure.textContent = '';
  importPanel.clear();
}

function showProgress(name, done, total) {
  const fraction = total > 0 ? done / total : 0;
  progress.value = fraction;
  phase.textContent = `${PHASE_NAMES[name]} ${Math.floor(fraction * 100)} %`;
}

function finish(text) {
  busy = false;
  phase.textContent = text;
}

function onMessage(event) {
  const message = event.data;
  if (message.type === 'progress') {
    showProgress(message.phase, message.done, message.total);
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
    failure.textContent = message.message;
    return;
  }
  if (message.type === 'chart') {
    window.varnoTimings.chart = performance.now();
    hours = message.hours;
    result.hidden = false;
    chart.show(message.hours, message.series);
    showSummary(message.summary, message.lines, message.notes);
    for (const button of legend.children) button.setAttribute('aria-pressed', 'true');
    // The chart is on screen once the browser has painted it.
    requestAnimationFrame(() => {
      window.varnoTimings.drawn = performance.now();
    });
    return;
  }
  window.varnoTimings.result = performance.now();
  outputUrl = URL.createObjectURL(message.output);
  const link = document.createElement('a');
  link.href = outputUrl;
  link.download = 'Outputm.txt';
  link.textContent = `Download Outputm.txt (${message.output.size.toLocaleString(locale)} bytes)`;
  $('actions').prepend(link);
  progress.value = 1;
  finish(`Done: ${hours.toLocaleString(locale)} ${hours === 1 ? 'hour' : 'hours'}`);
}

function startWorker() {
  worker = new Worker(new URL('worker.js', import.meta.url), {type: 'module'});
  worker.onmessage = onMessage;
  worker.onerror = (e) => {
    finish('Stopped');
    failure.textContent = e.message || 'The computation stopped';
    worker.terminate();
    worker = null;
  };
}

// `again`: the same file with the import's choices changed.
async function open(file, again = false) {
  window.varnoTimings = {chosen: performance.now()};
  if (!again) importPanel.reset();
  lastFile = file;
  clearResult();
  // A file opened while another is still computed replaces it.
  if (busy && worker) {
    worker.terminate();
    worker = null;
  }
  if (!worker) startWorker();
  busy = true;
  showProgress('reading', 0, 1);
  let bytes;
  try {
    bytes = await file.arrayBuffer();
  } catch (e) {
    finish('Stopped');
    failure.textContent = e.name === 'NotReadableError' ? `${file.name}: cannot be read` : 'Out of memory';
    return;
  }
  worker.postMessage({type: 'compute', bytes, separator: separator(), name: file.name,
                      importOptions: importPanel.options()}, [bytes]);
}

fileInput.addEventListener('change', () => {
  if (fileInput.files.length > 0) open(fileInput.files[0]);
  fileInput.value = '';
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
  if (chart.key(e, () => savePng(chart))) e.preventDefault();
});
$('save-png').addEventListener('click', () => savePng(chart));
$('save-svg').addEventListener('click', () => saveSvg(chart));
$('copy-summary').addEventListener('click', () => navigator.clipboard.writeText(summaryText));
window.addEventListener('resize', () => {
  if (chart.u) chart.u.setSize({width: Math.max(300, $('plot').clientWidth), height: 400});
});
