/*
 * Turns numbers into label text: axis values are rounded to thousandths and built digit by digit
 * with the locale's sign, group separator and decimal point; read-out values take their number of
 * decimals from ReadoutDecimals.
 */
#include "window/axis_labels.h"

#include <cmath>

#include "plot/readout.h"

namespace varno {

QString FormatAxisValue(double value, const QLocale& locale) {
  if (!std::isfinite(value)) return locale.toString(value);
  // Multiplied by 1000, a value this large could overflow long long, so it prints as whole units;
  // grouping is forced on even where the locale omits it.
  if (std::fabs(value) >= 1e15) {
    // Beyond what the thousandths below can hold: whole units, grouped.
    QLocale grouped = locale;
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(value, 'f', 0);
  }
  const long long thousandths = std::llround(value * 1000.0);
  const unsigned long long magnitude = thousandths < 0
                                           ? 0ULL - static_cast<unsigned long long>(thousandths)
                                           : static_cast<unsigned long long>(thousandths);
  const QString digits = QString::number(magnitude / 1000);
  QString text;
  if (thousandths < 0) text += locale.negativeSign();
  const QString group = locale.groupSeparator();
  // For 1234.5: 1234500 thousandths, digits "1234", a separator before "2" (three digits from the
  // end), fraction 500 trimmed to "5": "1,234.5".
  for (qsizetype k = 0; k < digits.size(); ++k) {
    if (k > 0 && (digits.size() - k) % 3 == 0) text += group;
    text += digits[k];
  }
  unsigned fraction = static_cast<unsigned>(magnitude % 1000);
  if (fraction != 0) {
    QString decimals = QString::number(fraction).rightJustified(3, u'0');
    while (decimals.endsWith(u'0')) decimals.chop(1);
    text += locale.decimalPoint() + decimals;
  }
  return text;
}

QString FormatReadoutValue(double value, const QLocale& locale) {
  const int decimals = ReadoutDecimals(value);
  return decimals < 0 ? locale.toString(value, 'e', 2) : locale.toString(value, 'f', decimals);
}

}  // namespace varno
