#!/usr/bin/env bash
# What the fuzzers reach: builds them with clang's source-based coverage (BUILD_DIR, build-coverage
# by default), replays each fuzzer's corpus once (the generated seeds, and the kept corpus in
# NAVLORE_FUZZ_CORPUS/<name> or build-fuzz/fuzz-corpus/<name> where there is one) and prints the
# lines and branches reached, per folder of the sources, then the lines of core/ and formats/ left
# unreached.
#   fuzz/coverage.sh [BUILD_DIR]
# Needs llvm-profdata-14 and llvm-cov-14 (Debian's llvm-14, installed as a test package).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-coverage}
profdata=$(command -v llvm-profdata-14 || command -v llvm-profdata)
cov=$(command -v llvm-cov-14 || command -v llvm-cov)

# UndefinedBehaviorSanitizer alone: the replay is about what runs, and the checks still hold.
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DNAVLORE_FUZZ=ON -DNAVLORE_FUZZ_ADDRESS=OFF -DNAVLORE_WITH_QT=OFF \
    -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
    -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" >/dev/null
cmake --build "$build" --target navlore_fuzzers

names=(tm4 tm3 sidestory tm4_format tm3_format sidestory_format journal names settings settings_file script
    backups cp949)
kept=${NAVLORE_FUZZ_CORPUS:-build-fuzz/fuzz-corpus}
rm -rf "$build/coverage" "$build/fuzz-seeds"
mkdir -p "$build/coverage"
# The generator is built with coverage too; what it reaches is not the fuzzers'.
LLVM_PROFILE_FILE=/dev/null "$build/fuzz/navlore_fuzz_seeds" "$build/fuzz-seeds" 8
objects=()
for name in "${names[@]}"; do
    # The seeds too: libFuzzer keeps only the inputs that found something new beyond them.
    corpora=("$build/fuzz-seeds/$name")
    if [ -d "$kept/$name" ] && [ -n "$(ls -A "$kept/$name")" ]; then
        corpora+=("$kept/$name")
    fi
    LLVM_PROFILE_FILE="$build/coverage/$name-%p.profraw" \
        "$build/fuzz/${name}_fuzzer" -runs=0 "${corpora[@]}" >"$build/coverage/$name.log" 2>&1
    echo "replayed $name: $(find "${corpora[@]}" -type f | wc -l) inputs from ${corpora[*]}"
    objects+=(-object "$build/fuzz/${name}_fuzzer")
done
"$profdata" merge -sparse "$build"/coverage/*.profraw -o "$build/coverage/all.profdata"
"$cov" export -summary-only -instr-profile="$build/coverage/all.profdata" "${objects[@]:1}" \
    >"$build/coverage/summary.json"
"$cov" report -instr-profile="$build/coverage/all.profdata" "${objects[@]:1}" \
    >"$build/coverage/report.txt"

# Per folder of the sources, the fuzzers' own (fuzz/, tests/) apart.
python3 - "$build/coverage/summary.json" "$PWD/" <<'PY'
import json, os, sys
root = sys.argv[2]
folders = {}
for f in json.load(open(sys.argv[1]))["data"][0]["files"]:
    name = os.path.normpath(os.path.join(root, "build", f["filename"]))
    if not name.startswith(root):
        continue
    folder = name[len(root):].split("/")[0] + "/"
    s = f["summary"]
    t = folders.setdefault(folder, [0, 0, 0, 0])
    t[0] += s["lines"]["covered"]; t[1] += s["lines"]["count"]
    t[2] += s["branches"]["covered"]; t[3] += s["branches"]["count"]
print(f"{'folder':<12} {'lines':>17} {'branches':>17}")
for folder, (lc, ln, bc, bn) in sorted(folders.items()):
    pct = lambda a, b: f"{100.0 * a / b:5.1f}%" if b else "   - "
    print(f"{folder:<12} {lc:>6}/{ln:<6} {pct(lc, ln)} {bc:>6}/{bn:<6} {pct(bc, bn)}")
PY
echo "per file: $build/coverage/report.txt; unreached lines of a file:"
echo "  $cov show -instr-profile=$build/coverage/all.profdata $build/fuzz/journal_fuzzer core/Journal.cpp"
