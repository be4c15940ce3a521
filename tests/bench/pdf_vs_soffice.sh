#!/bin/sh
# Export as PDF of the largest year against LibreOffice converting the same calendar's RTF to PDF, in alternating runs
# on the same machine; prints every time and the median of each. Usage (from the source folder, after building
# gui_benchmark with -DTELLURIM_BUILD_BENCHMARKS=ON):
#   tests/bench/pdf_vs_soffice.sh build-bench/tests/gui_benchmark [runs]
set -eu
bench=$1
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
# A profile of its own, so that a LibreOffice the user has open is left alone; one start first makes it.
profile="file://$work/profile"
TELLURIM_LARGEST_RTF="$work/largest.rtf" "$bench" --benchmark_filter=ExportPdfOfLargestYear >/dev/null
soffice -env:UserInstallation="$profile" --headless --convert-to pdf --outdir "$work/warm" "$work/largest.rtf" >/dev/null 2>&1
ours=""
theirs=""
i=0
while [ "$i" -lt "$runs" ]; do
    i=$((i + 1))
    ms=$("$bench" --benchmark_filter=ExportPdfOfLargestYear --benchmark_format=csv 2>/dev/null \
        | awk -F, '/ExportPdfOfLargestYear/ { printf "%.0f", $3 }')
    start=$(date +%s%N)
    soffice -env:UserInstallation="$profile" --headless --convert-to pdf --outdir "$work/out" "$work/largest.rtf" \
        >/dev/null 2>&1
    soffice_ms=$(( ($(date +%s%N) - start) / 1000000 ))
    echo "run $i: Export as PDF ${ms} ms, soffice --convert-to pdf ${soffice_ms} ms"
    ours="$ours $ms"
    theirs="$theirs $soffice_ms"
done
median() { echo "$@" | tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
echo "median: Export as PDF $(median $ours) ms, soffice $(median $theirs) ms"
