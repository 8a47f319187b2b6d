// The import in the worker: a file whose first line does not read as a line
// of Inputm.txt goes through the module's import (io/import/), and the
// Inputm.txt it gives is what the worker computes on.
//
// prepare(m, at, size, message) -> {at, size} of the bytes to compute on
//   (the file's own, or the imported record's in the module's memory),
//   after posting {type: 'import', report, inputm: Blob}; or
//   {failure: {type: 'failure', message, importKind}} when the import failed.
// message: the worker's 'compute' message: name, separator, and importOptions
//   ({columns, dayOrder: 0 | 1 | 2, decimal: '' | '.' | ','}).

function cString(m, text) {
  const size = text.length * 4 + 1;
  const at = m._malloc(size);
  m.stringToUTF8(text, at, size);
  return at;
}

export function prepare(m, at, size, {name, separator, importOptions}) {
  const sep = cString(m, separator);
  const isInputm = m._varno_is_inputm(at, size, sep);
  m._free(sep);
  if (isInputm) return {at, size};
  const options = importOptions || {};
  const fileName = cString(m, name || 'the file');
  const columns = cString(m, options.columns || '');
  const decimal = options.decimal ? options.decimal.charCodeAt(0) : 0;
  const status = m._varno_import(at, size, fileName, columns, options.dayOrder || 0, decimal,
                                 separator.charCodeAt(0));
  m._free(fileName);
  m._free(columns);
  if (status !== 0) {
    return {failure: {type: 'failure', message: m.UTF8ToString(m._varno_import_failure()),
                      importKind: m._varno_import_failure_kind()}};
  }
  const report = JSON.parse(m.UTF8ToString(m._varno_import_report()));
  const textAt = m._varno_import_text();
  const textSize = m._varno_import_text_size();
  const inputm = new Blob([m.HEAPU8.slice(textAt, textAt + textSize)], {type: 'text/plain'});
  postMessage({type: 'import', report, inputm});
  return {at: textAt, size: textSize};
}
