// libf90intr's copy of the CPU level (internal/cpu.h), read once when the
// library is loaded; Isa::scalar, the reference paths, until then.
#include "cpu.h"

namespace cpu {

Isa g_isa = Isa::scalar;
Isa g_cpu_isa = Isa::scalar;
bool g_fast_compress_store = false;

namespace {

[[gnu::constructor]] void detect_cpu_features() { init(); }

}  // namespace

}  // namespace cpu
