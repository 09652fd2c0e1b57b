#!/usr/bin/env bash
# Checks the layering, builds everything and runs every test: the normal build, its install
# with the example built against it, the same tests under AddressSanitizer
# and UndefinedBehaviorSanitizer, and each fuzz target for a short, bounded
# time.
#   ZV_SKIP_SANITIZERS=1  skip the sanitizer build
#   ZV_SKIP_FUZZ=1        skip the fuzz targets
#   ZV_FUZZ_SECONDS=N     seconds per fuzz target (default 20)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

echo "== Layering"
"$ROOT/scripts/check-layers.sh"

echo "== Build and test"
configure_and_build "$ROOT/build"
ctest --test-dir "$ROOT/build" --output-on-failure -j "$JOBS"

echo "== Install and build the example against it"
# The example sees only what is installed: the CMake package, and zarvo.pc
# for a plain compiler line.
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
cmake --install "$ROOT/build" --prefix "$stage/prefix" >/dev/null
cmake -S "$ROOT/examples/outbar-form" -B "$stage/example" -G Ninja -DCMAKE_PREFIX_PATH="$stage/prefix" >/dev/null
cmake --build "$stage/example"
"$stage/example/outbar-form" --headless --output "$stage/outbar-form.png"
[ "$(head -c 8 "$stage/outbar-form.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  { echo "outbar-form wrote no PNG file"; exit 1; }
pc_dir="$(dirname "$(find "$stage/prefix" -name zarvo.pc)")"
pc_cflags="$(PKG_CONFIG_PATH="$pc_dir" pkg-config --cflags zarvo)"
pc_libs="$(PKG_CONFIG_PATH="$pc_dir" pkg-config --libs zarvo)"
echo "pkg-config --libs zarvo: $pc_libs"
# The listed order must link: each library before the ones it uses.
read -ra pc_flags <<<"$pc_cflags $pc_libs"
"${CXX:-c++}" -std=c++20 "$ROOT/examples/outbar-form/main.cpp" -o "$stage/outbar-form-pc" "${pc_flags[@]}"
rm -rf "$stage"
trap - EXIT

if [ "${ZV_SKIP_SANITIZERS:-0}" != "1" ]; then
  echo "== AddressSanitizer and UndefinedBehaviorSanitizer"
  configure_and_build "$ROOT/build-asan" -DZV_SANITIZE=ON -DZV_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug -- zv_tests zv_soak zarvo-demo
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp" \
    ctest --test-dir "$ROOT/build-asan" --output-on-failure -j "$JOBS"
fi

if [ "${ZV_SKIP_FUZZ:-0}" != "1" ]; then
  echo "== Fuzz targets"
  CC=clang CXX=clang++ configure_and_build "$ROOT/build-fuzz" -DZV_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
  for target in "$ROOT"/build-fuzz/fuzz/*_fuzz; do
    name="$(basename "$target" _fuzz)"
    corpus="$(mktemp -d)"
    if [ -d "$ROOT/fuzz/corpus/$name" ]; then cp "$ROOT/fuzz/corpus/$name"/* "$corpus"/ 2>/dev/null || true; fi
    echo "-- $name for ${ZV_FUZZ_SECONDS:-20} s"
    LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp" \
      "$target" -max_total_time="${ZV_FUZZ_SECONDS:-20}" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
      -print_final_stats=0 "$corpus" 2>"$corpus.log" || { tail -50 "$corpus.log"; exit 1; }
    grep -E '^(#[0-9]+ +DONE|Done)' "$corpus.log" | tail -1 || true
    rm -rf "$corpus" "$corpus.log"
  done
fi
echo "== All tests passed"
