// The CPU features libf90elem chooses its code paths by, read once when the
// library is loaded (a constant-initialised false until then: the portable
// path).
#include "cpu.h"
#include "x87_trunc.h"

namespace cpu {

Isa g_isa = Isa::scalar;
Isa g_cpu_isa = Isa::scalar;

}  // namespace cpu

namespace x87 {

bool g_have_fisttp = false;

namespace {

[[gnu::constructor]] void detect_cpu_features() {
  cpu::init();
  g_have_fisttp = cpu_has_fisttp();
}

}  // namespace

}  // namespace x87
