/*
 * Exposes a TChart to Qt's accessibility layer as a Chart object whose children are the read-out
 * and one check box per active series. ChartFactory, installed once, wraps every TChart in a
 * ChartAccessible. That object creates ChartPart children lazily by index, registers them with
 * QAccessible and unregisters them when it is destroyed. Each part keeps only a guarded chart
 * pointer and its index, and rereads title, read-out text, rectangle and visibility on every
 * query. NotifyReadoutChanged is the call that reports a changed read-out.
 */
#include "window/chart_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QChart>
#include <QLocale>
#include <QPointer>
#include <QVariant>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <vector>

#include "window/chart.h"

namespace varno {

namespace {

// The k-th series listed in the legend (the active ones, in series order).
TLineSeries* LegendSeries(const TChart& chart, int k) {
  // Counts k down over active series only. Example: series 0 inactive, 1 and 2 active, k = 1: i =
  // 1 leaves k at 0, so i = 2 is returned.
  for (int i = 0; i < chart.SeriesCount(); ++i) {
    if (!chart.Series(i)->Active()) continue;
    if (k-- == 0) return chart.Series(i);
  }
  // Reached when k is negative or not less than the number of active series.
  return nullptr;
}

int LegendCount(const TChart& chart) {
  int count = 0;
  for (int i = 0; i < chart.SeriesCount(); ++i) count += chart.Series(i)->Active() ? 1 : 0;
  return count;
}

// Chart pixels to screen pixels.
QRect OnScreen(const TChart& chart, const QRectF& rect) {
  // An empty rectangle, such as an entry not listed, stays empty instead of mapping to a point.
  if (rect.isEmpty()) return QRect();
  // The rectangle is in the QChart item's coordinates; it goes through the scene to the view, then
  // the viewport maps its top-left to screen coordinates and the size is kept.
  const QPolygonF scene = chart.chart()->mapToScene(rect);
  const QRect view = chart.mapFromScene(scene).boundingRect();
  return QRect(chart.viewport()->mapToGlobal(view.topLeft()), view.size());
}

// The first number in `text` as `locale` writes it ("0.417", or the lower
// end of "0.4 – 0.6"); nothing when it starts with none.
std::optional<double> LeadingNumber(const QString& text, const QLocale& locale) {
  // Takes the longest prefix of digits, the locale's decimal point, signs and exponent letters;
  // any other character, such as the space before a dash, ends it.
  qsizetype end = 0;
  while (end < text.size()) {
    const QChar c = text[end];
    if (!c.isDigit() && c != locale.decimalPoint().front() && c != u'-' &&
        c != locale.negativeSign().front() && c != u'e' && c != u'E' && c != u'+' &&
        c != locale.exponential().front()) {
      break;
    }
    ++end;
  }
  // An empty or unparsable prefix yields nothing rather than zero.
  bool ok = false;
  const double value = locale.toDouble(QStringView(text).left(end), &ok);
  return ok ? std::optional<double>(value) : std::nullopt;
}

// A part of the chart with no widget of its own: the read-out (index 0) or
// a legend entry (1 and on). Both give their value as text (the Text
// interface, which screen readers read and review); a legend entry gives
// its class's m at the cursor as a number too (the Value interface).
class ChartPart : public QAccessibleInterface,
                  public QAccessibleActionInterface,
                  public QAccessibleTextInterface,
                  public QAccessibleValueInterface {
 public:
  ChartPart(TChart* chart, int index) : chart_(chart), index_(index) {}

  // Turns invalid once the chart is destroyed, since the QPointer then reads null.
  bool isValid() const override { return chart_ != nullptr; }
  // No QObject backs a part, so window() and parent() supply what Qt would otherwise derive from
  // one.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return chart_ != nullptr ? chart_->window()->windowHandle() : nullptr;
  }
  QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation) const override {
    return {};
  }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(chart_.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  void setText(QAccessible::Text, const QString&) override {}

  QString text(QAccessible::Text t) const override {
    if (chart_ == nullptr) return QString();
    const TLineSeries* series = Series();
    switch (t) {
      case QAccessible::Name:
        return series != nullptr ? series->Title() : QStringLiteral("Read-out");
      case QAccessible::Value:
        // The header's lines (the hours, their time stamps) read as one.
        return series != nullptr ? chart_->ReadoutValue(series)
                                 : chart_->ReadoutHeader().replace(u'\n', QStringLiteral(", "));
      case QAccessible::Description:
        return series != nullptr ? QStringLiteral("Mould index m at the cursor")
                                 : QStringLiteral("The hour at the cursor");
      default:
        return QString();
    }
  }

  QRect rect() const override {
    if (chart_ == nullptr) return QRect();
    const TLineSeries* series = Series();
    return OnScreen(
        *chart_, series != nullptr ? chart_->LegendEntryRect(series) : chart_->ReadoutLabelRect());
  }
  // A legend entry's one action hides or shows its class, as a click does.
  void* interface_cast(QAccessible::InterfaceType type) override {
    // Only legend entries (index > 0) offer the action and value interfaces; the read-out is text
    // alone.
    if (type == QAccessible::ActionInterface && index_ > 0) {
      return static_cast<QAccessibleActionInterface*>(this);
    }
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::ValueInterface && index_ > 0) {
      return static_cast<QAccessibleValueInterface*>(this);
    }
    return nullptr;
  }

  // The Text interface: the value's text, read only, without a caret.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override {
    const QString value = text(QAccessible::Value);
    // Offsets are clamped, and a negative end means the end of the text. Example: value "0.417":
    // text(2, -1) gives "417"; text(3, 1) clamps end to 3 and gives "".
    start = std::clamp(start, 0, static_cast<int>(value.size()));
    end = end < 0 ? static_cast<int>(value.size())
                  : std::clamp(end, start, static_cast<int>(value.size()));
    return value.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(text(QAccessible::Value).size()); }
  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  // No attribute runs: an empty run at the offset asked about.
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return QString();
  }

  // The Value interface: m at the cursor (the lower end of a range the
  // cursor's pixel spans), nothing while the read-out says nothing.
  QVariant currentValue() const override {
    // Parses the entry's read-out text in the default QLocale; an empty or non-numeric read-out
    // gives an invalid QVariant.
    const std::optional<double> m = LeadingNumber(text(QAccessible::Value), QLocale());
    return m ? QVariant(*m) : QVariant();
  }
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override {
    // The range runs from 0 to the value axis' current maximum.
    return chart_ != nullptr ? QVariant(chart_->LeftAxis().Maximum()) : QVariant();
  }
  QVariant minimumValue() const override { return QVariant(0.0); }
  QVariant minimumStepSize() const override { return QVariant(0.0); }
  QStringList actionNames() const override {
    return index_ > 0 ? QStringList{toggleAction()} : QStringList{};
  }
  void doAction(const QString& name) override {
    // Does nothing on the read-out, after the chart is gone, or for any other action name.
    TLineSeries* series = chart_ != nullptr && index_ > 0 ? Series() : nullptr;
    // Flips visibility as a legend click does (ConnectLegend).
    if (series != nullptr && name == toggleAction()) series->SetVisible(!series->Visible());
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  QAccessible::Role role() const override {
    return index_ == 0 ? QAccessible::StaticText : QAccessible::CheckBox;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (chart_ == nullptr) return s;
    if (const TLineSeries* series = Series()) {
      s.checkable = true;
      s.checked = series->Visible();
    } else {
      // The read-out reports invisible while the chart hides it, which keeps childAt from
      // returning it.
      s.invisible = !chart_->ReadoutVisible();
      s.readOnly = true;
    }
    return s;
  }

 private:
  // index_ - 1 is the legend position; null for the read-out and for an index past the active
  // series.
  TLineSeries* Series() const { return index_ == 0 ? nullptr : LegendSeries(*chart_, index_ - 1); }

  // Reads null after the chart is deleted; the methods check it before using the chart.
  QPointer<TChart> chart_;
  int index_;
};

// The chart's own accessible object: child 0 is the read-out, children 1 and on the active series.
class ChartAccessible : public QAccessibleWidget {
 public:
  explicit ChartAccessible(TChart* chart) : QAccessibleWidget(chart, QAccessible::Chart) {}
  // QAccessible owns the parts by id; unregistering them here keeps none alive past its parent.
  ~ChartAccessible() override {
    for (const QAccessible::Id id : parts_) QAccessible::deleteAccessibleInterface(id);
  }

  // The read-out plus one per active series, counted afresh on each call.
  int childCount() const override { return 1 + LegendCount(Chart()); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    // Creates parts in order up to the index asked for, so parts_[k] has index k; a part once made
    // is reused.
    while (static_cast<int>(parts_.size()) <= index) {
      auto* part = new ChartPart(&Chart(), static_cast<int>(parts_.size()));
      parts_.push_back(QAccessible::registerAccessibleInterface(part));
    }
    return QAccessible::accessibleInterface(parts_[static_cast<std::size_t>(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // Only parts already created can match; anything else gives -1.
    for (std::size_t k = 0; k < parts_.size(); ++k) {
      if (QAccessible::accessibleInterface(parts_[k]) == child) return static_cast<int>(k);
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // Screen coordinates; child(k) creates any part not made yet, and the first visible part
    // containing the point wins.
    for (int k = 0; k < childCount(); ++k) {
      QAccessibleInterface* part = child(k);
      if (part->rect().contains(x, y) && !part->state().invisible) return part;
    }
    return nullptr;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return Chart().Title();
    return QAccessibleWidget::text(t);
  }

 private:
  TChart& Chart() const { return *static_cast<TChart*>(widget()); }

  // Mutable because the const child() fills it lazily.
  mutable std::vector<QAccessible::Id> parts_;
};

QAccessibleInterface* ChartFactory(const QString&, QObject* object) {
  // Returning null for a non-chart lets Qt try its other factories.
  if (auto* chart = dynamic_cast<TChart*>(object)) return new ChartAccessible(chart);
  return nullptr;
}

}  // namespace

void InstallChartAccessibility() {
  // The function-local static evaluates the comma expression once per process, so repeated calls
  // install the factory once.
  static const bool installed = (QAccessible::installFactory(ChartFactory), true);
  (void)installed;
}

void NotifyReadoutChanged(TChart* chart) {
  // No event is built while no assistive technology listens.
  if (!QAccessible::isActive()) return;
  // Sent for the chart itself, with the read-out header as the new value.
  QAccessibleValueChangeEvent event(chart, chart->ReadoutHeader());
  QAccessible::updateAccessibility(&event);
}

}  // namespace varno
