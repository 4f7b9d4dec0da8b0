// The bounds checks of the packed form's reader (see Packed.h).
#include "platform/data/Packed.h"

namespace kg::packed {

std::string_view Reader::Take(size_t n) {
  if (n > rest_.size()) throw PackedError("the data ends inside a value");
  std::string_view taken = rest_.substr(0, n);
  rest_.remove_prefix(n);
  return taken;
}

size_t Reader::Count(size_t itemBytes) {
  uint32_t count = 0;
  Read(*this, count);
  if (count > rest_.size() / itemBytes) throw PackedError("a length runs past the end of the data");
  return count;
}

}  // namespace kg::packed
