// The computation, off the page's thread: one worker per file. It reads the
// file itself, a slice at a time, runs the model on it and sends back the
// chart's classes and the bytes of Outputm.txt, or the failure; then it keeps
// the result for the read-out's time stamps and the CSV export until the
// page ends it (the next file, or the cancel button).
//
// Messages in:  {type: 'compute', file: File, separator: '.' | ',',
//                symbols: {decimal, group},  (the screen's number symbols)
//                importOptions}  (a file that is not an Inputm.txt is
//                imported first: import-worker.js)
//               {type: 'took'}  (the page has taken the class sent last)
//               {type: 'stamps', id, hours: [first, last]}
//               {type: 'csv', id, first, last}
// Messages out: {type: 'import', report, inputm: Blob}  (after an import)
//               {type: 'progress', phase: 'reading' | 'computing' | 'writing', done, total}
//               {type: 'chart', hours, classes, summary, plain, lines, notes, plainNotes}
//                 (once computed; summary: the summary per class as tab-separated
//                 text in the screen's symbols, plain: the same with a full stop
//                 and no grouping, lines: each class's sentence, notes: the
//                 warnings on the input, a line each, their counts grouped in
//                 the screen's symbol, plainNotes: the same ungrouped)
//               {type: 'class', c, values: Float32Array}  (then each class's m,
//                 the next once the page took it)
//               {type: 'output-file', name}  (where Outputm.txt is being
//                 written in the origin's private file system)
//               {type: 'result', output: Blob, stored}  (Outputm.txt, once
//                 written: a file of the origin's private file system, named
//                 `stored`, or, where there is none, Blobs and `stored` null)
//               {type: 'failure', message}
//               {type: 'stamps', id, stamps: [string | null, ...]}
//               {type: 'csv', id, csv: Blob}
// The chart goes out before the result file is written, so that the page
// draws it while the lines are formatted.
import createVarno from './varno.mjs';
import {prepare} from './import-worker.js';

const PHASES = ['reading', 'computing', 'writing'];
// Result lines are gathered into a Blob every this many blocks (1 MiB
// each), so that the browser can keep them out of the worker's heap.
const BLOCKS_PER_PART = 32;
// The CSV export is made this many hours at a time.
const CSV_HOURS = 65536;

let blocks = [];
let parts = [];
// Where the lines of Outputm.txt go when the origin's private file system
// takes them (their bytes wait on disk, not in memory): {name, handle,
// access, at}.
let sink = null;
let lastProgress = 0;

function progress(phase, done, total) {
  // The bar needs no more than a few updates a second.
  const now = performance.now();
  if (done !== total && done !== 0 && now - lastProgress < 50) return;
  lastProgress = now;
  postMessage({type: 'progress', phase: PHASES[phase], done, total});
}

// A block of Outputm.txt, a view of the module's memory that the next block
// overwrites: written to the private file at once, or else copied.
function resultBlock(bytes) {
  if (sink) {
    sink.at += sink.access.write(bytes, {at: sink.at});
    return;
  }
  blocks.push(bytes.slice());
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
// class c's m of every hour, as one array for the chart.
function classOf(m, c) {
  const hours = m._varno_hour_count();
  const classes = m._varno_class_count();
  const values = new Float32Array(hours);
  if (hours === 0) return values;
  const cells = new Float32Array(m.HEAPF32.buffer, m._varno_mould_index(), hours * classes);
  for (let i = 0, at = c; i < hours; i++, at += classes) values[i] = cells[at];
  return values;
}

// Resolves the page's word that it took the class sent last.
let taken = null;

// The classes to the page one at a time, each once the page has taken the
// one before: only one is ever in flight beside the chart's own copy.
async function sendClasses(m) {
  for (let c = 0; c < m._varno_class_count(); c++) {
    const values = classOf(m, c);
    const took = new Promise((done) => {
      taken = done;
    });
    postMessage({type: 'class', c, values}, [values.buffer]);
    await took;
  }
}

// A string in the module's memory for the length of `use(address)`.
function withString(m, text, use) {
  const size = text.length * 3 + 1;
  const at = m._malloc(size);
  try {
    m.stringToUTF8(text, at, size);
    return use(at);
  } finally {
    m._free(at);
  }
}

function summaryIn(m, symbols, lines) {
  return withString(m, symbols.decimal, (decimal) => withString(m, symbols.group, (group) =>
    m.UTF8ToString(lines ? m._varno_summary_lines(decimal, group)
                         : m._varno_summary(decimal, group))));
}

// The bytes of the start of a file that tell an Inputm.txt from a file to
// import (its first line).
const HEAD_BYTES = 1 << 20;

// Mounts `blob` as /input/Inputm.txt, where the time stamps are read.
function mount(m, blob) {
  m.FS.mkdir('/input');
  m.FS.mount(m.FS.filesystems.WORKERFS, {blobs: [{name: 'Inputm.txt', data: blob}]}, '/input');
}

// The whole of `file` in the module's memory, read a slice at a time; its
// address (the caller frees it).
function readWhole(m, reader, file) {
  const at = m._malloc(Math.max(file.size, 1));
  if (at === 0) throw new RangeError('Out of memory');
  for (let from = 0; from < file.size; from += HEAD_BYTES * 16) {
    const slice = reader.readAsArrayBuffer(file.slice(from, from + HEAD_BYTES * 16));
    m.HEAPU8.set(new Uint8Array(slice), at + from);
  }
  return at;
}

// Computes the user's file: an Inputm.txt is handed to the module a block
// at a time as it asks (never whole in memory) and mounted where it lies
// for the time stamps; any other file is imported (import-worker.js), whole
// in memory, and the record it gives is computed and mounted instead.
// The module's status.
function computeFile(m, file, separator, message) {
  const reader = new FileReaderSync();
  const head = new Uint8Array(reader.readAsArrayBuffer(file.slice(0, HEAD_BYTES)));
  const headAt = m._malloc(Math.max(head.length, 1));
  m.HEAPU8.set(head, headAt);
  const isInputm = withString(m, separator, (sep) => m._varno_is_inputm(headAt, head.length, sep));
  m._free(headAt);
  if (isInputm) {
    let position = 0;
    m.onReadBlock = (at, capacity) => {
      const slice = reader.readAsArrayBuffer(file.slice(position, position + capacity));
      m.HEAPU8.set(new Uint8Array(slice), at);
      position += slice.byteLength;
      return slice.byteLength;
    };
    mount(m, file);
    return withString(m, separator, (sep) => m._varno_compute(0, file.size, sep));
  }
  const at = readWhole(m, reader, file);
  try {
    const source = prepare(m, at, file.size, {...message, name: file.name});
    if (source.failure) return source.failure;
    mount(m, new Blob([m.HEAPU8.subarray(source.at, source.at + source.size)]));
    return withString(m, separator, (sep) => m._varno_compute(source.at, source.size, sep));
  } finally {
    m._free(at);
    m._varno_import_release();
  }
}

// A new file of the origin's private file system for Outputm.txt, open for
// writing; null where the browser offers none (the lines then go to
// Blobs).
async function openSink() {
  try {
    const root = await navigator.storage.getDirectory();
    const name = `Outputm-${Date.now()}-${Math.random().toString(36).slice(2)}.txt`;
    const handle = await root.getFileHandle(name, {create: true});
    return {name, handle, access: await handle.createSyncAccessHandle(), at: 0};
  } catch {
    return null;
  }
}

async function compute(file, separator, symbols, message) {
  const m = await varno;
  let status;
  try {
    status = computeFile(m, file, separator, message);
  } catch (e) {
    if (e?.name !== 'NotReadableError' && e?.name !== 'NotFoundError') throw e;
    return {type: 'failure', message: `${file.name}: cannot be read`};
  }
  if (typeof status === 'object') return status;  // the import's failure
  if (status !== 0) return {type: 'failure', message: failureText(m)};
  const hours = m._varno_hour_count();
  const summary = summaryIn(m, symbols, false);
  const plain = summaryIn(m, {decimal: '.', group: ''}, false);
  const lines = summaryIn(m, symbols, true);
  const notesIn = (group) => withString(m, group, (at) => m.UTF8ToString(m._varno_notes(at)));
  const notes = notesIn(symbols.group);
  const plainNotes = notesIn('');
  postMessage({type: 'chart', hours, classes: m._varno_class_count(), summary, plain, lines,
               notes, plainNotes});
  await sendClasses(m);
  blocks = [];
  parts = [];
  sink = await openSink();
  // The page removes the file when the run ends, even half-written.
  if (sink) postMessage({type: 'output-file', name: sink.name});
  try {
    if (m._varno_write() !== 0) return {type: 'failure', message: failureText(m)};
  } catch (e) {
    if (e?.name === 'QuotaExceededError') return {type: 'failure', message: 'Outputm.txt: Disk full'};
    throw e;
  } finally {
    sink?.access.flush();
    sink?.access.close();
  }
  if (sink) {
    const stored = sink;
    sink = null;
    return {type: 'result', output: await stored.handle.getFile(), stored: stored.name};
  }
  parts.push(new Blob(blocks));
  const output = new Blob(parts, {type: 'text/plain'});
  blocks = [];
  parts = [];
  return {type: 'result', output, stored: null};
}

// The time stamps of the hours asked for, null where there is none.
async function stamps(hours) {
  const m = await varno;
  return hours.map((hour) => {
    const at = m._varno_stamp(hour);
    return at === 0 ? null : m.UTF8ToString(at);
  });
}

// Hours first..last as CSV, in parts.
async function csv(first, last) {
  const m = await varno;
  const parts = [];
  for (let from = first; from <= last || from === first; from += CSV_HOURS) {
    const to = Math.min(last, from + CSV_HOURS - 1);
    parts.push(m.UTF8ToString(m._varno_csv(from, to, from === first ? 1 : 0)));
  }
  return new Blob(parts, {type: 'text/csv'});
}

onmessage = async (event) => {
  const {type, file, separator, symbols, id} = event.data;
  if (type === 'took') {
    taken?.();
    taken = null;
    return;
  }
  if (type === 'stamps') {
    postMessage({type, id, stamps: await stamps(event.data.hours)});
    return;
  }
  if (type === 'csv') {
    postMessage({type, id, csv: await csv(event.data.first, event.data.last)});
    return;
  }
  if (type !== 'compute') return;
  let reply;
  try {
    reply = await compute(file, separator, symbols, event.data);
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
