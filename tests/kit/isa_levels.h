// The library's CPU level (internal/cpu.h) in tests: a cap held for a scope,
// and the levels a test runs its cases at.
//
// The level a program starts with is the CPU's, or lower under F90_ISA; the
// tests never go above it, so that a run of the suite under a cap keeps to
// the cap. A program must take the objects whose paths it caps from the
// static archive (the shared library keeps its own level).
#pragma once

#include <initializer_list>
#include <vector>

#include "cpu.h"

namespace f90test {

// Caps the level at `cap` (never above the level in force) for the
// lifetime of the object, then puts the level back.
class IsaCap {
 public:
  explicit IsaCap(cpu::Isa cap) : saved_(cpu::isa()) { cpu::set_cap(cap < saved_ ? cap : saved_); }
  ~IsaCap() { cpu::set_cap(saved_); }
  IsaCap(const IsaCap&) = delete;
  IsaCap& operator=(const IsaCap&) = delete;

 private:
  cpu::Isa saved_;
};

// Those of `wanted` at or below the level in force, in the order given.
inline std::vector<cpu::Isa> isa_levels(std::initializer_list<cpu::Isa> wanted) {
  std::vector<cpu::Isa> v;
  for (const cpu::Isa level : wanted)
    if (level <= cpu::isa()) v.push_back(level);
  return v;
}

}  // namespace f90test
