// The chart as shown, as a picture: PNG (uPlot's own canvas with the title
// and the legend added) or SVG (vector lines and text). The read-out and the
// zoom rectangle are left out, as the window leaves them out.

const LEGEND_WIDTH = 90;
const TITLE_HEIGHT = 22;

function save(blob, name) {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
}

export function savePng(chart) {
  const u = chart.u;
  const source = u.ctx.canvas;
  const ratio = devicePixelRatio;
  const canvas = document.createElement('canvas');
  canvas.width = source.width + LEGEND_WIDTH * ratio;
  canvas.height = source.height + TITLE_HEIGHT * ratio;
  const ctx = canvas.getContext('2d');
  ctx.fillStyle = '#fff';
  ctx.fillRect(0, 0, canvas.width, canvas.height);
  ctx.scale(ratio, ratio);
  ctx.fillStyle = '#000';
  ctx.font = '12px "DejaVu Sans", sans-serif';
  ctx.textAlign = 'center';
  ctx.fillText(chart.design.title, source.width / ratio / 2, 15);
  ctx.drawImage(source, 0, TITLE_HEIGHT, source.width / ratio, source.height / ratio);
  ctx.textAlign = 'left';
  ctx.font = '11px "DejaVu Sans", sans-serif';
  chart.design.classes.forEach((s, c) => {
    const y = TITLE_HEIGHT + source.height / ratio / 2 - 60 + c * 20;
    const x = source.width / ratio + 8;
    ctx.fillStyle = chart.shown[c] ? s.color : chart.design.hiddenColor;
    ctx.fillRect(x, y - 8, 8, 8);
    ctx.fillStyle = chart.shown[c] ? '#000' : chart.design.hiddenColor;
    ctx.fillText(s.title, x + 14, y);
  });
  canvas.toBlob((blob) => save(blob, 'varno.png'), 'image/png');
}

const escape = (text) => String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;');

// The points of class c the picture draws: per pixel column, its lowest
// and highest point, as the module's envelope gives them (plot/envelope.h).
function envelope(chart, c, view, width, toY) {
  const core = chart.core;
  const count = core._varno_chart_envelope(c, Math.max(1, Math.round(width)));
  const at = core._varno_chart_indices() / 4;
  const data = chart.series[c];
  const span = view.x.hi - view.x.lo;
  return Array.from(core.HEAPU32.subarray(at, at + count),
                    (i) => [((i + 1 - view.x.lo) / span) * width, toY(data[i])]);
}

export function saveSvg(chart) {
  const u = chart.u;
  const ratio = devicePixelRatio;
  const box = {
    left: u.bbox.left / ratio,
    top: u.bbox.top / ratio + TITLE_HEIGHT,
    width: u.bbox.width / ratio,
    height: u.bbox.height / ratio,
  };
  const width = u.width + LEGEND_WIDTH;
  const height = u.height + TITLE_HEIGHT;
  const view = chart.current();
  const toX = (x) => box.left + ((x - view.x.lo) / (view.x.hi - view.x.lo)) * box.width;
  const toY = (y) => box.top + (1 - (y - view.y.lo) / (view.y.hi - view.y.lo)) * box.height;
  const out = [];
  out.push(`<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" ` +
           `viewBox="0 0 ${width} ${height}" font-family="DejaVu Sans, sans-serif" font-size="11">`);
  out.push(`<rect width="100%" height="100%" fill="#fff"/>`);
  out.push(`<clipPath id="plot"><rect x="${box.left}" y="${box.top}" width="${box.width}" ` +
           `height="${box.height}"/></clipPath>`);
  out.push(`<text x="${u.width / 2}" y="15" text-anchor="middle" font-size="12">${escape(chart.design.title)}</text>`);
  // Grid and labels at the values the axes show.
  const [xs, ys] = chart.splits;
  for (const x of xs) {
    const px = toX(x).toFixed(2);
    out.push(`<line x1="${px}" y1="${box.top}" x2="${px}" y2="${box.top + box.height}" ` +
             `stroke="#d0d0d0" stroke-dasharray="1 2"/>`);
    out.push(`<text x="${px}" y="${box.top + box.height + 16}" text-anchor="middle">` +
             `${escape(chart.labelFormat.format(x))}</text>`);
  }
  for (const y of ys) {
    const py = toY(y).toFixed(2);
    out.push(`<line x1="${box.left}" y1="${py}" x2="${box.left + box.width}" y2="${py}" ` +
             `stroke="#d0d0d0" stroke-dasharray="1 2"/>`);
    out.push(`<text x="${box.left - 6}" y="${py}" dy="4" text-anchor="end">` +
             `${escape(chart.labelFormat.format(y))}</text>`);
  }
  out.push(`<rect x="${box.left}" y="${box.top}" width="${box.width}" height="${box.height}" ` +
           `fill="none" stroke="#000"/>`);
  out.push(`<text x="${box.left + box.width / 2}" y="${height - 4}" text-anchor="middle">` +
           `${escape(chart.design.xTitle)}</text>`);
  out.push(`<text transform="translate(12 ${box.top + box.height / 2}) rotate(-90)" ` +
           `text-anchor="middle">${escape(chart.design.yTitle)}</text>`);
  chart.design.classes.forEach((s, c) => {
    if (!chart.shown[c]) return;
    const points = envelope(chart, c, view, box.width, toY);
    if (points.length === 0) return;
    const d = points.map(([x, y], i) => `${i ? 'L' : 'M'}${(box.left + x).toFixed(2)} ${y.toFixed(2)}`);
    out.push(`<path clip-path="url(#plot)" fill="none" stroke="${s.color}" stroke-width="1" ` +
             `d="${d.join('')}"/>`);
  });
  chart.design.classes.forEach((s, c) => {
    const y = TITLE_HEIGHT + u.height / 2 - 60 + c * 20;
    const x = u.width + 8;
    const color = chart.shown[c] ? s.color : chart.design.hiddenColor;
    out.push(`<rect x="${x}" y="${y - 8}" width="8" height="8" fill="${color}"/>`);
    out.push(`<text x="${x + 14}" y="${y}" fill="${chart.shown[c] ? '#000' : chart.design.hiddenColor}">` +
             `${escape(s.title)}</text>`);
  });
  out.push('</svg>');
  save(new Blob([out.join('\n')], {type: 'image/svg+xml'}), 'varno.svg');
}
