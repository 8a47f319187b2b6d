#!/usr/bin/env python3
"""Writes the import's fixture files and, beside each, the hourly record it
must import to (NAME.expected), computed here on its own from the readings:
the mean of each clock hour's readings summed in file order in double, °F
converted as (F - 32) * 5 / 9, percent divided by 100, gaps of up to six
hours filled as a + (b - a) * k / (n + 1). The numbers are Python's shortest
round-trip decimals (repr), which are std::to_chars' for these values.

    python3 tests/data/import/make_fixtures.py   # in the repository's root
"""
import datetime
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def number(x):
    text = repr(float(x))
    return text[:-2] if text.endswith(".0") else text


def write(name, text, encoding="utf-8"):
    with open(os.path.join(HERE, name), "w", encoding=encoding, newline="") as f:
        f.write(text)


def expected(name, hours, with_year=True):
    """hours: (datetime of the hour's start, temperature, humidity)."""
    lines = []
    for start, t, h in hours:
        stamp = start.strftime("%Y-%m-%d %H:%M" if with_year else "%m-%d %H:%M")
        lines.append(f"{stamp}\t{number(t)}\t{number(h)}\t\r\n")
    write(name + ".expected", "".join(lines))


def means(readings):
    """readings: (datetime, t or None, h or None) -> hourly means, in order."""
    hours = {}
    for when, t, h in readings:
        start = when.replace(minute=0, second=0, microsecond=0)
        ts, hs = hours.setdefault(start, ([], []))
        if t is not None:
            ts.append(t)
        if h is not None:
            hs.append(h)
    out = []
    for start in sorted(hours):
        ts, hs = hours[start]
        total_t = 0.0
        for t in ts:
            total_t += t
        total_h = 0.0
        for h in hs:
            total_h += h
        out.append((start, total_t / len(ts), total_h / len(hs)))
    return out


def one_minute_iso():
    # 1. Three hours of 1-minute readings, ISO stamps with a T, humidity in
    # percent without a unit (values above 1.5).
    start = datetime.datetime(2024, 1, 15, 10, 0)
    rows = ["Time,Temperature,Humidity\n"]
    readings = []
    for i in range(180):
        when = start + datetime.timedelta(minutes=i)
        t_text = f"{20 + (i % 7) * 0.1 + i // 60:.1f}"
        h_text = f"{55 + (i % 5) * 0.3:.1f}"
        rows.append(f"{when:%Y-%m-%dT%H:%M:%S},{t_text},{h_text}\n")
        readings.append((when, float(t_text), float(h_text) / 100))
    write("1_minute_iso.csv", "".join(rows))
    expected("1_minute_iso.csv", means(readings))


def five_minute_dmy():
    # 2. 5-minute readings over midnight, dd/mm/yyyy HH:MM, °C and % in the
    # header; no day above 12: the steps between rows tell the order.
    start = datetime.datetime(2024, 2, 1, 22, 0)
    rows = ["Date/Time,Temperature (°C),RH (%)\r\n"]
    readings = []
    for i in range(36):
        when = start + datetime.timedelta(minutes=5 * i)
        t_text = f"{18.5 - i * 0.05:.2f}"
        h_text = f"{61 + (i % 4):d}"
        rows.append(f"{when:%d/%m/%Y %H:%M},{t_text},{h_text}\r\n")
        readings.append((when, float(t_text), float(h_text) / 100))
    write("5_minute_dmy.csv", "".join(rows))
    expected("5_minute_dmy.csv", means(readings))


def fahrenheit_two_sensors():
    # 3. Quoted fields, °F and %, two sensors: the first pair is taken.
    start = datetime.datetime(2024, 7, 4, 12, 0)
    rows = ['"Timestamp","Sensor A Temp (°F)","Sensor A RH (%)","Sensor B Temp (°F)","Sensor B RH (%)"\n']
    readings = []
    for i in range(12):
        when = start + datetime.timedelta(minutes=15 * i)
        t_text = f"{71.6 + i * 0.9:.1f}"
        h_text = f"{48.5 + (i % 3) * 1.5:.1f}"
        rows.append(f'"{when:%Y-%m-%d %H:%M:%S}","{t_text}","{h_text}","80.2","30.0"\n')
        readings.append((when, (float(t_text) - 32) * 5 / 9, float(h_text) / 100))
    write("fahrenheit_two_sensors.csv", "".join(rows))
    expected("fahrenheit_two_sensors.csv", means(readings))


def german_semicolon():
    # 4. Latin-1, semicolons, decimal commas, a German header, the date and
    # the time in two columns, an absolute humidity that is not taken.
    start = datetime.datetime(2024, 3, 15, 6, 0)
    rows = ["Datum;Uhrzeit;Temperatur [°C];rel. Feuchte [%];abs. Feuchte [g/m³]\r\n"]
    readings = []
    for i in range(18):
        when = start + datetime.timedelta(minutes=10 * i)
        t_text = f"{12.25 + i * 0.5:.2f}"
        h_text = f"{70.5 + (i % 6):.1f}"
        rows.append(f"{when:%d.%m.%Y};{when:%H:%M};{t_text.replace('.', ',')};"
                    f"{h_text.replace('.', ',')};8,1\r\n")
        readings.append((when, float(t_text), float(h_text) / 100))
    write("german_semicolon.csv", "".join(rows), encoding="latin-1")
    expected("german_semicolon.csv", means(readings))


def logger_title_ampm():
    # 5. A title line, a row number column, the zone in the header, month
    # first with two-digit years and AM/PM over noon, a footnote line.
    start = datetime.datetime(2024, 3, 14, 10, 0)
    rows = ['"Plot Title: cellar logger 7"\n',
            '"#","Date Time, GMT+01:00","Temp, °C","RH, %"\n']
    readings = []
    for i in range(18):
        when = start + datetime.timedelta(minutes=10 * i)
        t_text = f"{9.8 + (i % 5) * 0.2:.1f}"
        h_text = f"{82 + i * 0.5:.1f}"
        hour12 = when.hour % 12 or 12
        half = "AM" if when.hour < 12 else "PM"
        rows.append(f'{i + 1},{when:%m/%d/%y} {hour12:02d}:{when:%M:%S} {half},{t_text},{h_text}\n')
        readings.append((when, float(t_text), float(h_text) / 100))
    rows.append('"Logged by the cellar logger, end of file",\n')
    write("logger_title_ampm.csv", "".join(rows))
    expected("logger_title_ampm.csv", means(readings))


def typical_year_epw():
    # 6. An EPW typical year, cut to four days: months from different years,
    # one missing temperature (99.9) and two missing humidities (999).
    header = ["LOCATION,Testville,-,FIN,Made for the tests,000000,60.20,24.90,2.0,10.0",
              "DESIGN CONDITIONS,0", "TYPICAL/EXTREME PERIODS,0", "GROUND TEMPERATURES,0",
              "HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0", "COMMENTS 1,written for the tests",
              "COMMENTS 2,four days of a typical year", "DATA PERIODS,1,1,Data,Sunday, 1/ 1,12/31"]
    days = [(2005, 1, 1), (2005, 1, 2), (1998, 2, 1), (2011, 12, 31)]
    rows = []
    temps = []
    hums = []
    present_t = []
    present_h = []
    starts = []
    n = 0
    for year, month, day in days:
        for hour in range(1, 25):
            t = round(-5 + ((n * 7) % 23) * 0.4, 1)
            h = 60 + (n * 5) % 37
            t_text = f"{t:.1f}"
            h_text = f"{h:d}"
            if n == 30:
                t_text = "99.9"
            if n in (50, 51):
                h_text = "999"
            rows.append(f"{year},{month},{day},{hour},60,A7A7A7A7*0?9?9?9,{t_text},-8.0,{h_text},"
                        "101300,0,0,0,0,0,0,0,0,0,0,180,2.5,5,5,20.0,77777,9,999999999,0,0.0,0,88,0.0,0.0,0.0\n")
            starts.append(datetime.datetime(2001, month, day, hour - 1))
            present_t.append(t_text != "99.9")
            present_h.append(h_text != "999")
            temps.append(float(t_text) if t_text != "99.9" else 0.0)
            hums.append(float(h_text) / 100 if h_text != "999" else 0.0)
            n += 1
    for values, present in ((temps, present_t), (hums, present_h)):
        i = 0
        while i < len(values):
            if present[i]:
                i += 1
                continue
            j = i
            while not present[j]:
                j += 1
            a, b, gap = values[i - 1], values[j], j - i
            for k in range(1, gap + 1):
                values[i + k - 1] = a + (b - a) * k / (gap + 1)
            i = j
    write("typical_year.epw", "\n".join(header) + "\n" + "".join(rows))
    expected("typical_year.epw", list(zip(starts, temps, hums)), with_year=False)


def simulation_hour_ending():
    # 7. A simulation's table: " 01/01  01:00:00" stamps without a year, the
    # hour ending (01:00 ... 24:00), two days.
    rows = ["Date/Time,ZONE 1:Zone Mean Air Temperature [C](Hourly),"
            "ZONE 1:Zone Air Relative Humidity [%](Hourly)\n"]
    hours = []
    for i in range(48):
        day = 1 + i // 24
        hour = i % 24 + 1
        t_text = f"{19.0 + (i % 9) * 0.25:.2f}"
        h_text = f"{40.0 + (i % 11) * 0.5:.1f}"
        rows.append(f" 01/{day:02d}  {hour:02d}:00:00,{t_text},{h_text}\n")
        hours.append((datetime.datetime(2001, 1, day) + datetime.timedelta(hours=hour - 1),
                      float(t_text), float(h_text) / 100))
    write("simulation_hour_ending.csv", "".join(rows))
    expected("simulation_hour_ending.csv", hours, with_year=False)


def gaps():
    # 8. Hourly readings with a 2-hour gap (filled) and with a 10-hour gap
    # (refused).
    for name, gap in (("gap_2_hours.csv", 2), ("gap_10_hours.csv", 10)):
        start = datetime.datetime(2023, 11, 5, 0, 0)
        rows = ["time;temp;rh\n"]
        hours = []
        for i in range(12 + gap):
            when = start + datetime.timedelta(hours=i)
            t = 5.0 + i * 0.5
            h = 0.8 + (i % 3) * 0.05
            h = round(h, 2)
            if 4 <= i < 4 + gap:
                hours.append((when, None, None))
                continue
            rows.append(f"{when:%Y-%m-%d %H:%M};{t};{h}\n")
            hours.append((when, t, h))
        write(name, "".join(rows))
        if gap > 6:
            continue
        before_t, before_h = hours[3][1], hours[3][2]
        after_t, after_h = hours[4 + gap][1], hours[4 + gap][2]
        for k in range(1, gap + 1):
            when = hours[3 + k][0]
            hours[3 + k] = (when, before_t + (after_t - before_t) * k / (gap + 1),
                            before_h + (after_h - before_h) * k / (gap + 1))
        expected(name, hours)


for make in (one_minute_iso, five_minute_dmy, fahrenheit_two_sensors, german_semicolon,
             logger_title_ampm, typical_year_epw, simulation_hour_ending, gaps):
    make()
