// Helpers shared by the window tests: the message boxes the application
// showed (recorded instead of shown), a model state filled to order, and
// forms built the way the application builds them.
#ifndef VARNO_TESTS_GUI_GUI_TESTING_H_
#define VARNO_TESTS_GUI_GUI_TESTING_H_

#include <QLocale>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "model/model_state.h"
#include "window/form1.h"

namespace varno::testing {

struct RecordedBox {
  QString title;
  QString text;
  bool owned;       // shown with an owner window
  QString details;  // behind "Show Details...": empty for none
};

// Every box the application asked for since the last TakeBoxes().
std::vector<RecordedBox> TakeBoxes();
// Installed by the test program's main before any test runs.
void RecordBox(const RecordedBox& box);

// Gives `state` `hours` hours whose MouldIndex[i][c] is value(i, c),
// reserving its tables first when they are not yet. Rows above `hours` keep
// what they held (no form reads them).
void SetModel(ModelState& state, int hours,
              const std::function<float(int hour, int column)>& value);

// A computation's result without notes, of no file.
const ComputationResult& NoOutcome();

// A TForm1 showing `state` and `outcome` (which must outlive it), read with
// the full stop, with its components built, its creation handler not yet
// run.
std::unique_ptr<TForm1> BuiltForm(const ModelState& state,
                                  const ComputationResult& outcome = NoOutcome());

// Shows `widget` and waits until it is on the (offscreen) screen.
void ShowAndWait(QWidget* widget);

// A built window whose six series hold the points (i, value(i, c)) for
// hours i = 1..hours, shown; put into the series directly, with an empty
// model state behind the form.
std::unique_ptr<TForm1> ShownForm(int hours, const std::function<double(int, int)>& value);

// Makes `locale` the default locale for as long as it lives.
class ScopedLocale {
 public:
  explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
  ~ScopedLocale() { QLocale::setDefault(previous_); }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

 private:
  QLocale previous_;
};

// The number of pixels of exactly `rgb` (0xRRGGBB) in a rendering of `widget`.
long CountPixels(QWidget* widget, unsigned rgb);

// A series' X and Y values, point by point, as plain vectors.
std::vector<double> Xs(const TLineSeries* s);
std::vector<double> Ys(const TLineSeries* s);

}  // namespace varno::testing

#endif  // VARNO_TESTS_GUI_GUI_TESTING_H_
