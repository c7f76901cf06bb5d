#!/usr/bin/env bash
# bench/compare over two stand-in builds whose program prints the step lines of the benchmarks'
# several forms, build b's figures twice build a's and each run's larger than the last: every
# form's step is found with its name, median and range; lines without a figure are none; a run
# that fails stops the comparison with its exit code.
set -uo pipefail
compare=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
check() {   # check <what> <expected line> <output>
    grep -qxF -- "$2" <<<"$3" || { echo "FAIL: $1: no line \"$2\" in:"; echo "$3"; failed=1; }
}

for build in a b; do
    mkdir -p "$dir/$build/bench"
    cat >"$dir/$build/bench/steps" <<'PROGRAM'
#!/usr/bin/env bash
count="$(dirname "$0")/count"
n=$(( $(cat "$count" 2>/dev/null || echo 0) + 1 ))
echo $n >"$count"
[[ -n ${FAIL_AT:-} && $n == "$FAIL_AT" ]] && { echo "report MNULSTNACNUM: 1 pages: 0.5 s"; echo "no folder" >&2; exit 3; }
f=$(( n * SCALE ))
echo "index files of the folder written by the runs: none"
echo "report MNULSTNACNUM: 3897 pages: $f.000 s   calls 12   peak 45 MB   preview 4eb7"
printf '%-44s %8.3f s   peak %7.1f MB\n' "exclusive append" "$f" 79
echo "per lamb: first 9.00 ms, median $f.50 ms, mean 3.00 ms, 95% 4.00 ms, max 9.00 ms"
printf '%-36s %6.2f s: %d rows\n' "normalisation" "$f" 254737
echo "flock AB: 30 ewes in 2 s"
echo "flock AC: 30 ewes"
PROGRAM
    chmod +x "$dir/$build/bench/steps"
done
sed -i 's/SCALE/1/' "$dir/a/bench/steps"
sed -i 's/SCALE/2/' "$dir/b/bench/steps"

out=$("$compare" "$dir/a" "$dir/b" 3 -- steps 2>&1)
rc=$?
[[ $rc == 0 ]] || { echo "FAIL: exit code $rc"; failed=1; }
check "tagged line" "b 2 | normalisation                          4.00 s: 254737 rows" "$out"
check "report line" "report MNULSTNACNUM:   a 2 s (1-3, 3 runs)   b 4 s (2-6, 3 runs)   b/a +100 %" "$out"
check "name before the figure" "exclusive append:   a 2 s (1-3, 3 runs)   b 4 s (2-6, 3 runs)   b/a +100 %" "$out"
check "median of a line of times" "per lamb:   a 2.5 ms (1.5-3.5, 3 runs)   b 4.5 ms (2.5-6.5, 3 runs)   b/a +80 %" "$out"
check "colon after the figure" "normalisation:   a 2 s (1-3, 3 runs)   b 4 s (2-6, 3 runs)   b/a +100 %" "$out"
check "a figure at the end" "flock AB:   a 2 s (2-2, 3 runs)   b 2 s (2-2, 3 runs)   b/a +0 %" "$out"
if grep -q "^flock AC:\|^index files" <<<"$(sed -n '/^per step/,$p' <<<"$out")"; then
    echo "FAIL: a line without a figure taken for a step:"; echo "$out"; failed=1
fi

rm -f "$dir"/?/bench/count
out=$(FAIL_AT=2 "$compare" "$dir/a" "$dir/b" 3 -- steps 2>&1)
rc=$?
[[ $rc == 3 ]] || { echo "FAIL: a failed run gave exit code $rc, not 3"; failed=1; }
check "the failure told" "compare: $dir/a, run 2: exit code 3" "$out"
check "its error" "no folder" "$out"
grep -q "^per step" <<<"$out" && { echo "FAIL: figures given after a failed run"; failed=1; }

out=$("$compare" "$dir/a" "$dir/b" 0 -- steps 2>&1)
rc=$?
[[ $rc == 2 && $out == uso:* ]] || { echo "FAIL: no usage for 0 runs (exit code $rc): $out"; failed=1; }
exit $failed
