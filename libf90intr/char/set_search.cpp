// The choice of SCAN and VERIFY's string pass (set_search_passes.h): the
// widest the level allows, byte by byte below SSSE3 (whose byte shuffle the
// vector steps are built on).
#include "char/set_search.h"

#include <iterator>

#include "char/set_search_passes.h"

namespace f90::chars {
namespace {

using Pass = uint32_t (*)(const Byte*, uint32_t, const SetBits&, Stop);

struct Passes {
  Pass first, last;
};

// By level: scalar, sse2, sse3, ssse3, avx2, avx512.
constexpr Passes kPasses[] = {
    {first_stop, last_stop},             {first_stop, last_stop},
    {first_stop, last_stop},             {first_stop_ssse3, last_stop_ssse3},
    {first_stop_avx2, last_stop_avx2},   {first_stop_avx2, last_stop_avx2},
};
static_assert(std::size(kPasses) == static_cast<size_t>(Isa::avx512) + 1);

}  // namespace

uint32_t find_stop(Isa isa, bool back, const Byte* s, uint32_t n, const SetBits& set, Stop stop) {
  const Passes& p = kPasses[static_cast<uint8_t>(isa)];
  return (back ? p.last : p.first)(s, n, set, stop);
}

}  // namespace f90::chars
