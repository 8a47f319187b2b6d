// The chart: uPlot draws the frame, the axes, the lines and the cursor; what
// the window decides is decided here the same way, most of it by the plot
// library in the page's own instance of the module (axis label values, the
// read-out's decimals, panning and zooming inside the data).
import uPlot from './uPlot.esm.js';

// Titles and colours as the window has them, in its legend order.
export const SERIES = [
  {title: '1 day', color: '#000000'},
  {title: '1 week', color: '#8000ff'},
  {title: '2 weeks', color: '#0080ff'},
  {title: '4 weeks', color: '#00ff00'},
  {title: '8 weeks', color: '#808000'},
  {title: '12 weeks', color: '#ff0000'},
];
export const TITLE = 'Varno for prediction of mould growth';
export const X_TITLE = 'Time, hours';
export const Y_TITLE = 'Mould index m';

const FONT = '11px "DejaVu Sans", system-ui, sans-serif';
const TITLE_FONT = 'bold 11px "DejaVu Sans", system-ui, sans-serif';
// A drag zooms (or undoes the zooms) only past this many pixels both ways.
const ZOOM_MINIMUM_PIXELS = 16;
// A right-button press pans once the pointer has moved this far.
const PAN_START_PIXELS = 3;
// One step of the keys or the wheel: the span times 0.8 (in) or 1.25 (out);
// a pan moves a tenth of the span.
const ZOOM_STEP = 0.8;
const PAN_STEP = 0.1;
const MINIMUM_TIME_SPAN = 2;
const HISTORY_LENGTH = 100;
// Pixels left free above the largest value.
const MAXIMUM_OFFSET = 4;
// Labels of the value axis step by 0.1 at least.
const Y_INCREMENT = 0.1;

export class Chart {
  // `plot` and `readout` are elements of the page; `core` is the module.
  constructor(core, plot, readout, locale) {
    this.core = core;
    this.plot = plot;
    this.readout = readout;
    this.locale = locale;
    this.labelFormat = new Intl.NumberFormat(locale, {maximumFractionDigits: 3});
    this.hourFormat = new Intl.NumberFormat(locale, {maximumFractionDigits: 0});
    this.u = null;
    this.splits = [[], []];
    // The hour the reading keys put the read-out at (null: the pointer's).
    this.keyCursor = null;
    // The time stamps of hours first..last as a line, or null: set by the
    // page (a promise).
    this.stampLine = async () => null;
  }

  // The plot's height: less on a narrow screen.
  height() {
    return (this.plot.clientWidth || 800) < 500 ? 300 : 400;
  }

  // Shows the hours and the six series (Float32Array each), everything in
  // view.
  show(hours, series) {
    this.destroy();
    this.hours = hours;
    this.series = series;
    this.shown = SERIES.map(() => true);
    this.extremes = series.map((s) => {
      let lo = Infinity;
      let hi = -Infinity;
      for (let i = 0; i < s.length; i++) {
        const v = s[i];
        if (v < lo) lo = v;
        if (v > hi) hi = v;
      }
      return {lo, hi};
    });
    this.view = {xAuto: true, yAuto: true, x: null, y: null};
    this.history = [];
    this.keyCursor = null;
    const xs = new Float64Array(hours);
    for (let i = 0; i < hours; i++) xs[i] = i + 1;
    this.xs = xs;
    this.u = new uPlot(this.options(), [xs, ...series], this.plot);
    this.attach();
    this.applyView();
  }

  destroy() {
    if (this.u) this.u.destroy();
    this.u = null;
    // Nothing of the run stays referenced here.
    this.series = null;
    this.xs = null;
    this.extremes = null;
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
      cursor: {
        drag: {x: false, y: false, setScale: false},
        points: {show: false},
        y: false,
        bind: {dblclick: () => null},
      },
      select: {show: true},
      scales: {x: {time: false, auto: false}, y: {auto: false}},
      axes: [
        {
          ...axis,
          label: X_TITLE,
          labelSize: 20,
          splits: (u, i, lo, hi) => this.labelValues(0, lo, hi, u.bbox.width / devicePixelRatio, 0),
          values: (u, values) => this.timeLabels(u, values),
        },
        {
          ...axis,
          label: Y_TITLE,
          labelSize: 20,
          size: 40,
          splits: (u, i, lo, hi) =>
            this.labelValues(1, lo, hi, u.bbox.height / devicePixelRatio, Y_INCREMENT),
          values: (u, values) => values.map((v) => this.labelFormat.format(v)),
        },
      ],
      series: [
        {},
        ...SERIES.map((s) => ({label: s.title, stroke: s.color, width: 1, points: {show: false}})),
      ],
      hooks: {
        setCursor: [() => this.updateReadout()],
      },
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

  // The range every shown series spans, with room above its top.
  automatic() {
    let lo = Infinity;
    let hi = -Infinity;
    this.extremes.forEach((e, c) => {
      if (!this.shown[c] || this.hours === 0) return;
      lo = Math.min(lo, e.lo);
      hi = Math.max(hi, e.hi);
    });
    let x = {lo: 1, hi: Math.max(this.hours, 1)};
    if (!(lo <= hi)) {
      lo = 0;
      hi = 1;
      x = {lo: 0, hi: 1};
    }
    if (x.lo === x.hi) x = {lo: x.lo - 1, hi: x.hi + 1};
    if (lo === hi) {
      lo -= 1;
      hi += 1;
    }
    const length = this.u ? this.u.bbox.height / devicePixelRatio : 300;
    if (length > MAXIMUM_OFFSET) hi = (hi * length - MAXIMUM_OFFSET * lo) / (length - MAXIMUM_OFFSET);
    return {x, y: {lo, hi}};
  }

  current() {
    const auto = this.automatic();
    return {
      xAuto: this.view.xAuto,
      yAuto: this.view.yAuto,
      x: this.view.xAuto ? auto.x : this.view.x,
      y: this.view.yAuto ? auto.y : this.view.y,
    };
  }

  applyView() {
    const v = this.current();
    this.u.batch(() => {
      this.u.setScale('x', {min: v.x.lo, max: v.x.hi});
      this.u.setScale('y', {min: v.y.lo, max: v.y.hi});
    });
    // The view in numbers, for whoever checks the page from outside.
    this.plot.dataset.view = `${v.x.lo} ${v.x.hi} ${v.y.lo} ${v.y.hi}`;
  }

  zoomed() {
    return !this.view.xAuto || !this.view.yAuto;
  }

  remember() {
    this.history.push({...this.current()});
    if (this.history.length > HISTORY_LENGTH) this.history.shift();
  }

  setView(view) {
    this.view = view;
    this.applyView();
    this.updateReadout();
  }

  // The rectangle's ranges become the view.
  zoomTo(x0, x1, y0, y1) {
    this.remember();
    this.setView({xAuto: false, yAuto: false, x: {lo: x0, hi: x1}, y: {lo: y0, hi: y1}});
  }

  undoZoom() {
    if (this.zoomed()) this.remember();
    this.setView({xAuto: true, yAuto: true, x: null, y: null});
  }

  back() {
    const view = this.history.pop();
    if (view) this.setView(view);
  }

  range(out) {
    const heap = this.core.HEAPF64;
    return {lo: heap[out / 8], hi: heap[out / 8 + 1]};
  }

  panTime(fraction) {
    const v = this.current();
    const limit = this.automatic().x;
    const delta = fraction * (v.x.hi - v.x.lo);
    const x = this.range(this.core._varno_pan(v.x.lo, v.x.hi, delta, limit.lo, limit.hi));
    this.setView({...v, xAuto: false, x});
  }

  panValue(fraction) {
    const v = this.current();
    if (v.yAuto) return;  // only a zoomed value axis moves
    const limit = this.automatic().y;
    const delta = fraction * (v.y.hi - v.y.lo);
    const y = this.range(this.core._varno_pan(v.y.lo, v.y.hi, delta, limit.lo, limit.hi));
    this.setView({...v, y});
  }

  zoomTime(factor, anchor) {
    const v = this.current();
    const limit = this.automatic().x;
    const x = this.range(
      this.core._varno_zoom_around(v.x.lo, v.x.hi, anchor, factor, limit.lo, limit.hi,
                                   MINIMUM_TIME_SPAN));
    if (x.lo === v.x.lo && x.hi === v.x.hi) return;
    const whole = x.lo === limit.lo && x.hi === limit.hi;
    this.setView({...v, xAuto: whole && v.yAuto, x});
  }

  toggle(c) {
    this.shown[c] = !this.shown[c];
    this.u.setSeries(c + 1, {show: this.shown[c]});
    this.applyView();
    this.updateReadout();
    return this.shown[c];
  }

  attach() {
    const over = this.u.over;
    let drag = null;
    over.addEventListener('contextmenu', (e) => e.preventDefault());
    over.addEventListener('mousedown', (e) => {
      if (drag || (e.button !== 0 && e.button !== 2)) return;
      e.preventDefault();
      this.plot.closest('[tabindex]')?.focus();
      drag = {button: e.button, x: e.clientX, y: e.clientY, panning: false, view: this.current()};
      const box = over.getBoundingClientRect();
      const move = (m) => {
        if (drag.button === 0) {
          const x0 = drag.x - box.left;
          const y0 = drag.y - box.top;
          const x1 = Math.min(Math.max(m.clientX - box.left, 0), box.width);
          const y1 = Math.min(Math.max(m.clientY - box.top, 0), box.height);
          this.u.setSelect({left: Math.min(x0, x1), top: Math.min(y0, y1),
                            width: Math.abs(x1 - x0), height: Math.abs(y1 - y0)}, false);
          return;
        }
        const dx = m.clientX - drag.x;
        const dy = m.clientY - drag.y;
        if (!drag.panning && Math.abs(dx) + Math.abs(dy) <= PAN_START_PIXELS) return;
        if (!drag.panning) {
          drag.panning = true;
          this.remember();
        }
        // The data follows the pointer.
        const v = drag.view;
        const limits = this.automatic();
        const xs = (v.x.hi - v.x.lo) / box.width;
        const x = this.range(this.core._varno_pan(v.x.lo, v.x.hi, -dx * xs, limits.x.lo,
                                                  limits.x.hi));
        let y = v.y;
        if (!v.yAuto) {
          const ys = (v.y.hi - v.y.lo) / box.height;
          y = this.range(this.core._varno_pan(v.y.lo, v.y.hi, dy * ys, limits.y.lo, limits.y.hi));
        }
        this.setView({xAuto: false, yAuto: v.yAuto, x, y});
      };
      const up = (m) => {
        if (m.button !== drag.button) return;
        window.removeEventListener('mousemove', move);
        window.removeEventListener('mouseup', up);
        const d = drag;
        drag = null;
        this.cancelDrag = null;
        if (d.button !== 0) return;
        this.u.setSelect({left: 0, top: 0, width: 0, height: 0}, false);
        const across = m.clientX - d.x;
        const upright = m.clientY - d.y;
        if (Math.abs(across) <= ZOOM_MINIMUM_PIXELS || Math.abs(upright) <= ZOOM_MINIMUM_PIXELS) {
          return;
        }
        if (across < 0) {
          this.undoZoom();
          return;
        }
        const clamp = (v, hi) => Math.min(Math.max(v, 0), hi);
        const left = clamp(Math.min(d.x, m.clientX) - box.left, box.width);
        const right = clamp(Math.max(d.x, m.clientX) - box.left, box.width);
        const top = clamp(Math.min(d.y, m.clientY) - box.top, box.height);
        const bottom = clamp(Math.max(d.y, m.clientY) - box.top, box.height);
        if (right <= left || bottom <= top) return;
        this.zoomTo(this.u.posToVal(left, 'x'), this.u.posToVal(right, 'x'),
                    this.u.posToVal(bottom, 'y'), this.u.posToVal(top, 'y'));
      };
      // Escape during a drag cancels it.
      this.cancelDrag = () => {
        window.removeEventListener('mousemove', move);
        window.removeEventListener('mouseup', up);
        this.u.setSelect({left: 0, top: 0, width: 0, height: 0}, false);
        if (drag && drag.panning) this.setView(drag.view);
        drag = null;
        this.cancelDrag = null;
      };
      window.addEventListener('mousemove', move);
      window.addEventListener('mouseup', up);
    });
    over.addEventListener('wheel', (e) => {
      e.preventDefault();
      if (drag) return;
      const sideways = e.deltaY === 0;
      const notches = -(sideways ? e.deltaX : e.deltaY) / 100;
      if (notches === 0) return;
      if (sideways || e.shiftKey) {
        this.panTime(-PAN_STEP * notches);
        return;
      }
      const box = over.getBoundingClientRect();
      const fraction = Math.min(Math.max((e.clientX - box.left) / box.width, 0), 1);
      const v = this.current();
      this.zoomTime(ZOOM_STEP ** notches, v.x.lo + fraction * (v.x.hi - v.x.lo));
    }, {passive: false});
    // The pointer takes the read-out back from the reading keys.
    over.addEventListener('mousemove', () => {
      if (this.keyCursor === null) return;
      this.keyCursor = null;
      this.updateReadout();
    });
    over.addEventListener('mouseleave', () => {
      this.readout.hidden = true;
    });
  }

  // The keys of the window; true when the key was the chart's.
  key(e) {
    if (!this.u) return false;
    const v = this.current();
    const middle = (v.x.lo + v.x.hi) / 2;
    switch (e.key) {
      case 'Escape':
        if (this.cancelDrag) {
          this.cancelDrag();
          return true;
        }
        if (this.keyCursor !== null) {
          this.keyCursor = null;
          this.updateReadout();
          return true;
        }
        this.undoZoom();
        return true;
      case 'Home':
        this.undoZoom();
        return true;
      case 'Backspace':
        this.back();
        return true;
      case 'ArrowLeft':
        this.panTime(-PAN_STEP);
        return true;
      case 'ArrowRight':
        this.panTime(PAN_STEP);
        return true;
      case 'ArrowUp':
        this.panValue(PAN_STEP);
        return true;
      case 'ArrowDown':
        this.panValue(-PAN_STEP);
        return true;
      case '+':
      case '=':
        this.zoomTime(ZOOM_STEP, middle);
        return true;
      case '-':
        this.zoomTime(1 / ZOOM_STEP, middle);
        return true;
      case ',':
        this.moveCursor(-1, 0);
        return true;
      case '.':
        this.moveCursor(1, 0);
        return true;
      case 'PageUp':
        this.moveCursor(0, -1);
        return true;
      case 'PageDown':
        this.moveCursor(0, 1);
        return true;
      case 'f':
      case 'F':
        this.fitValues();
        return true;
      default:
        return false;
    }
  }

  // The reading keys' cursor (plot/readout_cursor.h through the module): the
  // first key shows it where it starts, the next move it by hours or pages;
  // the view follows it.
  moveCursor(hours, pages) {
    if (this.hours === 0) return;
    const v = this.current();
    if (this.keyCursor === null) {
      this.keyCursor = this.core._varno_cursor_start(v.x.lo, v.x.hi, 1, this.hours);
    } else {
      const limit = this.automatic().x;
      const at = this.core._varno_move_cursor(this.keyCursor, hours, pages, v.x.lo, v.x.hi, 1,
                                              this.hours, limit.lo, limit.hi) / 8;
      const [hour, lo, hi] = this.core.HEAPF64.slice(at, at + 3);
      this.keyCursor = hour;
      if (lo !== v.x.lo || hi !== v.x.hi) {
        this.remember();
        this.view = {...v, xAuto: false, x: {lo, hi}};
        this.applyView();
      }
    }
    this.updateReadout();
  }

  // The value axis fitted to the shown classes' values at the hours in
  // view, with the room above the top that the automatic range leaves.
  fitValues() {
    if (this.hours === 0) return;
    const v = this.current();
    const first = Math.max(1, Math.ceil(v.x.lo));
    const last = Math.min(this.hours, Math.floor(v.x.hi));
    let lo = Infinity;
    let hi = -Infinity;
    this.series.forEach((data, c) => {
      if (!this.shown[c]) return;
      for (let i = first - 1; i < last; i++) {
        if (data[i] < lo) lo = data[i];
        if (data[i] > hi) hi = data[i];
      }
    });
    if (!(lo <= hi)) return;
    if (lo === hi) {
      lo -= 1;
      hi += 1;
    }
    const length = this.u.bbox.height / devicePixelRatio;
    if (length > MAXIMUM_OFFSET) hi = (hi * length - MAXIMUM_OFFSET * lo) / (length - MAXIMUM_OFFSET);
    this.remember();
    this.setView({...v, yAuto: false, y: {lo, hi}});
  }

  // The hours under the pointer: all the hours of its pixel column when it
  // holds two or more, else the hour nearest to it.
  hoursAt(left) {
    const width = this.u.bbox.width / devicePixelRatio;
    const v = this.current();
    const column = (v.x.hi - v.x.lo) / width;
    const k = Math.floor(left);
    const from = Math.max(1, Math.ceil(v.x.lo + k * column));
    const to = Math.min(this.hours, Math.ceil(v.x.lo + (k + 1) * column) - 1);
    if (to - from >= 1) return {first: from, last: to};
    const x = v.x.lo + (left / width) * (v.x.hi - v.x.lo);
    const nearest = Math.min(Math.max(Math.round(x), 1), this.hours);
    return {first: nearest, last: nearest};
  }

  formatValue(value) {
    const decimals = this.core._varno_readout_decimals(value);
    if (decimals < 0) return value.toExponential(2);
    return value.toLocaleString(this.locale, {minimumFractionDigits: decimals,
                                              maximumFractionDigits: decimals});
  }

  updateReadout() {
    const u = this.u;
    let left = u ? u.cursor.left : -1;
    if (u && this.keyCursor !== null) {
      const v = this.current();
      const width = u.bbox.width / devicePixelRatio;
      left = ((this.keyCursor - v.x.lo) / (v.x.hi - v.x.lo)) * width;
    }
    if (!u || this.hours === 0 || left == null || left < 0) {
      this.readout.hidden = true;
      return;
    }
    const {first, last} = this.keyCursor !== null
      ? {first: this.keyCursor, last: this.keyCursor} : this.hoursAt(left);
    const header = first === last
      ? `Hour ${this.hourFormat.format(first)}`
      : `Hours ${this.hourFormat.format(first)} – ${this.hourFormat.format(last)}`;
    const rows = [];
    SERIES.forEach((s, c) => {
      if (!this.shown[c]) return;
      const data = this.series[c];
      let lo = Infinity;
      let hi = -Infinity;
      for (let i = first - 1; i < last; i++) {
        const value = data[i];
        if (value < lo) lo = value;
        if (value > hi) hi = value;
      }
      // One number where both ends print alike.
      const low = this.formatValue(lo);
      const high = this.formatValue(hi);
      const text = low === high ? low : `${low} – ${high}`;
      // Black text beside a swatch of the class's colour: the colours keep
      // to the lines, where they need no contrast with text.
      rows.push(`<tr><td><span class="swatch" style="background:${s.color}"></span>${s.title}</td>` +
                `<td class="value">${text}</td></tr>`);
    });
    this.readout.innerHTML = `<table><tr><th colspan="2">${header}</th></tr>` +
      `<tr class="stamp" hidden><td colspan="2"></td></tr>${rows.join('')}</table>`;
    this.readout.hidden = false;
    this.readout.dataset.hours = `${first} ${last}`;
    const key = this.readout.dataset.hours;
    this.stampLine(first, last).then((line) => {
      if (!line || this.readout.dataset.hours !== key) return;
      const row = this.readout.querySelector('tr.stamp');
      row.cells[0].textContent = line;
      row.hidden = false;
      this.placeReadout(left);
    });
    this.placeReadout(left);
  }

  // Beside the pointer, on whichever side has room, and never beyond the
  // screen's edges.
  placeReadout(left) {
    const u = this.u;
    const over = u.over.getBoundingClientRect();
    const frame = this.readout.offsetParent.getBoundingClientRect();
    const x = over.left - frame.left + left + 14;
    const y = over.top - frame.top + Math.max(0, this.keyCursor === null ? u.cursor.top ?? 0 : 0) + 14;
    const width = this.readout.offsetWidth;
    const right = over.right - frame.left;
    const bottom = over.bottom - frame.top - this.readout.offsetHeight;
    let at = x + width > right ? x - width - 28 : x;
    const screen = document.documentElement.clientWidth;
    at = Math.min(Math.max(at, 4 - frame.left), screen - 4 - frame.left - width);
    this.readout.style.left = `${at}px`;
    this.readout.style.top = `${Math.max(0, Math.min(y, bottom))}px`;
  }
}
