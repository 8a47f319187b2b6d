// A read-only view of one column of a series' points, its X or its Y values,
// as the series holds them: consecutive values (first, first + 1, ..., value
// i being first + i), single-precision values (side by side, or every
// stride-th float, as one class's column of a table of rows), or
// double-precision values.
// Every access gives back, as a double, exactly the value the series was
// given. The loops that walk many values take the column's own accessor
// (Visit), so that they run on floats or doubles directly.
#ifndef VARNO_PLOT_VALUE_COLUMN_H_
#define VARNO_PLOT_VALUE_COLUMN_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace varno {

// The accessor of a consecutive column: value i is first + i. (An index is
// below 2^63: converted as a signed one, which costs one instruction.)
struct Steps {
  double first;
  double operator[](std::size_t i) const {
    return first + static_cast<double>(static_cast<std::int64_t>(i));
  }
};

// The accessor of a column of single-precision values `stride` floats
// apart: value i is at[i * stride].
struct StridedFloats {
  const float* at;
  std::size_t stride;
  float operator[](std::size_t i) const { return at[i * stride]; }
};

class ValueColumn {
 public:
  ValueColumn() = default;  // no values
  ValueColumn(const double* values, std::size_t count)
      : kind_(Kind::kDoubles), count_(count), doubles_(values) {}
  ValueColumn(const float* values, std::size_t count)
      : kind_(Kind::kFloats), count_(count), floats_(values) {}
  // Views of a vector (implicit, as a span is): the vector must outlive
  // the view and keep its values in place.
  ValueColumn(const std::vector<double>& values) : ValueColumn(values.data(), values.size()) {}
  ValueColumn(const std::vector<float>& values) : ValueColumn(values.data(), values.size()) {}
  // Every stride-th float from `values` on, `count` of them; the memory must
  // outlive the view. A stride of 1 is a plain float column.
  static ValueColumn Strided(const float* values, std::size_t stride, std::size_t count) {
    if (stride == 1) return ValueColumn(values, count);
    ValueColumn column(values, count);
    column.kind_ = Kind::kStridedFloats;
    column.stride_ = stride;
    return column;
  }
  static ValueColumn Consecutive(double first, std::size_t count) {
    ValueColumn column;
    column.kind_ = Kind::kSteps;
    column.count_ = count;
    column.first_ = first;
    return column;
  }

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  double operator[](std::size_t i) const {
    switch (kind_) {
      case Kind::kSteps:
        return Steps{first_}[i];
      case Kind::kFloats:
        return static_cast<double>(floats_[i]);
      case Kind::kStridedFloats:
        return static_cast<double>(floats_[i * stride_]);
      case Kind::kDoubles:
        break;
    }
    return doubles_[i];
  }

  // Calls f with the column's accessor, whose operator[] gives value i:
  // Steps, const float*, StridedFloats or const double*, and returns what f
  // returns.
  template <typename F>
  decltype(auto) Visit(F&& f) const {
    switch (kind_) {
      case Kind::kSteps:
        return f(Steps{first_});
      case Kind::kFloats:
        return f(floats_);
      case Kind::kStridedFloats:
        return f(StridedFloats{floats_, stride_});
      case Kind::kDoubles:
        break;
    }
    return f(doubles_);
  }

  // For ascending values, as std::lower_bound and std::upper_bound over
  // indices [first, last): the first index whose value is not less than
  // `value` (LowerBound), greater than `value` (UpperBound); last if none.
  std::size_t LowerBound(std::size_t first, std::size_t last, double value) const {
    return Visit(
        [&](auto v) { return Partition(v, first, last, [&](double e) { return e < value; }); });
  }
  std::size_t UpperBound(std::size_t first, std::size_t last, double value) const {
    return Visit(
        [&](auto v) { return Partition(v, first, last, [&](double e) { return !(value < e); }); });
  }

 private:
  enum class Kind : unsigned char { kSteps, kFloats, kStridedFloats, kDoubles };

  // The first index of [first, last) where `before` is false, probing as
  // the standard binary searches do.
  template <typename V, typename Before>
  static std::size_t Partition(V v, std::size_t first, std::size_t last, Before before) {
    std::size_t length = last - first;
    while (length > 0) {
      const std::size_t half = length / 2;
      const std::size_t middle = first + half;
      if (before(static_cast<double>(v[middle]))) {
        first = middle + 1;
        length -= half + 1;
      } else {
        length = half;
      }
    }
    return first;
  }

  Kind kind_ = Kind::kDoubles;
  std::size_t count_ = 0;
  const double* doubles_ = nullptr;
  const float* floats_ = nullptr;
  std::size_t stride_ = 1;
  double first_ = 0;
};

}  // namespace varno

#endif  // VARNO_PLOT_VALUE_COLUMN_H_
