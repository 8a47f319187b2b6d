// The chart as shown, as a picture: SVG (vector lines and text) or PNG (the
// same picture drawn at the picture's pixels), as shown, twice as large or
// laid out on an A4 page in landscape (plot/image_geometry.h through the
// module). The read-out and the zoom rectangle are left out, as the window
// leaves them out.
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

const escape = (text) => String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;');

// The points of class c the picture draws: per pixel column, its lowest
// and highest point, as the module's envelope gives them (plot/envelope.h).
function envelope(chart, c, view, width, toY) {
  const core = chart.core;
  const count = core._varno_chart_envelope(c, Math.max(1, Math.round(width)));
  const at = core._varno_chart_indices() / 4;
  const span = view.x.hi - view.x.lo;
  return Array.from(core.HEAPU32.subarray(at, at + count),
                    (i) => [((i + 1 - view.x.lo) / span) * width, toY(chart.value(c, i))]);
}

// The picture as SVG text, laid out at width x height pixels: the plot keeps
// the margins it has on screen and takes the rest.
function svgOf(chart, width, height, scale) {
  const u = chart.u;
  const ratio = devicePixelRatio;
  const left = u.bbox.left / ratio;
  const top = u.bbox.top / ratio;
  const right = u.width - left - u.bbox.width / ratio;
  const bottom = u.height - top - u.bbox.height / ratio;
  const box = {
    left,
    top: top + TITLE_HEIGHT,
    width: width - LEGEND_WIDTH - left - right,
    height: height - TITLE_HEIGHT - top - bottom,
  };
  const plotWidth = width - LEGEND_WIDTH;
  const view = chart.current();
  // The axes' labels as the chart would choose them at this size.
  const shown = chart.splits.map((s) => s.slice());
  const xs = chart.labelValues(0, view.x.lo, view.x.hi, box.width, 0);
  const ys = chart.labelValues(1, view.y.lo, view.y.hi, box.height, chart.design.yIncrement);
  chart.splits = shown;
  const toX = (x) => box.left + ((x - view.x.lo) / (view.x.hi - view.x.lo)) * box.width;
  const toY = (y) => box.top + (1 - (y - view.y.lo) / (view.y.hi - view.y.lo)) * box.height;
  const out = [];
  out.push(`<svg xmlns="http://www.w3.org/2000/svg" width="${width * scale}" ` +
           `height="${height * scale}" viewBox="0 0 ${width} ${height}" ` +
           'font-family="DejaVu Sans, sans-serif" font-size="11">');
  out.push(`<rect width="100%" height="100%" fill="#fff"/>`);
  out.push(`<clipPath id="plot"><rect x="${box.left}" y="${box.top}" width="${box.width}" ` +
           `height="${box.height}"/></clipPath>`);
  out.push(`<text x="${plotWidth / 2}" y="15" text-anchor="middle" font-size="12">${escape(chart.design.title)}</text>`);
  // Grid, tick marks and labels at the values the axes show.
  const bottomEdge = box.top + box.height;
  for (const x of xs) {
    const px = toX(x).toFixed(2);
    out.push(`<line x1="${px}" y1="${box.top}" x2="${px}" y2="${bottomEdge}" ` +
             `stroke="#d0d0d0" stroke-dasharray="1 2"/>`);
    out.push(`<line class="tick" x1="${px}" y1="${bottomEdge}" x2="${px}" y2="${bottomEdge + 4}" ` +
             'stroke="#000" shape-rendering="crispEdges"/>');
    out.push(`<text x="${px}" y="${bottomEdge + 16}" text-anchor="middle">` +
             `${escape(chart.labelFormat.format(x))}</text>`);
  }
  for (const y of ys) {
    const py = toY(y).toFixed(2);
    out.push(`<line x1="${box.left}" y1="${py}" x2="${box.left + box.width}" y2="${py}" ` +
             `stroke="#d0d0d0" stroke-dasharray="1 2"/>`);
    out.push(`<line class="tick" x1="${box.left - 4}" y1="${py}" x2="${box.left}" y2="${py}" ` +
             'stroke="#000" shape-rendering="crispEdges"/>');
    out.push(`<text x="${box.left - 6}" y="${py}" dy="4" text-anchor="end">` +
             `${escape(chart.labelFormat.format(y))}</text>`);
  }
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
  // The frame over the lines, as on screen.
  out.push(`<rect class="frame" x="${box.left}" y="${box.top}" width="${box.width}" ` +
           `height="${box.height}" fill="none" stroke="#000" shape-rendering="crispEdges"/>`);
  chart.design.classes.forEach((s, c) => {
    const y = TITLE_HEIGHT + height / 2 - 60 + c * 20;
    const x = plotWidth + 8;
    const color = chart.shown[c] ? s.color : chart.design.hiddenColor;
    out.push(`<rect x="${x}" y="${y - 8}" width="8" height="8" fill="${color}"/>`);
    const text = chart.shown[c] ? '#000' : chart.design.hiddenTextColor;
    out.push(`<text x="${x + 14}" y="${y}" fill="${text}">` +
             `${escape(s.title)}</text>`);
  });
  out.push('</svg>');
  return out.join('\n');
}

// Saves the picture: format 'png' or 'svg', size 0 as shown, 1 twice as
// large, 2 an A4 page in landscape.
export async function savePicture(chart, format, size) {
  const u = chart.u;
  if (!u) return;
  const core = chart.core;
  const at = core._varno_image_geometry(size, format === 'png' ? 0 : 1, u.width + LEGEND_WIDTH,
                                        u.height + TITLE_HEIGHT, devicePixelRatio) / 8;
  const [width, height, scale] = core.HEAPF64.slice(at, at + 3);
  if (format === 'svg') {
    save(new Blob([svgOf(chart, width, height, scale)], {type: 'image/svg+xml'}), 'varno.svg');
    return;
  }
  // The PNG is the same picture, drawn at its own pixels.
  const picture = new Image();
  picture.src = URL.createObjectURL(new Blob([svgOf(chart, width, height, scale)],
                                             {type: 'image/svg+xml'}));
  await picture.decode();
  const canvas = document.createElement('canvas');
  canvas.width = Math.round(width * scale);
  canvas.height = Math.round(height * scale);
  canvas.getContext('2d').drawImage(picture, 0, 0, canvas.width, canvas.height);
  URL.revokeObjectURL(picture.src);
  canvas.toBlob((blob) => save(blob, 'varno.png'), 'image/png');
}
