// What the core uses of C++20 and the libc++ of Debian's emscripten (13)
// lacks: std::bit_cast (the compiler's builtin, which is what it is made of
// where it exists) and std::make_unique_for_overwrite. Included into every
// file of the web build by the build itself, so the core's code stays plain
// C++20; where the library has them, this adds nothing.
#ifndef VARNO_WEB_COMPAT_LIBCXX13_H_
#define VARNO_WEB_COMPAT_LIBCXX13_H_

#include <bit>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

#if !defined(__cpp_lib_smart_ptr_for_overwrite)
template <class T>
requires(is_unbounded_array_v<T>) unique_ptr<T> make_unique_for_overwrite(size_t n) {
  return unique_ptr<T>(new remove_extent_t<T>[n]);
}
template <class T>
requires(!is_array_v<T>) unique_ptr<T> make_unique_for_overwrite() { return unique_ptr<T>(new T); }
#endif

}  // namespace std

#endif  // VARNO_WEB_COMPAT_LIBCXX13_H_
