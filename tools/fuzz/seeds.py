#!/usr/bin/env python3
"""Writes the fuzz target's seeds into the folder given: small tables of every column type, with a memo.

An input is 2 bytes little-endian length of the .dbf part, the .dbf bytes, then the .dbt bytes.
"""
import os
import struct
import sys


def table(path, fields, rows, memo=b''):
    hdr_len = 32 + 32 * len(fields) + 1
    rec_len = 1 + sum(w for _, _, w in fields)
    head = struct.pack('<B3BIHH20x', 0x8B if memo else 0x03, 126, 1, 1, len(rows), hdr_len, rec_len)
    for name, typ, width in fields:
        head += name.encode().ljust(11, b'\0') + typ.encode() + b'\0' * 4 + bytes([width]) + b'\0' * 15
    dbf = head + b'\r' + b''.join(rows) + b'\x1a'
    with open(path, 'wb') as f:
        f.write(struct.pack('<H', len(dbf)) + dbf + memo)


folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
fields = [('_naz', 'C', 10), ('_ile', 'N', 5), ('_ok', 'L', 1), ('_opis', 'M', 10)]
memo = struct.pack('<I16xH490x', 2, 512) + b'\xff\xff\x08\x00' + struct.pack('<I', 13) + b'hello'
memo += b'\0' * (1024 - len(memo))
rows = [b' ' + 'żółw'.encode().ljust(10) + b'   12' + b'T' + b'         1',
        b'*' + b'abc'.ljust(10) + b'     ' + b' ' + b' ' * 10]
table(os.path.join(folder, 'seed_memo'), fields, rows, memo)
table(os.path.join(folder, 'seed_plain'), fields[:3], [r[:17] for r in rows])
