// The computation, off the page's thread: loads the WebAssembly module once,
// and for each file the page sends runs the model on it and sends back the
// chart's series and the bytes of Outputm.txt, or the failure.
//
// Messages in:  {type: 'compute', bytes: ArrayBuffer, separator: '.' | ',',
//                name, importOptions}  (a file that is not an Inputm.txt is
//                imported first: import-worker.js)
// Messages out: {type: 'import', report, inputm: Blob}  (after an import)
//               {type: 'progress', phase: 'reading' | 'computing' | 'writing', done, total}
//               {type: 'chart', hours, series: Float32Array[6], summary, lines, notes}
//                 (once computed; summary: the summary per class as tab-separated
//                 text, lines: each class's sentence, notes: the warnings on the
//                 input, a line each)
//               {type: 'result', output: Blob}  (Outputm.txt, once written)
//               {type: 'failure', message}
// The chart goes out before the result file is written, so that the page
// draws it while the lines are formatted.
import createVarno from './varno.mjs';
import {prepare} from './import-worker.js';

const PHASES = ['reading', 'computing', 'writing'];
// Result lines are gathered into a Blob every this many blocks (1 MiB
// each), so that the browser can keep them out of the worker's heap.
const BLOCKS_PER_PART = 32;

let blocks = [];
let parts = [];
let lastProgress = 0;

function progress(phase, done, total) {
  // The bar needs no more than a few updates a second.
  const now = performance.now();
  if (done !== total && done !== 0 && now - lastProgress < 50) return;
  lastProgress = now;
  postMessage({type: 'progress', phase: PHASES[phase], done, total});
}

function resultBlock(bytes) {
  blocks.push(bytes);
  if (blocks.length === BLOCKS_PER_PART) {
    parts.push(new Blob(blocks));
    blocks = [];
  }
}

function load() {
  return createVarno({onProgress: progress, onResultBlock: resultBlock});
}

// The module, made again after a failure that left it unusable.
let varno = load();

function failureText(m) {
  return m.UTF8ToString(m._varno_failure());
}

// The six classes of each hour lie side by side in the module's memory:
// one array per class for the chart.
function seriesOf(m) {
  const hours = m._varno_hour_count();
  const classes = m._varno_class_count();
  const series = [];
  for (let c = 0; c < classes; c++) series.push(new Float32Array(hours));
  if (hours === 0) return {hours, series};
  const cells = new Float32Array(m.HEAPF32.buffer, m._varno_mould_index(), hours * classes);
  for (let i = 0, at = 0; i < hours; i++) {
    for (let c = 0; c < classes; c++, at++) series[c][i] = cells[at];
  }
  return {hours, series};
}

async function compute(bytes, separator, message) {
  const m = await varno;
  const data = new Uint8Array(bytes);
  const at = m._malloc(Math.max(data.length, 1));
  if (at === 0) return {type: 'failure', message: 'Out of memory'};
  let status;
  try {
    m.HEAPU8.set(data, at);
    const source = prepare(m, at, data.length, message);
    if (source.failure) return source.failure;
    const sep = m._malloc(8);
    m.stringToUTF8(separator, sep, 8);
    status = m._varno_compute(source.at, source.size, sep);
    m._free(sep);
  } finally {
    m._free(at);
    m._varno_import_release();
  }
  if (status !== 0) return {type: 'failure', message: failureText(m)};
  const {hours, series} = seriesOf(m);
  const summary = m.UTF8ToString(m._varno_summary());
  const lines = m.UTF8ToString(m._varno_summary_lines());
  const notes = m.UTF8ToString(m._varno_notes());
  postMessage({type: 'chart', hours, series, summary, lines, notes},
              series.map((s) => s.buffer));
  blocks = [];
  parts = [];
  if (m._varno_write() !== 0) return {type: 'failure', message: failureText(m)};
  parts.push(new Blob(blocks));
  const output = new Blob(parts, {type: 'text/plain'});
  blocks = [];
  parts = [];
  return {type: 'result', output};
}

onmessage = async (event) => {
  const {type, bytes, separator} = event.data;
  if (type !== 'compute') return;
  let reply;
  try {
    reply = await compute(bytes, separator, event.data);
  } catch (e) {
    // Memory the module could not grow into, or the JavaScript side out of
    // room: the instance may be half-way through, so the next file gets a
    // fresh one.
    blocks = [];
    parts = [];
    varno = load();
    const outOfMemory = e instanceof RangeError || /memory|alloc/i.test(String(e));
    reply = {type: 'failure', message: outOfMemory ? 'Out of memory' : String(e)};
  }
  postMessage(reply);
};
