#!/usr/bin/env bash
# Installs a build tree into a prefix other than the one it was configured
# with, moves that prefix (the package files must follow it), then uses only
# the installed files:
#   - the README's minimal C consumer (examples/first_call.c), compiled,
#     linked and run exactly as the README says (pkg-config and an rpath);
#   - the consumer program with the C compiler and pkg-config (C99,
#     warnings as errors), and the same source as C++;
#   - the consumer as a CMake project using find_package(F90Intrinsics) and
#     F90::runtime, and a 64-bit configuration of it, which must be turned
#     away with the message that says how to configure for i386;
# checks that each program needs all three libraries while the linker's
# --as-needed still drops a library of the program's own that it does not
# use; that the .pc files and CMake targets require another of our
# libraries exactly where the installed library's undefined symbols call
# into it (nm); that the headers declare every export and nothing else
# (tests/abi/check_headers.py); that LICENSE, README and CHANGELOG are
# installed and `--strip` strips. Also configures the source tree afresh and
# checks that the libraries would go to the i386 multiarch folder.
#   tests/install/check_install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/f90-install.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/staged" >/dev/null
mv "$work/staged" "$work/prefix"
prefix=$work/prefix
libdir_rel=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
libdir=$prefix/$libdir_rel
pcdir=$libdir/pkgconfig
[ -f "$libdir/libf90intr.so.0" ] && [ -f "$pcdir/libf90intr.pc" ] ||
  fail "libraries or .pc files not in $libdir_rel"
for f in LICENSE README.md CHANGELOG.md descriptors.md; do
  [ -f "$prefix/share/doc/f90intrinsics/$f" ] || fail "share/doc/f90intrinsics/$f not installed"
done

# The program must keep all three libraries even though it calls nothing in
# some of them directly (the others bind to them at load time), while a
# library of its own that it does not use is still dropped.
needs_ours_only() {
  local n
  n=$(readelf -d "$1" | grep -cE 'NEEDED.*\[libf90(elem|intr|rt)\.so\.0\]') || true
  [ "$n" -eq 3 ] || { readelf -d "$1" | grep NEEDED >&2; fail "$1 does not need all three libraries"; }
  if readelf -d "$1" | grep -q 'NEEDED.*\[libm\.so'; then
    fail "$1 needs libm: --no-as-needed leaked past our libraries"
  fi
}

# Requirements: libX requires libY exactly when libX's undefined symbols
# include one that libY defines.
defined() { nm -D --defined-only "$libdir/$1.so.0" | awk 'NF == 3 { sub(/@.*/, "", $3); print $3 }' | sort -u; }
for lib in libf90elem libf90intr libf90rt; do
  nm -D --undefined-only "$libdir/$lib.so.0" | awk '{ sub(/@.*/, "", $2); print $2 }' | sort -u \
    >"$work/$lib.undefined"
done
for lib in libf90elem libf90intr libf90rt; do
  calls=""
  for other in libf90elem libf90intr libf90rt; do
    [ "$other" = "$lib" ] && continue
    if [ -n "$(comm -12 "$work/$lib.undefined" <(defined "$other"))" ]; then
      calls="$calls $other"
    fi
  done
  requires=$(PKG_CONFIG_PATH=$pcdir pkg-config --print-requires "$lib" | awk '{ print $1 }' | sort | xargs)
  [ "$requires" = "$(echo $calls | xargs -n1 | sort | xargs)" ] ||
    fail "$lib.pc requires '$requires' but its undefined symbols call '$calls'"
  targets=$(grep -A3 "^set_target_properties(F90::$lib PROPERTIES" \
    "$libdir/cmake/F90Intrinsics/F90IntrinsicsTargets.cmake" |
    sed -n 's/.*INTERFACE_LINK_LIBRARIES "\(.*\)"/\1/p' | tr ';' '\n' |
    sed -n 's/^F90::\(libf90[a-z]*\)$/\1/p' | sort | xargs)
  [ "$targets" = "$requires" ] || fail "F90::$lib links '$targets', its .pc requires '$requires'"
done

# The installed headers declare exactly what the version scripts export.
python3 "$source/tests/abi/check_headers.py" --include "$prefix/include" \
  --map "$source/libf90elem/libf90elem.map" --map "$source/libf90intr/libf90intr.map" \
  --map "$source/libf90rt/libf90rt.map"

export PKG_CONFIG_PATH=$pcdir
cflags=$(pkg-config --cflags libf90intr)
libs=$(pkg-config --libs libf90intr)
case "$libs" in *-lf90elem*-lf90rt*) ;; *) fail "pkg-config --libs libf90intr lacks the others: $libs" ;; esac
case "$libs" in *-m32*) ;; *) fail "pkg-config --libs lacks -m32: $libs" ;; esac
[ "$(pkg-config --variable=prefix libf90rt)" -ef "$prefix" ] || fail "pkg-config prefix does not follow the moved tree"

# The README's first program, as the README builds it: no LD_LIBRARY_PATH,
# the rpath finds the libraries.
(cd "$work" &&
  gcc -std=c99 "$source/examples/first_call.c" $(pkg-config --cflags --libs libf90intr) \
    -Wl,-rpath,"$(pkg-config --variable=libdir libf90intr)" -o first_call && ./first_call >/dev/null) ||
  fail "the README's first program does not build or run"

# shellcheck disable=SC2086
gcc -O2 -std=c99 -Wall -Wextra -pedantic-errors -Werror $cflags -c "$here/consumer/consumer.c" \
  -o "$work/consumer.o"
# Linked in a step of its own, from the Libs line alone, with --as-needed on
# and an unused library after ours.
# shellcheck disable=SC2086
gcc -Wl,--as-needed "$work/consumer.o" -o "$work/c_consumer" $libs -lm
needs_ours_only "$work/c_consumer"
LD_LIBRARY_PATH=$libdir "$work/c_consumer"

# shellcheck disable=SC2086
g++ -O2 -x c++ -std=c++11 -Wall -Wextra -pedantic-errors -Werror $cflags "$here/consumer/consumer.c" \
  -o "$work/cxx_consumer" $libs
LD_LIBRARY_PATH=$libdir "$work/cxx_consumer"

cmake -S "$here/consumer" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_EXE_LINKER_FLAGS=-Wl,--as-needed \
  -DCMAKE_TOOLCHAIN_FILE="$libdir/cmake/F90Intrinsics/i386-linux.cmake" >/dev/null
cmake --build "$work/cmake" >/dev/null
needs_ours_only "$work/cmake/consumer"
"$work/cmake/consumer"

# A 64-bit consumer that finds the package is told how to configure.
if cmake -S "$here/consumer" -B "$work/cmake64" \
    -DF90Intrinsics_DIR="$libdir/cmake/F90Intrinsics" >"$work/cmake64.log" 2>&1; then
  fail "a 64-bit consumer configured"
fi
grep -q "32-bit x86 only; configure with" "$work/cmake64.log" ||
  { cat "$work/cmake64.log" >&2; fail "a 64-bit consumer is not told to use the i386 toolchain"; }

# --strip: no symbol table or debug information left in the libraries.
cmake --install "$build" --prefix "$work/stripped" --strip >/dev/null
if readelf -S "$work/stripped/$libdir_rel/libf90intr.so.0" | grep -qE '\.symtab|\.debug_info'; then
  fail "cmake --install --strip leaves symbols in libf90intr"
fi

# A fresh configuration with the default prefix installs to the multiarch folder.
cmake -S "$source" -B "$work/fresh" -DCMAKE_TOOLCHAIN_FILE="$source/cmake/i386-linux.cmake" \
  -DF90_BUILD_TESTS=OFF -DF90_BUILD_BENCH=OFF -DF90_BUILD_EXAMPLES=OFF >/dev/null
grep -qx 'CMAKE_INSTALL_LIBDIR:PATH=lib/i386-linux-gnu' "$work/fresh/CMakeCache.txt" ||
  fail "a fresh configuration does not install to lib/i386-linux-gnu"
echo "install test: passed ($libdir_rel)"
