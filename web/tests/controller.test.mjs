// The chart controller in the page's module, under node: the gesture and
// key sequences of tests/data/chart_sequences.txt, which the native
// controller runs too (tests/chart_controller_test.cc), called through the
// module's entry points as web/page/chart.js calls them. Each must leave
// the same view, history depth, cursor and read-out as there.
//
// Environment: VARNO_SITE (the built page, build/web/site).
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.env.VARNO_SITE || join(here, '../../build/web/site'));
const table = join(here, '../../tests/data/chart_sequences.txt');

// The module's loader, built for the browser, finds its way in node too.
globalThis.require = createRequire(pathToFileURL(join(site, 'varno.mjs')));
globalThis.__dirname = site;
const {default: createModule} = await import(pathToFileURL(join(site, 'varno.mjs')));
// Handed its .wasm, the module fetches nothing.
const wasmBinary = readFileSync(join(site, 'varno.wasm'));
const createVarno = () => createModule({wasmBinary});

function sequences() {
  const out = [];
  readFileSync(table, 'utf8').split('\n').forEach((line, k) => {
    if (line === '' || line.startsWith('#')) return;
    const [name, steps, expected] = line.split('|').map((part) => part.trim());
    out.push({line: k + 1, name, steps: steps.split(' ').filter((w) => w !== ''), expected});
  });
  return out;
}

// As C's "%.9g" for the numbers of the table.
function g9(v) {
  if (v === 0) return '0';
  const s = v.toPrecision(9);
  if (s.includes('e')) return s;
  return s.includes('.') ? s.replace(/0+$/, '').replace(/\.$/, '') : s;
}

// The chart of the table: 801 hours, class 1 rising from 0 to 2, class 2
// at 0.5, the others at 0, on a plot 800 x 404 pixels at (100, 50).
function load(m) {
  m._varno_chart_reset(6, 801);
  const rising = new Float32Array(801);
  for (let i = 0; i < 801; i++) rising[i] = i / 400;
  m.HEAPF32.set(rising, m._varno_chart_values(0) / 4);
  m.HEAPF32.set(new Float32Array(801).fill(0.5), m._varno_chart_values(1) / 4);
  for (let c = 0; c < 6; c++) m._varno_chart_summarise(c);
  m._varno_chart_set_plot(100, 50, 800, 404);
}

function withString(m, s, f) {
  const at = m._malloc(4 * s.length + 1);
  m.stringToUTF8(s, at, 4 * s.length + 1);
  try {
    return f(at);
  } finally {
    m._free(at);
  }
}

function step(m, shown, word) {
  const [verb, place = ''] = word.split('@');
  const point = () => place.split(',').map(Number);
  const fingers = () => place.split('/').filter((p) => p !== '').map((p) => p.split(',').map(Number));
  const button = (v) => (v.endsWith(':L') ? 0 : 2);
  if (verb.startsWith('press:')) return m._varno_chart_press(button(verb), ...point());
  if (verb.startsWith('release:')) return m._varno_chart_release(button(verb), ...point());
  if (verb === 'move') return m._varno_chart_move(...point());
  if (verb.startsWith('wheel:') || verb.startsWith('swheel:')) {
    return m._varno_chart_wheel(...point(), Number(verb.split(':')[1]), verb[0] === 's' ? 1 : 0);
  }
  if (verb.startsWith('key:')) {
    let key = verb.slice(4);
    const ctrl = key.startsWith('Ctrl+') && key.length > 5;
    if (ctrl) key = key.slice(5);
    return withString(m, key, (at) => m._varno_chart_key(at, ctrl ? 1 : 0, 0, 0));
  }
  const phase = {'touch+': 0, 'touch~': 1, 'touch-': 2}[verb];
  if (phase !== undefined) {
    const f = fingers();
    const xy = m._malloc(Math.max(1, f.length) * 16);
    f.forEach(([x, y], k) => {
      m.HEAPF64[xy / 8 + 2 * k] = x;
      m.HEAPF64[xy / 8 + 2 * k + 1] = y;
    });
    const reply = m._varno_chart_touch(phase, f.length, xy);
    m._free(xy);
    return reply;
  }
  if (verb.startsWith('hide:')) {
    const c = Number(verb.slice(5));
    shown[c] = !shown[c];
    return m._varno_chart_show_class(c, shown[c] ? 1 : 0);
  }
  if (verb === 'leave') return m._varno_chart_leave();
  throw new Error(`unknown step ${word}`);
}

function outcome(m) {
  const at = m._varno_chart_view() / 8;
  const v = [...m.HEAPF64.subarray(at, at + 7)];
  const range = (automatic, lo, hi) => `${automatic ? 'auto:' : ''}${g9(lo)},${g9(hi)}`;
  let out = `x=${range(v[0] === 1, v[2], v[3])} y=${range(v[1] === 1, v[4], v[5])} depth=${v[6]}`;
  const cursor = m._varno_chart_cursor_hour();
  out += cursor < 0 ? ' cursor=none' : ` cursor=${g9(cursor)}`;
  const text = m.UTF8ToString(m._varno_chart_readout(1));
  if (text === '') return `${out} readout=none`;
  const h = m._varno_chart_handed() / 8;
  const [first, last] = m.HEAPF64.subarray(h + 3, h + 5);
  return `${out} readout=${first === last ? g9(first) : `${g9(first)}-${g9(last)}`}`;
}

test('the module\'s controller leaves each sequence as the native one does', async () => {
  const m = await createVarno();
  const all = sequences();
  assert.ok(all.length > 0);
  for (const s of all) {
    load(m);
    const shown = [true, true, true, true, true, true];
    for (const word of s.steps) step(m, shown, word);
    assert.equal(outcome(m), s.expected, `line ${s.line}: ${s.name}`);
  }
});

test('the module gives the chart\'s titles and colours', async () => {
  const m = await createVarno();
  const design = JSON.parse(m.UTF8ToString(m._varno_chart_design()));
  assert.equal(design.title, 'Varno for prediction of mould growth');
  assert.deepEqual(design.classes.map((c) => c.title),
                   ['1 day', '1 week', '2 weeks', '4 weeks', '8 weeks', '12 weeks']);
  assert.deepEqual(design.classes.map((c) => c.color),
                   ['#000000', '#8000ff', '#0080ff', '#00ff00', '#808000', '#ff0000']);
});

test('the lines the page draws are each class\'s envelope, on their hours together', async () => {
  const m = await createVarno();
  const hours = 100000;
  m._varno_chart_reset(6, hours);
  // Classes that peak at different hours, so that their envelopes' hours
  // differ; one spike in class 4 that a pixel column must not lose.
  let seed = 7;
  const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
  const values = [];
  for (let c = 0; c < 6; c++) {
    const v = new Float32Array(hours);
    for (let i = 0; i < hours; i++) v[i] = Math.fround(Math.sin(i / (500 + 300 * c)) + random());
    if (c === 4) v[54321] = 40;
    m.HEAPF32.set(v, m._varno_chart_values(c) / 4);
    m._varno_chart_summarise(c);
    values.push(v);
  }
  m._varno_chart_set_plot(0, 0, 640, 300);
  for (const columns of [640, 7, 1]) {
    const count = m._varno_chart_lines(columns);
    const at = m._varno_chart_line_hours() / 8;
    const lineHours = [...m.HEAPF64.subarray(at, at + count)];
    const lineValues = m._varno_chart_line_values() / 4;
    assert.ok(count <= 6 * (2 * columns + 2), `${count} hours for ${columns} columns`);
    assert.deepEqual(lineHours, [...lineHours].sort((a, b) => a - b));
    for (let c = 0; c < 6; c++) {
      const n = m._varno_chart_envelope(c, columns);
      const own = [...m.HEAPU32.subarray(m._varno_chart_indices() / 4, m._varno_chart_indices() / 4 + n)];
      const drawn = [];
      for (let k = 0; k < count; k++) {
        const y = m.HEAPF32[lineValues + c * count + k];
        if (Number.isNaN(y)) continue;
        drawn.push(lineHours[k] - 1);
        assert.equal(y, values[c][lineHours[k] - 1], `class ${c}, hour ${lineHours[k]}`);
      }
      assert.deepEqual(drawn, own, `class ${c} at ${columns} columns`);
    }
    const peak = lineHours.indexOf(54322);
    assert.ok(peak >= 0 && m.HEAPF32[lineValues + 4 * count + peak] === 40, 'the spike is drawn');
  }
});
