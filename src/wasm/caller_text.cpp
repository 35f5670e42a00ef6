// Where the caller's text crosses into a module, as each module for JavaScript
// exports it (caller_text.hpp).
#include "caller_text.hpp"

#include <cstdint>

// Where the caller writes the first units of its text, and how many it may.
extern "C" __attribute__((export_name("text_chunk"))) char16_t* orvalen_text_chunk() {
  return orvalen::text_chunk.data();
}
extern "C" __attribute__((export_name("text_chunk_size"))) std::uint32_t orvalen_text_chunk_size() {
  return static_cast<std::uint32_t>(orvalen::text_chunk.size());
}

// The caller's reader of its text is the function in this slot of the module's
// table. In WebAssembly a function pointer is its slot.
extern "C" __attribute__((export_name("set_text_reader"))) void orvalen_set_text_reader(
    std::uint32_t slot) {
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr)
  orvalen::text_reader = reinterpret_cast<orvalen::TextReader>(std::uintptr_t{slot});
}
