#!/bin/sh
# Builds the dBase reader fuzzer and runs it; the first argument is the run time in seconds (default 60).
# Not part of the CMake build or CI.
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${FUZZ_OUT:-/tmp/tarnivo-dbf-fuzz}
mkdir -p "$out/corpus" "$out/moc"
moc=$(pkg-config --variable=libexecdir Qt6Core)/moc
"$moc" -I"$root" "$root/store/DbfTable.h" -o "$out/moc/moc_DbfTable.cpp"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fPIC -I"$root" \
    $(pkg-config --cflags Qt6Core) \
    "$here/dbf_fuzz.cpp" "$root/store/DbfTable.cpp" "$root/store/FieldDef.cpp" "$out/moc/moc_DbfTable.cpp" \
    $(pkg-config --libs Qt6Core) -o "$out/dbf_fuzz"
# Seeds: small tables of every column type, with a memo.
if [ -z "$(ls -A "$out/corpus")" ] && [ -x /usr/bin/python3 ]; then
    /usr/bin/python3 - "$out/corpus" <<'PY'
import os, struct, sys
def table(path, fields, rows, memo=b''):
    hdr_len = 32 + 32 * len(fields) + 1
    rec_len = 1 + sum(w for _, _, w in fields)
    head = struct.pack('<B3BIHH20x', 0x8B if memo else 0x03, 126, 1, 1, len(rows), hdr_len, rec_len)
    for name, typ, width in fields:
        head += name.encode().ljust(11, b'\0') + typ.encode() + b'\0' * 4 + bytes([width]) + b'\0' * 15
    dbf = head + b'\r' + b''.join(rows) + b'\x1a'
    with open(path, 'wb') as f:
        f.write(struct.pack('<H', len(dbf)) + dbf + memo)
fields = [('_naz', 'C', 10), ('_ile', 'N', 5), ('_ok', 'L', 1), ('_opis', 'M', 10)]
memo = struct.pack('<I16xH490x', 2, 512) + b'\xff\xff\x08\x00' + struct.pack('<I', 13) + b'hello'
memo += b'\0' * (1024 - len(memo))
rows = [b' ' + 'żółw'.encode().ljust(10) + b'   12' + b'T' + b'         1',
        b'*' + b'abc'.ljust(10) + b'     ' + b' ' + b' ' * 10]
table(os.path.join(sys.argv[1], 'seed_memo'), fields, rows, memo)
table(os.path.join(sys.argv[1], 'seed_plain'), fields[:3], [r[:17] for r in rows])
PY
fi
"$out/dbf_fuzz" -max_total_time="${1:-60}" -max_len=4096 -timeout=10 -rss_limit_mb=2048 "$out/corpus"
