#!/usr/bin/env python3
"""Writes the ledger file fixtures from their cell texts, scrambled independently of the program."""

MULTIPLIER, INCREMENT, START = 9, 2969, 0x1357


def scramble(plain: bytes) -> bytes:
    running, out = START, bytearray()
    for byte in plain:
        out.append(byte ^ (running >> 8))
        running = (((byte + running) & 0xFF) * MULTIPLIER + INCREMENT) & 0xFFFF
    return bytes(out)


def ledger(rows: list[list[str]]) -> bytes:
    columns = len(rows[0])
    lines = [str(columns).encode(), str(len(rows)).encode()]
    lines += [scramble(row[column].encode("cp1252")) for column in range(columns) for row in rows]
    return b"".join(line + b"\r\n" for line in lines)


HEADER = ["Nr.", "Datum", "Zuzahlung für", "Gebühr"]

FIXTURES = {
    "default.obm": [HEADER] + [[f"{n}.", "", "", ""] for n in range(1, 5)],
    "filled.obm": [
        HEADER,
        ["1.", "12.01.2004", "Praxisgebühr Hausärztin", "10,00"],
        ["2.", "03.02.2004", "Krankengymnastik Übungen", "15,28"],
        ["3.", "", "Fußpflege, Öl & Salbe: 5 €", "5,00"],
        ["4.", "03.02.2004", "Krankengymnastik Übungen", ""],
        ["5.", "", "", ""],
    ],
}

if __name__ == "__main__":
    for name, rows in FIXTURES.items():
        with open(name, "wb") as file:
            file.write(ledger(rows))
