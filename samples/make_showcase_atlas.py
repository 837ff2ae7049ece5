#!/usr/bin/env python3
"""Writes the showcase's sample atlas: data/Resources/Atlases/Showcase.png and its sheet
Showcase.json. Plain coloured shapes only; run it again after changing a region here.

The flag is deliberately asymmetric (red left half, yellow right half) so that a flip or a
turn shows in a screenshot."""
import json
import pathlib
import struct
import zlib

W, H = 128, 64
CLEAR = (0, 0, 0, 0)

# name: (x, y, w, h, painter(px, py) -> rgba, extra sheet keys)
def solid(rgb):
    return lambda px, py, w, h: rgb + (255,)

def framed(inner, edge, width):
    def paint(px, py, w, h):
        on_edge = px < width or py < width or px >= w - width or py >= h - width
        return (edge if on_edge else inner) + (255,)
    return paint

def flag(px, py, w, h):
    return ((224, 48, 48) if px < w // 2 else (240, 208, 32)) + (255,)

def spark(px, py, w, h):
    dx, dy = px - (w - 1) / 2, py - (h - 1) / 2
    return (255, 240, 200, 255) if dx * dx + dy * dy <= (w / 2) ** 2 else CLEAR

SPRITES = [
    ("Gem", 0, 0, 32, 32, solid((32, 192, 96)), {}),
    ("Flag", 32, 0, 64, 32, flag, {}),
    ("Item", 96, 0, 32, 32, framed((255, 255, 255), (150, 150, 150), 4), {"border": [6, 6, 6, 6]}),
    ("Panel", 0, 32, 48, 32, framed((90, 61, 140), (200, 170, 255), 4), {"border": [8, 8, 8, 8]}),
    ("Bone", 48, 32, 32, 16, solid((255, 140, 40)), {}),
    ("Spark", 80, 32, 16, 16, spark, {}),
    ("Disc", 96, 32, 32, 32, solid((24, 176, 176)), {}),
]


def png(width, height, pixels):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    pixels = [[CLEAR] * W for _ in range(H)]
    sheet = {"name": "Showcase", "texture": "Showcase.png", "size": [W, H], "sprites": []}
    for name, x, y, w, h, paint, extra in SPRITES:
        for py in range(h):
            for px in range(w):
                pixels[y + py][x + px] = paint(px, py, w, h)
        sheet["sprites"].append(dict({"name": name, "x": x, "y": y, "w": w, "h": h}, **extra))
    out = pathlib.Path(__file__).resolve().parent.parent / "data" / "Resources" / "Atlases"
    out.mkdir(parents=True, exist_ok=True)
    (out / "Showcase.png").write_bytes(png(W, H, pixels))
    lines = ",\n".join("    " + json.dumps(s) for s in sheet["sprites"])
    (out / "Showcase.json").write_text(
        '{\n  "name": "Showcase",\n  "texture": "Showcase.png",\n  "size": [%d, %d],\n  "sprites": [\n%s\n  ]\n}\n'
        % (W, H, lines))


if __name__ == "__main__":
    main()
