#!/bin/bash
# Instructions per record of catalex_disassembly's phases, counted by callgrind, which
# a loaded machine does not disturb, beside the figures of the code before the rework.
# usage: bench/catalex/instructions.sh BUILD_DIR [SOURCE...]
set -euo pipefail
bench="${1:?usage: $0 BUILD_DIR [SOURCE...]}/bench/catalex_disassembly"
shift
sources=("$@")
[ ${#sources[@]} -gt 0 ] || mapfile -t sources < <("$bench" --list)
out=$(mktemp)
rows=$(mktemp)
trap 'rm -f "$out" "$rows"' EXIT
printf '%-16s %-12s %14s %14s %7s\n' source phase instr/record baseline ratio
for source in "${sources[@]}"; do
    for phase in split disassembly getters; do
        if ! line=$(valgrind --tool=callgrind --callgrind-out-file="$out" \
            --toggle-collect='*run_phase*' "$bench" --count "$source" "$phase" 2>/dev/null); then
            echo "$source: recording not available, skipped"
            break
        fi
        total=$(sed -n 's/^summary: *//p' "$out")
        read -r _ records _ baseline _ <<<"$line"
        awk -v s="$source" -v p="$phase" -v t="$total" -v r="$records" -v b="$baseline" 'BEGIN {
            n = r > 0 ? t / r : 0
            ratio = (b > 0 && n > 0) ? sprintf("%.2f", b / n) : "-"
            printf "%-16s %-12s %14.0f %14.0f %7s\n", s, p, n, b, ratio }' | tee -a "$rows"
    done
    # The disassembly's own share: its instructions beyond the split's.
    awk -v s="$source" '$1 == s { n[$2] = $3; b[$2] = $4 } END {
        if (!("split" in n) || !("disassembly" in n)) exit
        now = n["disassembly"] - n["split"]; before = b["disassembly"] - b["split"]
        ratio = (now > 0 && before > 0) ? sprintf("%.2f", before / now) : "-"
        printf "%-16s %-12s %14.0f %14.0f %7s\n", s, "disasm alone", now, before, ratio }' "$rows"
done
