// The chart: uPlot draws the frame, the axes, the lines and the zoom
// rectangle; everything the chart decides is the module's (its chart
// controller, as the window runs it: plot/chart_controller.h): the titles
// and colours, the view and its history, what the mouse, the wheel, the
// fingers and the keys do, and what the read-out says. This file passes
// the events on and draws what comes back.
import uPlot from './uPlot.esm.js';

const FONT = '11px "DejaVu Sans", system-ui, sans-serif';
const PLOT_HEIGHT = 400;

// The reply of the module's event calls for an event that is the page's.
const NOT_MINE = 0;

// The chart's titles and the classes' titles and colours, from the module.
export function designOf(core) {
  return JSON.parse(core.UTF8ToString(core._varno_chart_design()));
}

export class Chart {
  // `plot` and `readout` are elements of the page; `core` is the module.
  constructor(core, plot, readout, locale) {
    this.core = core;
    this.plot = plot;
    this.readout = readout;
    this.locale = locale;
    this.design = designOf(core);
    this.labelFormat = new Intl.NumberFormat(locale, {maximumFractionDigits: 3});
    // The module writes the read-out's numbers with the page's marks.
    const parts = new Intl.NumberFormat(locale).formatToParts(12345.6);
    const mark = (type, fallback) => parts.find((p) => p.type === type)?.value ?? fallback;
    this.withStrings([mark('group', ','), mark('decimal', '.')],
                     (group, point) => core._varno_chart_set_marks(group, point));
    this.u = null;
    this.splits = [[], []];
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

  // Shows the hours and the classes' series (a Float32Array each),
  // everything in view.
  show(hours, series) {
    this.destroy();
    const core = this.core;
    this.hours = hours;
    this.series = series;
    this.shown = series.map(() => true);
    core._varno_chart_reset(series.length, hours);
    series.forEach((s, c) => core.HEAPF32.set(s, core._varno_chart_values(c) / 4));
    core._varno_chart_summarise();
    delete this.plot.dataset.view;  // the new plot has no scales yet
    const xs = new Float64Array(hours);
    for (let i = 0; i < hours; i++) xs[i] = i + 1;
    this.u = new uPlot(this.options(), [xs, ...series], this.plot);
    // The zoom rectangle as the window draws it, only while one is dragged.
    this.selectBox = this.u.root.querySelector('.u-select');
    this.selectBox.style.border = `${this.design.zoomWidth}px dotted ${this.design.zoomColor}`;
    this.selectBox.hidden = true;
    this.attach();
    this.sync();
  }

  destroy() {
    if (this.u) this.u.destroy();
    this.u = null;
    this.readout.hidden = true;
  }

  options() {
    const width = Math.max(300, this.plot.clientWidth || 800);
    const axis = {
      font: FONT,
      labelFont: FONT,
      stroke: '#000',
      grid: {stroke: '#d0d0d0', dash: [1, 2], width: 1},
      ticks: {stroke: '#000', width: 1, size: 4},
    };
    return {
      width,
      height: PLOT_HEIGHT,
      pxAlign: 1,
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
          values: (u, values) => values.map((v) => this.labelFormat.format(v)),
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
      if (this.plot.dataset.view !== shown) {
        u.batch(() => {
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

  toggle(c) {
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
    for (const row of rows) {
      const [c, value] = row.split('\t');
      const tr = table.insertRow();
      tr.style.color = this.design.classes[Number(c)].color;
      tr.insertCell().textContent = this.design.classes[Number(c)].title;
      const cell = tr.insertCell();
      cell.className = 'value';
      cell.textContent = value;
    }
    this.readout.replaceChildren(table);
    this.readout.hidden = false;
    const over = this.u.over.getBoundingClientRect();
    const frame = this.readout.offsetParent.getBoundingClientRect();
    let line = this.cursorLine;
    if (!line || !line.isConnected) {
      line = this.cursorLine = document.createElement('div');
      line.className = 'cursor-line';
      this.u.over.append(line);
    }
    line.style.left = `${cursorX}px`;
    line.hidden = false;
    const x = over.left - frame.left + labelX + 14;
    const y = over.top - frame.top + labelY + 14;
    const width = this.readout.offsetWidth;
    const right = over.right - frame.left;
    const bottom = over.bottom - frame.top - this.readout.offsetHeight;
    this.readout.style.left = `${x + width > right ? x - width - 28 : x}px`;
    this.readout.style.top = `${Math.max(0, Math.min(y, bottom))}px`;
  }
}
