// The axes' labels settle in a few rounds: until the plot keeps its size,
// and with more room for the labels of an axis that had to shorten one.
#include "plot/label_settling.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace varno {
namespace {

// A toolkit whose plot shrinks by `shrink` pixels a round for
// `shrinking_rounds` rounds, and whose value axis shortens labels until
// they take `needed_room`. Records the rooms of each round.
struct FakeChart {
  int shrinking_rounds = 0;
  double needed_room = 1;
  double height = 400;
  double value_room = 1;
  std::vector<std::string> rounds;

  LabelLayout Layout() {
    return {[this] {
              return PlotArea{0, 0, 800, height};
            },
            [this](const PlotArea& plot, double time_room, double room) {
              rounds.push_back(std::to_string(static_cast<int>(plot.height)) + ":" +
                               std::to_string(time_room).substr(0, 4) + "/" +
                               std::to_string(room).substr(0, 4));
              value_room = room;
              if (shrinking_rounds > 0) {
                --shrinking_rounds;
                height -= 10;
              }
            },
            [this](bool value) { return value && value_room < needed_room; }};
  }
};

TEST(LabelSettlingTest, RoundsGoOnUntilThePlotKeepsItsSize) {
  FakeChart chart;
  chart.shrinking_rounds = 2;
  SettleLabels(chart.Layout());
  EXPECT_EQ(chart.rounds,
            (std::vector<std::string>{"400:1.00/1.00", "390:1.00/1.00", "380:1.00/1.00"}));
}

TEST(LabelSettlingTest, AShortenedLabelGivesItsAxisMoreRoom) {
  FakeChart chart;
  chart.needed_room = 2;
  SettleLabels(chart.Layout());
  EXPECT_EQ(chart.rounds,
            (std::vector<std::string>{"400:1.00/1.00", "400:1.00/1.50", "400:1.00/2.25"}));
}

TEST(LabelSettlingTest, APlotThatNeverSettlesStopsAfterTheLastRound) {
  FakeChart chart;
  chart.shrinking_rounds = 100;
  SettleLabels(chart.Layout());
  EXPECT_EQ(chart.rounds.size(), static_cast<std::size_t>(kLabelRounds));
}

}  // namespace
}  // namespace varno
