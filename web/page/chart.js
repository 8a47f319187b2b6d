// The chart: uPlot draws the frame, the axes, the lines and the zoom
// rectangle; everything the chart decides is the module's (its chart
// controller, as the window runs it: plot/chart_controller.h): the titles
// and colours, the view and its history, what the mouse, the wheel, the
// fingers and the keys do, and what the read-out says. This file passes
// the events on and draws what comes back.
import uPlot from './uPlot.esm.js';

const FONT = '11px "DejaVu Sans", system-ui, sans-serif';

// The reply of the module's event calls for an event that is the page's.
const NOT_MINE = 0;

const nextTask = () => new Promise((next) => setTimeout(next));

// The chart's titles and the classes' titles and colours, from the module.
export function designOf(core) {
  return JSON.parse(core.UTF8ToString(core._varno_chart_design()));
}

export class Chart {
  // `design` is the module's (designOf); `newCore` makes an instance of the
  // module, one for each chart shown, so that all the memory a chart took
  // goes with it. `plot` and `readout` are elements of the page.
  constructor(design, newCore, plot, readout, locale) {
    this.design = design;
    this.newCore = newCore;
    this.core = null;
    this.plot = plot;
    this.readout = readout;
    this.labelFormat = new Intl.NumberFormat(locale, {maximumFractionDigits: 3});
    // The module writes the read-out's numbers with the page's marks.
    const parts = new Intl.NumberFormat(locale).formatToParts(12345.6);
    const mark = (type, fallback) => parts.find((p) => p.type === type)?.value ?? fallback;
    this.marks = [mark('group', ','), mark('decimal', '.')];
    this.u = null;
    this.splits = [[], []];
    // The time stamps of hours first..last as a line, or null: set by the
    // page (a promise).
    this.stampLine = async () => null;
  }

  // The plot's height: less on a narrow screen.
  height() {
    return (this.plot.clientWidth || 800) < 500 ? 300 : 400;
  }

  // Calls `f` with the strings copied into the module's memory.
  withStrings(strings, f) {
    const core = this.core;
    const at = strings.map((s) => {
      const size = 4 * s.length + 1;
      const p = core._malloc(size);
      core.stringToUTF8(s, p, size);
      return p;
    });
    try {
      return f(...at);
    } finally {
      at.forEach((p) => core._free(p));
    }
  }

  // Shows `classes` curves of `hours` hours, everything in view, once each
  // class has come (take). The curves go into a new instance of the module.
  // Resolves to true once the chart is drawn, to false when another chart
  // or none was asked for before; rejects when the chart cannot be made
  // (the module's memory cannot grow, say).
  show(hours, classes) {
    this.destroy();
    const asked = this.asked = {};
    this.hours = hours;
    this.shown = new Array(classes).fill(true);
    this.taken = 0;
    this.made = this.newCore().then((core) => {
      if (this.asked !== asked) return null;
      this.core = core;
      this.withStrings(this.marks, (group, point) => core._varno_chart_set_marks(group, point));
      core._varno_chart_reset(classes, hours);
      return core;
    });
    // Each class's summary, and then the drawing, one after another.
    this.summaries = Promise.resolve();
    return new Promise((drawn, failed) => {
      this.drawn = drawn;
      this.failed = failed;
    });
  }

  // Class c's values (a Float32Array). Resolves, never rejects, once they
  // are copied and the array may go, or once the chart has failed or been
  // replaced. The class's summary and at last the drawing come after, each
  // a task of its own, so that the page answers in between, however long
  // the record.
  async take(c, values) {
    const asked = this.asked;
    try {
      const core = await this.made;
      if (!core || this.asked !== asked) return;
      // The module's memory grows here: its view is taken afterwards.
      const at = core._varno_chart_values(c) / 4;
      core.HEAPF32.set(values, at);
      this.summaries = this.summaries.then(async () => {
        await nextTask();
        if (this.asked !== asked) return;
        core._varno_chart_summarise(c);
        if (++this.taken < this.shown.length) return;
        await nextTask();
        if (this.asked === asked) this.draw();
      }).catch((e) => this.fail(asked, e));
    } catch (e) {
      this.fail(asked, e);
    }
  }

  fail(asked, e) {
    if (this.asked !== asked || !this.failed) return;
    const failed = this.failed;
    this.drawn = this.failed = null;
    this.destroy();
    failed(e);
  }

  draw() {
    delete this.plot.dataset.view;  // the new plot has no scales yet
    this.u = new uPlot(this.options(), [[], ...this.shown.map(() => [])], this.plot);
    // The zoom rectangle as the window draws it, only while one is dragged.
    this.selectBox = this.u.root.querySelector('.u-select');
    this.selectBox.style.border = `${this.design.zoomWidth}px dotted ${this.design.zoomColor}`;
    this.selectBox.hidden = true;
    this.attach();
    this.sync();
    this.drawn(true);
    this.drawn = this.failed = null;
  }

  // Class c's m at hour i + 1 (the chart drawn).
  value(c, i) {
    const at = this.core._varno_chart_values(c) / 4;
    return this.core.HEAPF32[at + i];
  }

  destroy() {
    if (this.u) this.u.destroy();
    this.u = null;
    // Nothing of the chart stays referenced here: its module instance goes
    // with it.
    this.asked = null;
    this.drawn?.(false);
    this.drawn = this.failed = null;
    this.made = null;
    this.core = null;
    this.selectBox = null;
    this.cursorLine = null;
    this.lines = '';
    this.readout.hidden = true;
  }

  options() {
    const width = Math.max(280, this.plot.clientWidth || 800);
    const axis = {
      font: FONT,
      labelFont: FONT,
      stroke: '#000',
      grid: {stroke: '#d0d0d0', dash: [1, 2], width: 1},
      ticks: {stroke: '#000', width: 1, size: 4},
    };
    return {
      width,
      height: this.height(),
      pxAlign: 1,
      // Room on the right for half the last time label.
      padding: [8, 32, 0, 0],
      legend: {show: false},
      cursor: {show: false, drag: {x: false, y: false, setScale: false}},
      select: {show: true},
      scales: {x: {time: false, auto: false}, y: {auto: false}},
      axes: [
        {
          ...axis,
          label: this.design.xTitle,
          labelSize: 20,
          splits: (u, i, lo, hi) => this.labelValues(0, lo, hi, u.bbox.width / devicePixelRatio, 0),
          values: (u, values) => this.timeLabels(u, values),
        },
        {
          ...axis,
          label: this.design.yTitle,
          labelSize: 20,
          size: 40,
          splits: (u, i, lo, hi) => this.labelValues(1, lo, hi, u.bbox.height / devicePixelRatio,
                                                     this.design.yIncrement),
          values: (u, values) => values.map((v) => this.labelFormat.format(v)),
        },
      ],
      series: [
        {},
        ...this.design.classes.map((s) => ({label: s.title, stroke: s.color, width: 1,
                                            points: {show: false}})),
      ],
    };
  }

  // The time axis' labels; for whoever checks the page from outside, their
  // texts and how far the widest reaches past the chart's right edge.
  timeLabels(u, values) {
    const texts = values.map((v) => this.labelFormat.format(v));
    const ctx = this.measure || (this.measure = document.createElement('canvas').getContext('2d'));
    ctx.font = FONT;
    let beyond = -Infinity;
    values.forEach((v, i) => {
      const middle = u.bbox.left / devicePixelRatio + u.valToPos(v, 'x');
      beyond = Math.max(beyond, middle + ctx.measureText(texts[i]).width / 2 - u.width);
    });
    this.plot.dataset.timeLabels = texts.join('|');
    this.plot.dataset.timeLabelsBeyond = String(beyond);
    return texts;
  }

  // The plot library's label values; a label's extent is its printed width
  // (horizontal axis) or height (vertical).
  labelValues(axis, lo, hi, length, minStep) {
    const core = this.core;
    const ctx = this.measure || (this.measure = document.createElement('canvas').getContext('2d'));
    ctx.font = FONT;
    core.labelExtent = (a, v) => (a === 0 ? ctx.measureText(this.labelFormat.format(v)).width : 13);
    const count = core._varno_axis_labels(axis, lo, hi, length, minStep);
    const values = [];
    for (let i = 0; i < count; i++) values.push(core._varno_axis_label(i));
    this.splits[axis] = values;
    return values;
  }

  // The view as the module has it.
  current() {
    const at = this.core._varno_chart_view() / 8;
    const v = this.core.HEAPF64.subarray(at, at + 7);
    return {xAuto: v[0] === 1, yAuto: v[1] === 1, x: {lo: v[2], hi: v[3]}, y: {lo: v[4], hi: v[5]},
            depth: v[6]};
  }

  // Draws what the module says now: the view (when it changed), the zoom
  // rectangle and the read-out.
  sync() {
    const u = this.u;
    if (!u) return;
    // The plot's size follows the axes' labels, which follow the view: a
    // few rounds settle it.
    let v;
    let shown;
    for (let round = 0; round < 4; round++) {
      const size = `${u.bbox.width} ${u.bbox.height}`;
      this.core._varno_chart_set_plot(0, 0, u.bbox.width / devicePixelRatio,
                                      u.bbox.height / devicePixelRatio);
      v = this.current();
      shown = `${v.x.lo} ${v.x.hi} ${v.y.lo} ${v.y.hi}`;
      const columns = Math.max(1, Math.round(u.bbox.width));
      const lines = `${v.x.lo} ${v.x.hi} ${columns}`;
      if (this.plot.dataset.view !== shown || this.lines !== lines) {
        u.batch(() => {
          if (this.lines !== lines) {
            const data = this.linesOf(columns);
            u.setData(data, false);
            this.lines = lines;
            // For whoever checks the page from outside: the columns drawn
            // for, and the hours drawn.
            this.plot.dataset.lines = `${columns} ${data[0].length}`;
          }
          u.setScale('x', {min: v.x.lo, max: v.x.hi});
          u.setScale('y', {min: v.y.lo, max: v.y.hi});
        });
        this.plot.dataset.view = shown;
      }
      if (`${u.bbox.width} ${u.bbox.height}` === size) break;
    }
    // The view in numbers, for whoever checks the page from outside.
    this.plot.dataset.depth = String(v.depth);
    this.plot.dataset.automatic = `${v.xAuto} ${v.yAuto}`;
    if (this.core._varno_chart_zoom_rect()) {
      const at = this.core._varno_chart_handed() / 8;
      const [x0, y0, x1, y1] = this.core.HEAPF64.subarray(at, at + 4);
      u.setSelect({left: Math.min(x0, x1), top: Math.min(y0, y1),
                   width: Math.abs(x1 - x0), height: Math.abs(y1 - y0)}, false);
      this.selectBox.hidden = false;
    } else if (!this.selectBox.hidden) {
      u.setSelect({left: 0, top: 0, width: 0, height: 0}, false);
      this.selectBox.hidden = true;
    }
    this.updateReadout();
  }

  // What uPlot draws of the view over `columns` device pixel columns: each
  // class's envelope (plot/envelope.h), a few points a column, on the hours
  // of all of them; an hour that is not a class's point is left undefined
  // there, which uPlot steps over.
  linesOf(columns) {
    const core = this.core;
    const count = core._varno_chart_lines(columns);
    const at = core._varno_chart_line_hours() / 8;
    const data = [Float64Array.from(core.HEAPF64.subarray(at, at + count))];
    const values = core._varno_chart_line_values() / 4;
    for (let c = 0; c < this.shown.length; c++) {
      const from = core.HEAPF32.subarray(values + c * count, values + (c + 1) * count);
      const ys = new Array(count);
      for (let k = 0; k < count; k++) {
        if (!Number.isNaN(from[k])) ys[k] = from[k];
      }
      data.push(ys);
    }
    return data;
  }

  // The plot's width and height follow the page's.
  resize() {
    if (!this.u) return;
    this.u.setSize({width: Math.max(280, this.plot.clientWidth), height: this.height()});
    this.sync();
  }

  // Class c shown or hidden; its state now. Nothing changes before the
  // chart is drawn.
  toggle(c) {
    if (!this.u) return this.shown?.[c] ?? true;
    this.shown[c] = !this.shown[c];
    this.core._varno_chart_show_class(c, this.shown[c] ? 1 : 0);
    this.u.setSeries(c + 1, {show: this.shown[c]});
    this.sync();
    return this.shown[c];
  }

  attach() {
    const over = this.u.over;
    const core = this.core;
    const place = (e) => {
      const box = over.getBoundingClientRect();
      return [e.clientX - box.left, e.clientY - box.top];
    };
    // While a button is held the whole window's moves and releases count.
    let held = 0;
    const move = (e) => {
      if (core._varno_chart_move(...place(e)) !== NOT_MINE) e.preventDefault();
      this.sync();
    };
    const up = (e) => {
      const reply = core._varno_chart_release(e.button, ...place(e));
      if (reply === NOT_MINE) return;
      held -= 1;
      if (held === 0) {
        window.removeEventListener('mousemove', move);
        window.removeEventListener('mouseup', up);
      }
      this.sync();
    };
    over.addEventListener('contextmenu', (e) => e.preventDefault());
    over.addEventListener('mousedown', (e) => {
      if (core._varno_chart_press(e.button, ...place(e)) === NOT_MINE) return;
      e.preventDefault();
      this.plot.closest('[tabindex]')?.focus();
      if (held++ === 0) {
        window.addEventListener('mousemove', move);
        window.addEventListener('mouseup', up);
      }
      this.sync();
    });
    over.addEventListener('mousemove', (e) => {
      if (held === 0) move(e);
    });
    over.addEventListener('mouseleave', () => {
      if (held > 0) return;
      core._varno_chart_leave();
      this.sync();
    });
    over.addEventListener('wheel', (e) => {
      e.preventDefault();
      const sideways = e.deltaY === 0;
      const notches = -(sideways ? e.deltaX : e.deltaY) / 100;
      core._varno_chart_wheel(...place(e), notches, sideways || e.shiftKey ? 1 : 0);
      this.sync();
    }, {passive: false});
    // Fingers: the module says which gestures are the chart's; a one-finger
    // drag is left to the browser, which scrolls the page.
    const touch = (phase) => (e) => {
      const box = over.getBoundingClientRect();
      const fingers = [...e.touches];
      const xy = core._malloc(Math.max(1, fingers.length) * 16);
      fingers.forEach((t, k) => {
        core.HEAPF64[xy / 8 + 2 * k] = t.clientX - box.left;
        core.HEAPF64[xy / 8 + 2 * k + 1] = t.clientY - box.top;
      });
      const reply = core._varno_chart_touch(phase, fingers.length, xy);
      core._free(xy);
      if (reply !== NOT_MINE && e.cancelable) e.preventDefault();
      this.sync();
    };
    over.addEventListener('touchstart', touch(0), {passive: false});
    over.addEventListener('touchmove', touch(1), {passive: false});
    over.addEventListener('touchend', touch(2), {passive: false});
    over.addEventListener('touchcancel', touch(3), {passive: false});
  }

  // The keys of the chart; true when the key was the chart's and done.
  // `save` makes the picture when the key asks for it.
  key(e, save) {
    if (!this.u) return false;
    const command = this.withStrings([e.key], (key) => this.core._varno_chart_key(
      key, e.ctrlKey || e.metaKey ? 1 : 0, e.shiftKey ? 1 : 0, e.altKey ? 1 : 0));
    if (command === 0) return false;
    this.sync();
    if (!this.core._varno_chart_front_end_command(command)) return true;
    if (command === this.core._varno_chart_save_image_command()) {
      save();
      return true;
    }
    return false;  // the browser's own (Ctrl+W closes the tab)
  }

  // The read-out as the module words it, beside its place on whichever side
  // has room, and the cursor line.
  updateReadout() {
    const core = this.core;
    const text = this.u ? core.UTF8ToString(core._varno_chart_readout(devicePixelRatio)) : '';
    if (text === '') {
      this.readout.hidden = true;
      if (this.cursorLine) this.cursorLine.hidden = true;
      this.plot.dataset.readout = '';
      return;
    }
    const at = core._varno_chart_handed() / 8;
    const [cursorX, labelX, labelY, first, last] = core.HEAPF64.subarray(at, at + 5);
    this.plot.dataset.readout = first === last ? `${first}` : `${first}-${last}`;
    const [header, ...rows] = text.split('\n');
    const table = document.createElement('table');
    const head = table.insertRow();
    const th = document.createElement('th');
    th.colSpan = 2;
    th.textContent = header;
    head.append(th);
    // The hours' time stamps, once the worker has them.
    const stamp = table.insertRow();
    stamp.className = 'stamp';
    stamp.hidden = true;
    stamp.insertCell().colSpan = 2;
    for (const row of rows) {
      const [c, value] = row.split('\t');
      const tr = table.insertRow();
      // Black text beside a swatch of the class's colour: the colours keep
      // to the lines, where they need no contrast with text.
      const swatch = document.createElement('span');
      swatch.className = 'swatch';
      swatch.style.background = this.design.classes[Number(c)].color;
      tr.insertCell().append(swatch, this.design.classes[Number(c)].title);
      const cell = tr.insertCell();
      cell.className = 'value';
      cell.textContent = value;
    }
    this.readout.replaceChildren(table);
    this.readout.hidden = false;
    let line = this.cursorLine;
    if (!line || !line.isConnected) {
      line = this.cursorLine = document.createElement('div');
      line.className = 'cursor-line';
      this.u.over.append(line);
    }
    line.style.left = `${cursorX}px`;
    line.hidden = false;
    const key = this.plot.dataset.readout;
    this.stampLine(first, last).then((words) => {
      if (!words || this.plot.dataset.readout !== key || !stamp.isConnected || !this.u) return;
      stamp.cells[0].textContent = words;
      stamp.hidden = false;
      this.placeReadout(labelX, labelY);
    });
    this.placeReadout(labelX, labelY);
  }

  // The read-out beside its place, on whichever side has room, and never
  // beyond the screen's edges.
  placeReadout(labelX, labelY) {
    const over = this.u.over.getBoundingClientRect();
    const frame = this.readout.offsetParent.getBoundingClientRect();
    const x = over.left - frame.left + labelX + 14;
    const y = over.top - frame.top + labelY + 14;
    const width = this.readout.offsetWidth;
    const right = over.right - frame.left;
    const bottom = over.bottom - frame.top - this.readout.offsetHeight;
    let left = x + width > right ? x - width - 28 : x;
    const screen = document.documentElement.clientWidth;
    left = Math.min(Math.max(left, 4 - frame.left), screen - 4 - frame.left - width);
    this.readout.style.left = `${left}px`;
    this.readout.style.top = `${Math.max(0, Math.min(y, bottom))}px`;
  }
}
