// The "good library" baseline of the end-to-end benchmark: what a competent
// rewrite with the standard library alone would spend on the same bytes.
// Reads Inputm.txt, converts field 2 and 3 of every line with
// std::from_chars, writes six values per hour with std::to_chars
// (scientific, 14 digits after the point) in the result file's layout and
// fwrites the buffer to Outputm.txt. No model: only the text work.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main() {
  std::FILE* in = std::fopen("Inputm.txt", "rb");
  if (in == nullptr) return 2;
  std::string text;
  std::vector<char> block(1 << 20);
  for (std::size_t n; (n = std::fread(block.data(), 1, block.size(), in)) > 0;) {
    text.append(block.data(), n);
  }
  std::fclose(in);

  std::FILE* out = std::fopen("Outputm.txt", "wb");
  if (out == nullptr) return 2;
  std::vector<char> buffer(1 << 20);
  std::size_t used = 0;
  const char* p = text.data();
  const char* const end = p + text.size();
  long hour = 0;
  while (p < end) {
    const char* eol =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (eol == nullptr) eol = end;
    const char* t1 =
        static_cast<const char*>(std::memchr(p, '\t', static_cast<std::size_t>(eol - p)));
    const char* t2 = t1 ? static_cast<const char*>(
                              std::memchr(t1 + 1, '\t', static_cast<std::size_t>(eol - t1 - 1)))
                        : nullptr;
    const char* t3 = t2 ? static_cast<const char*>(
                              std::memchr(t2 + 1, '\t', static_cast<std::size_t>(eol - t2 - 1)))
                        : nullptr;
    if (t3 == nullptr) return 3;
    float temperature = 0, humidity = 0;
    std::from_chars(t1 + 1, t2, temperature);
    std::from_chars(t2 + 1, t3, humidity);
    ++hour;
    if (buffer.size() - used < 256) {
      std::fwrite(buffer.data(), 1, used, out);
      used = 0;
    }
    char* q = buffer.data() + used;
    q = std::to_chars(q, q + 16, hour).ptr;
    for (int c = 1; c <= 6; ++c) {
      const float value = humidity * temperature / static_cast<float>(24 * c);
      *q++ = ' ';
      q = std::to_chars(q, q + 32, value, std::chars_format::scientific, 14).ptr;
      *q++ = ' ';
      *q++ = ' ';
      *q++ = ' ';
    }
    *q++ = '\r';
    *q++ = '\n';
    used = static_cast<std::size_t>(q - buffer.data());
    p = eol + 1;
  }
  std::fwrite(buffer.data(), 1, used, out);
  return std::fclose(out) == 0 ? 0 : 1;
}
