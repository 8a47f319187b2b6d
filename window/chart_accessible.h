// The chart as assistive technology sees it, through Qt's accessibility
// interfaces: the chart, named by its title, holds the read-out, whose
// value is the hour it names and its time stamp, and one check box per
// legend entry, named by the class, checked while the class is shown, whose
// value is what the read-out says for that class and whose toggle action
// hides or shows it. A screen reader so reads a class's value at the cursor.
// Each value is there as text (the Text interface), and a class's m as a
// number too (the Value interface).
#ifndef VARNO_WINDOW_CHART_ACCESSIBLE_H_
#define VARNO_WINDOW_CHART_ACCESSIBLE_H_

namespace varno {

class TChart;

// Makes Qt describe every TChart so; once per process, before the first
// chart is asked about (TChart's constructor calls it).
void InstallChartAccessibility();

// Tells assistive technology, when any listens, that the read-out of
// `chart` changed.
void NotifyReadoutChanged(TChart* chart);

}  // namespace varno

#endif  // VARNO_WINDOW_CHART_ACCESSIBLE_H_
