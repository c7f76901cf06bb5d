#!/usr/bin/python3
"""Prints a DBF table as an independent reader sees it: the field list, then one line per record.

Values are shown so that a C++ test can compare them: text with repr(), dates as YYYYMMDD,
numbers with repr(), logicals as T/F/None, deleted records marked with a leading '*'.
"""
import sys

from dbfread import DBF


def show(v):
    if v is None:
        return "None"
    if isinstance(v, bool):
        return "T" if v else "F"
    if hasattr(v, "strftime"):
        return v.strftime("%Y%m%d")
    if isinstance(v, str):
        return ascii(v)
    return repr(v)


table = DBF(sys.argv[1], encoding="cp850", char_decode_errors="strict", load=True)
print("FIELDS " + " ".join(f"{f.name}:{f.type}:{f.length}:{f.decimal_count}" for f in table.fields))
print("COUNT " + str(table.header.numrecords))
for rec in table.records:
    print("|".join(show(v) for v in rec.values()))
for rec in table.deleted:
    print("*" + "|".join(show(v) for v in rec.values()))
