#!/usr/bin/env bash
# Compiles tests/wasm/sampler-rows.cpp for wasm32 with SIMD (clang, wasm-ld) and runs it in node:
# the WebAssembly SIMD row loops must give the plain C++ loops' values.
# Usage: check.sh CLANGXX NODE SOURCE_DIR WORK_DIR
set -euo pipefail
clangxx=$1 node=$2 src=$3 work=$4
mkdir -p "$work"
"$clangxx" --target=wasm32 -msimd128 -O2 -ffreestanding -nostdlib -std=c++20 -fno-exceptions -I"$src" \
  -Wl,--no-entry -Wl,--export=check -o "$work/sampler-rows.wasm" "$src/tests/wasm/sampler-rows.cpp"
"$node" -e '
const m = new WebAssembly.Instance(new WebAssembly.Module(require("fs").readFileSync(process.argv[1])));
const bad = m.exports.check();
console.log(bad === 0 ? "wasm SIMD rows: the plain C++ values" : `wasm SIMD rows: ${bad} values differ`);
process.exit(bad === 0 ? 0 : 1);' "$work/sampler-rows.wasm"
