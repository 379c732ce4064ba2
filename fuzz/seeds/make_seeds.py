#!/usr/bin/env python3
"""Writes the larger fuzz seeds beside this script: a plan of a thousand steps
and files with one long line, each within the fuzzers' 64 KB input limit, so
that the fuzzers start from inputs where sizes matter."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
DOT, BULLET = b"\xb7", b"\x95"


def line(value: bytes) -> bytes:
    return b'"' + value + b'"\r\n'


def step(name: bytes, flags: bytes, settings: list, texts: bytes = b"") -> bytes:
    return name + DOT + flags + BULLET + b"".join(s + DOT for s in settings) + BULLET + texts


def header(name: bytes) -> bytes:
    return line(b"TARNVIK 7x50 GSM Tester File111126201: " + name)


SETTINGS = [b"-60.0", b"", b"5", b" 0 ", b" 5 ", b"", b"", b"", b""]
CALL = step(b"C", b"10001", SETTINGS, b"CALL|Dial" + DOT)
MEASURE = step(b"M", b"000001001000011", [b"-85.5", b"", b"5", b" 2 ", b" 5 ", b"", b"", b"", b""])
RELEASE = step(b"R", b"00011", SETTINGS)


def thousand_steps() -> bytes:
    out = header(b"Thousand")
    markers = [b"C", b"A", b"P"]
    steps = 0
    group = 0
    while steps < 1000:
        out += line(markers[group % 3])
        group += 1
        out += line(CALL)
        for _ in range(6):
            out += line(MEASURE)
        out += line(RELEASE)
        steps += 8
    return out


def long_line() -> bytes:
    text = b"CALL|" + b"Long text " * 6000 + DOT
    return header(b"Long") + line(b"C") + line(step(b"Long", b"10001", SETTINGS, text)) + line(RELEASE)


def long_template() -> bytes:
    out = header(b"Settings with long templates") + line(step(b"New Test", b"000001", [b""] * 9))
    out += line(step(b"Long", b"10001", SETTINGS, b"Query " * 9000 + DOT))
    for i in range(19):
        out += line(step(b"Template %d" % i, b"10001", SETTINGS, b"CALL|Dial" + DOT))
    return out


for name, data in [("thousand_steps.CFG", thousand_steps()), ("long_line.CFG", long_line()),
                   ("long_template.INI", long_template())]:
    assert len(data) <= 65536, (name, len(data))
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)
