// The import's entry points in the WebAssembly module: whether a file is an
// Inputm.txt already, and for any other the import (io/import/), its
// report as JSON for the page's table and the Inputm.txt it gives, which
// the worker then computes on as on any climate file.
#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

#include <emscripten/emscripten.h>

#include "io/decimal_separator.h"
#include "io/import/climate_import.h"
#include "io/import/inputm_line.h"

namespace {

std::string failure;
int failure_kind = 0;
std::string report_json;
std::string inputm;

void AppendJsonString(std::string& out, std::string_view text) {
  out.push_back('"');
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          static constexpr char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out.push_back(kHex[(c >> 4) & 0xF]);
          out.push_back(kHex[c & 0xF]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

// The report as one JSON object, its fields named as the structure's.
std::string ReportJson(const varno::ImportReport& r) {
  std::string out = "{";
  auto key = [&out](const char* name) {
    if (out.size() > 1) out.push_back(',');
    AppendJsonString(out, name);
    out.push_back(':');
  };
  auto text = [&](const char* name, std::string_view value) {
    key(name);
    AppendJsonString(out, value);
  };
  auto number = [&](const char* name, long long value) {
    key(name);
    out += std::to_string(value);
  };
  auto flag = [&](const char* name, bool value) {
    key(name);
    out += value ? "true" : "false";
  };
  text("file", r.file);
  text("kind", r.kind);
  text("encoding", r.encoding);
  text("delimiter", r.delimiter);
  text("decimal", r.decimal);
  number("preamble_lines", r.preamble_lines);
  number("header_line", r.header_line);
  text("header", r.header);
  number("footnote_lines", r.footnote_lines);
  key("columns");
  out.push_back('[');
  for (std::size_t i = 0; i < r.columns.size(); ++i) {
    const varno::ReportColumn& c = r.columns[i];
    out += i ? ",{" : "{";
    out += "\"number\":" + std::to_string(c.number) + ",\"name\":";
    AppendJsonString(out, c.name);
    out += ",\"unit\":";
    AppendJsonString(out, c.unit);
    out += ",\"role\":";
    AppendJsonString(out, varno::RoleName(c.role));
    out.push_back('}');
  }
  out.push_back(']');
  text("time_form", r.time_form);
  text("day_order", r.day_order);
  text("time_zone", r.time_zone);
  number("offset_changes", r.offset_changes);
  flag("hour_ending", r.hour_ending);
  flag("sorted", r.sorted);
  number("repeated_stamps", r.repeated_stamps);
  flag("without_year", r.without_year);
  text("years", r.years);
  text("temperature_unit", r.temperature_unit);
  text("temperature_conversion", r.temperature_conversion);
  flag("humidity_percent", r.humidity_percent);
  text("humidity_reason", r.humidity_reason);
  number("interval_seconds", r.interval_seconds);
  text("first_hour", r.first_hour);
  text("last_hour", r.last_hour);
  number("hours", r.hours);
  number("least_per_hour", r.least_per_hour);
  number("most_per_hour", r.most_per_hour);
  number("readings", r.readings);
  number("gaps_filled", r.gaps_filled);
  number("temperature_gaps", r.temperature_gaps);
  number("humidity_gaps", r.humidity_gaps);
  number("gap_hours_filled", r.gap_hours_filled);
  number("longest_gap", r.longest_gap);
  number("unreadable_cells", r.unreadable_cells);
  key("dropped");
  out.push_back('[');
  for (std::size_t i = 0; i < r.dropped.size(); ++i) {
    out += i ? ",{\"why\":" : "{\"why\":";
    AppendJsonString(out, r.dropped[i].why);
    out += ",\"count\":" + std::to_string(r.dropped[i].count) +
           ",\"first_line\":" + std::to_string(r.dropped[i].first_line) + "}";
  }
  out.push_back(']');
  key("notes");
  out.push_back('[');
  for (std::size_t i = 0; i < r.notes.size(); ++i) {
    if (i) out.push_back(',');
    AppendJsonString(out, r.notes[i]);
  }
  out.push_back(']');
  text("text", varno::ReportText(r));
  out.push_back('}');
  return out;
}

}  // namespace

extern "C" {

// 1 when the bytes' first line reads as a line of Inputm.txt with the
// separator (its UTF-8 bytes), else 0.
EMSCRIPTEN_KEEPALIVE int varno_is_inputm(const char* data, std::size_t size,
                                         const char* separator) {
  varno::DecimalSeparator chosen;
  const std::string text = separator;
  if (text.empty() || text.size() >= sizeof chosen.bytes) return 0;
  for (std::size_t i = 0; i < text.size(); ++i) chosen.bytes[i] = text[i];
  chosen.size = static_cast<int>(text.size());
  return varno::FirstLineReadsAsInputm({data, size}, chosen) ? 1 : 0;
}

// Imports the bytes of the file `name`. `columns` as varno-import's
// --columns (empty: found), `day_order` 0 decided, 1 day first, 2 month
// first; `decimal` the source's ('.' or ',', 0 found per column); the
// Inputm.txt is written with `write_decimal`. 0 on success, with the report
// (varno_import_report) and the record (varno_import_text); 1 on a failure
// (varno_import_failure, varno_import_failure_kind).
EMSCRIPTEN_KEEPALIVE int varno_import(const char* data, std::size_t size, const char* name,
                                      const char* columns, int day_order, int decimal,
                                      int write_decimal) {
  failure.clear();
  failure_kind = 0;
  report_json.clear();
  inputm.clear();
  try {
    varno::ImportOptions options;
    options.columns = columns;
    options.day_order = day_order == 1   ? varno::DayOrder::kDayFirst
                        : day_order == 2 ? varno::DayOrder::kMonthFirst
                                         : varno::DayOrder::kDecide;
    options.decimal = static_cast<char>(decimal);
    const varno::ImportResult result = varno::ImportClimate(name, {data, size}, options);
    report_json = ReportJson(result.report);
    inputm = varno::InputmText(result, write_decimal == ',' ? ',' : '.');
    return 0;
  } catch (const varno::ImportError& e) {
    failure = e.Message();
    failure_kind = static_cast<int>(e.GetKind());
  } catch (const std::bad_alloc&) {
    failure = "Out of memory";
  } catch (const std::exception& e) {
    failure = e.what();
  }
  return 1;
}

EMSCRIPTEN_KEEPALIVE const char* varno_import_report() { return report_json.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* varno_import_text() { return inputm.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t varno_import_text_size() { return inputm.size(); }
EMSCRIPTEN_KEEPALIVE const char* varno_import_failure() { return failure.c_str(); }
// 0 unreadable, 1 the day-month order is needed, 2 a long gap, 3 a bad option.
EMSCRIPTEN_KEEPALIVE int varno_import_failure_kind() { return failure_kind; }
// Drops the record once the worker has computed on it and copied it out.
EMSCRIPTEN_KEEPALIVE void varno_import_release() { std::string().swap(inputm); }

}  // extern "C"
