#!/usr/bin/env python3
"""Produces the binary resources from their XPM drawings (Python standard library only).

program64.xpm  -> program.gif (GIF 89a: one frame, 16-colour global palette, the XPM's "None"
                  entry declared transparent), obolmeter-64.png
mainicon32.xpm -> obolmeter.ico (24-bit colour with mask), obolmeter-32.png
HAND.xpm       -> HAND.cur (two colours with mask, the XPM's hot spot)

Run it after changing a drawing and commit the results with it.
"""
import re
import struct
import sys
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent


def read_xpm(path):
    strings = re.findall(r'"((?:[^"\\]|\\.)*)"', path.read_text())
    values = strings[0].split()
    width, height, count, cpp = map(int, values[:4])
    hot = tuple(map(int, values[4:6])) if len(values) >= 6 else None
    palette = []
    keys = {}
    for line in strings[1:1 + count]:
        key, rest = line[:cpp], line[cpp:].split()
        colour = rest[rest.index('c') + 1]
        keys[key] = len(palette)
        palette.append(None if colour.lower() == 'none' else
                       tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5)))
    rows = strings[1 + count:1 + count + height]
    pixels = [[keys[row[x * cpp:(x + 1) * cpp]] for x in range(width)] for row in rows]
    return width, height, palette, pixels, hot


def lzw(indices, min_code_size):
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out, bits, nbits = bytearray(), 0, 0

    def emit(code, size):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    table = {(i,): i for i in range(clear)}
    size, next_code = min_code_size + 1, end + 1
    emit(clear, size)
    current = ()
    for index in indices:
        candidate = current + (index,)
        if candidate in table:
            current = candidate
            continue
        emit(table[current], size)
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear, size)
            table = {(i,): i for i in range(clear)}
            size, next_code = min_code_size + 1, end + 1
        current = (index,)
    if current:
        emit(table[current], size)
    emit(end, size)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def write_gif(path, width, height, palette, pixels):
    if len(palette) != 16 or palette.count(None) != 1:
        sys.exit(f'{path.name}: the picture needs 16 colours, one of them "None"')
    transparent = palette.index(None)
    if any(transparent in row for row in pixels):
        sys.exit(f'{path.name}: no pixel may use the transparent entry')
    colours = b''.join(bytes(c if c else (0xFF, 0x00, 0xFF)) for c in palette)
    background = palette.index((0xC0, 0xC0, 0xC0))
    data = lzw([i for row in pixels for i in row], 4)
    blocks = b''.join(bytes([len(data[i:i + 255])]) + data[i:i + 255]
                      for i in range(0, len(data), 255))
    path.write_bytes(b'GIF89a' + struct.pack('<HHBBB', width, height, 0xF3, background, 0)
                     + colours
                     + struct.pack('<BBBBHBB', 0x21, 0xF9, 4, 0x01, 0, transparent, 0)
                     + struct.pack('<BHHHHB', 0x2C, 0, 0, width, height, 0)
                     + bytes([4]) + blocks + b'\x00' + b'\x3B')


def write_png(path, width, height, palette, pixels):
    raw = b''.join(b'\x00' + b''.join(bytes(palette[i] + (255,)) if palette[i] else b'\0\0\0\0'
                                      for i in row) for row in pixels)

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack(
            '>I', zlib.crc32(kind + body) & 0xFFFFFFFF)

    path.write_bytes(b'\x89PNG\r\n\x1a\n'
                     + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
                     + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def mask_rows(width, pixels, palette):
    stride = (width + 31) // 32 * 4
    rows = []
    for row in reversed(pixels):
        bits = bytearray(stride)
        for x, i in enumerate(row):
            if palette[i] is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(bits))
    return b''.join(rows)


def write_icon_file(path, kind, width, height, image, hot=(0, 0)):
    planes_or_x, bits_or_y = (1, 24) if kind == 1 else hot
    colours = 0 if kind == 1 else 2
    header = struct.pack('<HHH', 0, kind, 1)
    entry = struct.pack('<BBBBHHII', width, height, colours, 0, planes_or_x, bits_or_y,
                        len(image), 6 + 16)
    path.write_bytes(header + entry + image)


def write_ico(path, width, height, palette, pixels):
    stride = (width * 3 + 3) // 4 * 4
    colour = b''.join(
        b''.join(bytes(reversed(palette[i])) if palette[i] else b'\0\0\0' for i in row).ljust(
            stride, b'\0') for row in reversed(pixels))
    info = struct.pack('<IiiHHIIiiII', 40, width, height * 2, 1, 24, 0,
                       len(colour), 0, 0, 0, 0)
    write_icon_file(path, 1, width, height, info + colour + mask_rows(width, pixels, palette))


def write_cur(path, width, height, palette, pixels, hot):
    white = palette.index((0xFF, 0xFF, 0xFF))
    stride = (width + 31) // 32 * 4
    rows = []
    for row in reversed(pixels):
        bits = bytearray(stride)
        for x, i in enumerate(row):
            if i == white:
                bits[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(bits))
    colour = b''.join(rows)
    info = struct.pack('<IiiHHIIiiII', 40, width, height * 2, 1, 1, 0, len(colour), 0, 0, 2, 0)
    table = b'\0\0\0\0' + b'\xFF\xFF\xFF\0'
    write_icon_file(path, 2, width, height,
                    info + table + colour + mask_rows(width, pixels, palette), hot)


def main():
    picture = read_xpm(HERE / 'program64.xpm')
    write_gif(HERE / 'program.gif', *picture[:4])
    write_png(HERE / 'obolmeter-64.png', *picture[:4])
    icon = read_xpm(HERE / 'mainicon32.xpm')
    write_ico(HERE / 'obolmeter.ico', *icon[:4])
    write_png(HERE / 'obolmeter-32.png', *icon[:4])
    hand = read_xpm(HERE / 'HAND.xpm')
    write_cur(HERE / 'HAND.cur', *hand[:4], hand[4])


if __name__ == '__main__':
    main()
