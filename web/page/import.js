// The page's side of the import: the report of a file that went through it
// (import-worker.js) as a short table with the file's columns, the ones
// taken marked; the choices a user can change (another temperature and
// humidity pair, the day-month order, the file's decimal separator), each
// of which imports and computes again; the Inputm.txt it gave, offered for
// download beside Outputm.txt; and the two buttons that answer a file whose
// day-month order could not be told.
const $ = (id) => document.getElementById(id);

const TAKEN = new Set(['time', 'time of day', 'temperature', 'humidity']);

function row(table, cells, header = false) {
  const tr = document.createElement('tr');
  for (const [i, text] of cells.entries()) {
    const cell = document.createElement(header || i === 0 ? 'th' : 'td');
    if (header) cell.scope = 'col';
    else if (i === 0) cell.scope = 'row';
    cell.textContent = text;
    tr.append(cell);
  }
  table.append(tr);
  return tr;
}

function interval(seconds) {
  if (seconds <= 0) return 'none';
  if (seconds % 3600 === 0) return seconds === 3600 ? '1 hour' : `${seconds / 3600} hours`;
  if (seconds % 60 === 0) return seconds === 60 ? '1 minute' : `${seconds / 60} minutes`;
  return `${seconds} s`;
}

export class ImportPanel {
  // `rerun` imports the last file again with options().
  constructor(rerun, locale) {
    this.rerun = rerun;
    this.locale = locale;
    this.section = $('import');
    this.url = null;
    this.columns = '';
    for (const id of ['import-pair', 'import-day-order', 'import-decimal']) {
      $(id).addEventListener('change', () => {
        if (id === 'import-pair') this.columns = $(id).value;
        this.rerun();
      });
    }
    $('import-day-first').addEventListener('click', () => this.answer('1'));
    $('import-month-first').addEventListener('click', () => this.answer('2'));
  }

  // What the import is to take; empty choices leave it to the file.
  options() {
    return {columns: this.columns, dayOrder: Number($('import-day-order').value),
            decimal: $('import-decimal').value};
  }

  // A new file: every choice back to the file's own.
  reset() {
    this.columns = '';
    $('import-day-order').value = '0';
    $('import-decimal').value = '';
    this.section.hidden = true;
  }

  // Before a run: no report, no link.
  clear() {
    document.querySelector('a[download="Inputm.txt"]')?.remove();
    if (this.url) URL.revokeObjectURL(this.url);
    this.url = null;
    $('import-ask').hidden = true;
    $('import-report').replaceChildren();
    $('import-columns').replaceChildren();
  }

  answer(order) {
    $('import-day-order').value = order;
    this.rerun();
  }

  // The file could not be imported: a day-month order to ask for (kind 1)
  // gets its two buttons; the choices stay, so that another can be made.
  failed(kind) {
    if (kind === undefined) return;
    this.section.hidden = false;
    $('import-ask').hidden = kind !== 1;
  }

  show(report, inputm) {
    this.section.hidden = false;
    $('import-ask').hidden = true;
    const summary = $('import-report');
    summary.replaceChildren();
    const lines = [
      ['File', `${report.file}: ${report.kind}, ${report.encoding}, delimiter ${report.delimiter}, ` +
               `decimal ${report.decimal}`],
      ['Header', report.header_line ? `line ${report.header_line}: ${report.header}` : 'none'],
      ['Time', report.time_form + (report.hour_ending ? '; stamped at the end of each hour: moved one hour back' : '')],
    ];
    if (report.day_order) lines.push(['Day and month', report.day_order]);
    if (report.time_zone) lines.push(['Time zone', report.time_zone]);
    if (report.years) lines.push(['Months from', report.years]);
    lines.push(['Temperature', report.temperature_unit +
                (report.temperature_conversion ? `, converted to °C as ${report.temperature_conversion}` : '')]);
    lines.push(['Humidity', (report.humidity_percent ? 'percent, divided by 100' : 'a fraction') +
                (report.humidity_reason ? ` (${report.humidity_reason})` : '')]);
    lines.push(['Interval', `${interval(report.interval_seconds)} (the median step)`]);
    lines.push(['Hours', `${report.hours.toLocaleString(this.locale)}, from ${report.first_hour} to ${report.last_hour}`]);
    lines.push(['Readings', `${report.readings.toLocaleString(this.locale)}, ${report.least_per_hour} to ` +
                `${report.most_per_hour} an hour`]);
    lines.push(['Gaps filled', report.gaps_filled === 0 ? '0' :
                `${report.gaps_filled} (${report.gap_hours_filled} hours, the longest ${report.longest_gap})`]);
    for (const d of report.dropped) lines.push(['Left out', `${d.count} ${d.why}, the first on line ${d.first_line}`]);
    for (const note of report.notes) lines.push(['Note', note]);
    for (const line of lines) row(summary, line);

    const columns = $('import-columns');
    columns.replaceChildren();
    row(columns, ['Column', 'Header', 'Unit', 'Taken as'], true);
    for (const c of report.columns) {
      const tr = row(columns, [String(c.number), c.name, c.unit, c.role]);
      if (TAKEN.has(c.role)) tr.className = 'taken';
    }
    this.pairs(report);

    this.url = URL.createObjectURL(inputm);
    const link = document.createElement('a');
    link.href = this.url;
    link.download = 'Inputm.txt';
    link.textContent = `Download Inputm.txt (${inputm.size.toLocaleString(this.locale)} bytes)`;
    $('actions').prepend(link);
  }

  // Every temperature column with every humidity column; the one taken chosen.
  pairs(report) {
    const select = $('import-pair');
    select.replaceChildren();
    const epw = report.kind === 'EPW weather file';
    select.closest('label').hidden = epw;
    if (epw) return;
    const time = report.columns.find((c) => c.role === 'time');
    const clock = report.columns.find((c) => c.role === 'time of day');
    const timeSpec = clock ? `${time.number}+${clock.number}` : String(time.number);
    const temperatures = report.columns.filter((c) => /temperature/.test(c.role));
    const humidities = report.columns.filter((c) => /humidity/.test(c.role));
    for (const t of temperatures) {
      for (const h of humidities) {
        const option = document.createElement('option');
        option.value = `${timeSpec},${t.number},${h.number}`;
        option.textContent = `${t.name || `column ${t.number}`} and ${h.name || `column ${h.number}`}`;
        option.selected = t.role === 'temperature' && h.role === 'humidity';
        select.append(option);
      }
    }
  }
}
