// The values of climate fields already converted, by their text. A climate
// record holds few distinct texts (a temperature with one decimal, a humidity
// with two or three), so most fields are found here instead of being
// converted again. Texts of 1 to 8 bytes are kept, direct-mapped: a text
// whose slot another took is converted anew.
#ifndef VARNO_IO_FIELD_MEMO_H_
#define VARNO_IO_FIELD_MEMO_H_

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace varno {

class FieldMemo {
 public:
  FieldMemo() : slots_(std::make_unique<Slot[]>(kSlots)) {}

  // The value put for exactly this text, or nullptr.
  const float* Find(std::string_view text) const {
    if (text.empty() || text.size() > sizeof(std::uint64_t)) return nullptr;
    const std::uint64_t key = Key(text);
    const Slot& slot = slots_[Index(key, text.size())];
    return slot.size == text.size() && slot.text == key ? &slot.value : nullptr;
  }

  // Keeps `value` for `text` (when it is 1 to 8 bytes long).
  void Put(std::string_view text, float value) {
    if (text.empty() || text.size() > sizeof(std::uint64_t)) return;
    const std::uint64_t key = Key(text);
    slots_[Index(key, text.size())] = Slot{key, static_cast<std::uint32_t>(text.size()), value};
  }

 private:
  static constexpr int kSlotBits = 12;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
  struct Slot {
    std::uint64_t text = 0;
    std::uint32_t size = 0;  // 0: empty
    float value = 0;
  };

  // With the size, this tells the text apart from every other text of 1 to 8
  // bytes: two 4-byte loads that together cover it, or, below 4 bytes, its
  // first, middle and last byte. Loads stay within the text.
  static std::uint64_t Key(std::string_view text) {
    const char* p = text.data();
    const std::size_t n = text.size();
    if (n >= 4) {
      std::uint32_t low;
      std::uint32_t high;
      std::memcpy(&low, p, 4);
      std::memcpy(&high, p + n - 4, 4);
      return low | std::uint64_t{high} << 32;
    }
    const auto byte = [p](std::size_t at) -> std::uint64_t {
      return static_cast<unsigned char>(p[at]);
    };
    return byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16;
  }
  static std::size_t Index(std::uint64_t key, std::size_t size) {
    return static_cast<std::size_t>(((key + size) * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits));
  }

  std::unique_ptr<Slot[]> slots_;
};

}  // namespace varno

#endif  // VARNO_IO_FIELD_MEMO_H_
