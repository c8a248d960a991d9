#!/usr/bin/env python3
"""Writes the seed corpora under fuzz/corpus/: small valid files and near-valid ones that stop
at each check of the readers. Run from anywhere; the output is committed."""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def out(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# ---- WAV ---------------------------------------------------------------------------------

def chunk(cid, body):
    return cid + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")


def fmt(channels, rate, bits, size=16, align=None):
    align = channels * bits // 8 if align is None else align
    body = struct.pack("<HHIIHH", 1, channels, rate, (rate * align) & 0xFFFFFFFF, align, bits)
    return body.ljust(size, b"\0")


def riff(*chunks):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def tone(frames, channels, bits):
    values = []
    for i in range(frames):
        v = math.sin(i * 0.7)
        for c in range(channels):
            values.append(v if c == 0 else -v)
    if bits == 8:
        return bytes(int(128 + 100 * v) for v in values)
    if bits == 16:
        return struct.pack("<%dh" % len(values), *(int(30000 * v) for v in values))
    if bits == 32:
        return struct.pack("<%df" % len(values), *values)
    return b"".join(struct.pack("<i", int(8000000 * v))[:3] for v in values)


def wav(channels, rate, bits, frames=24, **kw):
    return riff(chunk(b"fmt ", fmt(channels, rate, bits, **kw)),
                chunk(b"data", tone(frames, channels, bits)))


def wave_corpus():
    t = "wave_reader"
    out(t, "mono8-11025.wav", wav(1, 11025, 8))
    out(t, "stereo8-22050.wav", wav(2, 22050, 8, frames=23))
    out(t, "mono16-44100.wav", wav(1, 44100, 16))
    out(t, "stereo16-22050.wav", wav(2, 22050, 16))
    out(t, "stereo16-48000.wav", wav(2, 48000, 16, frames=30))
    out(t, "mono16-8000.wav", wav(1, 8000, 16, frames=10))
    out(t, "float-mono-44100.wav", wav(1, 44100, 32))
    out(t, "float-stereo-22050.wav", wav(2, 22050, 32))
    out(t, "pcm24-mono-44100.wav", wav(1, 44100, 24))
    out(t, "fmt18.wav", wav(1, 22050, 16, size=18))
    out(t, "fmt40-extensible.wav", wav(2, 44100, 16, size=40))
    data16 = chunk(b"data", tone(8, 1, 16))
    out(t, "chunks-before-data.wav",
        riff(chunk(b"fmt ", fmt(1, 22050, 16)), chunk(b"LIST", b"INFOabc"), chunk(b"fact", b"\4\0\0\0"),
             data16))
    out(t, "chunk-after-data.wav", riff(chunk(b"fmt ", fmt(1, 22050, 16)), data16, chunk(b"LIST", b"x")))
    # Near-valid: each stops at one check.
    out(t, "list-before-fmt.wav", riff(chunk(b"LIST", b"info"), chunk(b"fmt ", fmt(1, 22050, 16)), data16))
    out(t, "fmt-short.wav", riff(chunk(b"fmt ", fmt(1, 22050, 16)[:12]), data16))
    out(t, "no-data.wav", riff(chunk(b"fmt ", fmt(1, 22050, 16))))
    out(t, "data-past-end.wav",
        riff(chunk(b"fmt ", fmt(1, 22050, 16)), b"data" + struct.pack("<I", 4000) + tone(8, 1, 16)))
    out(t, "chunk-past-end.wav",
        riff(chunk(b"fmt ", fmt(1, 22050, 16)), b"junk" + struct.pack("<I", 0xFFFFFFF0), data16))
    out(t, "rate0.wav", wav(1, 0, 16, frames=4))
    out(t, "rate1.wav", wav(1, 1, 8, frames=4))
    out(t, "rate-huge.wav", wav(2, 0xFFFFFFFF, 16, frames=4))
    out(t, "channels0.wav", riff(chunk(b"fmt ", fmt(0, 22050, 16, align=2)), data16))
    out(t, "channels3.wav", wav(3, 22050, 16, frames=4))
    out(t, "align0.wav", wav(1, 22050, 16, frames=4, align=0))
    out(t, "align-odd.wav", wav(2, 22050, 16, frames=4, align=3))
    out(t, "empty-data.wav", riff(chunk(b"fmt ", fmt(2, 22050, 16)), chunk(b"data", b"")))
    out(t, "odd-data.wav", riff(chunk(b"fmt ", fmt(1, 22050, 16)), chunk(b"data", b"\1\2\3")))
    out(t, "float-odd-size.wav", riff(chunk(b"fmt ", fmt(1, 44100, 32)), chunk(b"data", b"\0\0\x80\x3f\1\2")))
    out(t, "float-nan-inf.wav",
        riff(chunk(b"fmt ", fmt(1, 44100, 32)), chunk(b"data", struct.pack("<4f", math.nan, math.inf, -math.inf, 1e30))))
    out(t, "riff-only.wav", b"RIFF")
    out(t, "not-wave.wav", b"RIFF\4\0\0\0AVI ")


# ---- qvSong --------------------------------------------------------------------------------

def tag(t):
    return bytes([t])


def i32(v):
    return b"\3" + struct.pack("<i", v)


def f64(v):
    return b"\4" + struct.pack("<d", v)


def f32(v):
    return b"\3" + struct.pack("<f", v)


def text(s):
    return b"\5" + s.encode("utf-16-le") + b"\0\0"


def field(t, *content):
    return tag(t) + b"".join(content) + b"\0"


def note(step, pitch=1.0, volume=1.0, length=0):
    return field(16, i32(step), field(22, f64(pitch)), field(8, f64(volume)), field(25, i32(length)))


def song(tempo=150.0, volume=0.7, steps=16, beats=4, tracks=(), patterns=(), playlist=(), tail=b""):
    """tracks: (name, path, volume); patterns: (name, {track: [notes]}); playlist: columns of pattern p."""
    out = b"QVS0" + field(8, f64(volume)) + field(9, f64(tempo)) + field(14, i32(steps))
    for name, path, vol in tracks:
        out += field(10, field(26, text(name)) if name else b"", field(15, text(path)), field(8, f64(vol)))
    for p, columns in enumerate(playlist):
        out += field(11, *(field(16, i32(c)) for c in columns))
        name, notes = patterns[p] if p < len(patterns) else ("", {})
        lists = [field(11, *notes.get(t, [])) for t in range(max(notes.keys(), default=-1) + 1)]
        out += field(13, field(26, text(name)) if name else b"", *lists)
    out += field(23, i32(beats)) + field(17, i32(1))
    out += field(18, field(20, i32(2)), field(21, i32(0), i32(0)))
    out += field(19, field(20, i32(1)), field(21, i32(3), i32(4)))
    out += field(24, i32(0), i32(1)) + tail
    return out


def song_corpus():
    t = "song_reader"
    kit = [("Kick", "kick.wav", 0.7), ("Snare", "drums\\snare.wav", 0.5), ("", "hat.wav", 1.0)]
    beat = ("Beat", {0: [note(0), note(8, length=512)], 1: [note(4, 2.0, 0.8), note(12, 0.5, 1.2, 256)],
                     2: [note(s, volume=0.4) for s in range(0, 16, 2)]})
    out(t, "empty.vlu", b"QVS0")
    out(t, "new.vlu", song(playlist=[[0]]))
    out(t, "kit.vlu", song(tracks=kit, patterns=[beat, ("Fill", {1: [note(15)]})], playlist=[[0, 1], [1]]))
    out(t, "float32-reals.vlu", b"QVS0" + field(8, f32(0.5)) + field(9, f32(120.0)) +
        field(10, field(15, text("kick.wav")), field(8, f32(0.9))) + field(11, field(16, i32(0))) +
        field(13, field(11, field(16, i32(0), field(22, f32(1.5)), field(8, f32(1.0))))))
    out(t, "small-integers.vlu", b"QVS0" + field(14, b"\1\x20") + field(23, b"\2\x08\0") +
        field(11, field(8, b"\1\3")) + field(13, field(11, field(8, b"\1\5"))))
    odd_paths = [("", p, 0.7) for p in ("pipe.wav", "folder.wav", "zero.wav", "short.wav", "missing.wav",
                                       "\\dev\\zero", "\\dev\\null", "drums", "..", ".", "samples\\hat.wav",
                                       "..\\samples\\kick.wav")]
    out(t, "odd-sample-paths.vlu", song(tracks=odd_paths, patterns=[beat], playlist=[[0]]))
    out(t, "odd-values.vlu", song(tempo=0.0, volume=-1.0, steps=65, beats=0, tracks=[("", "kick.wav", 1e30)],
                                  patterns=[("", {0: [note(0, 0.0, 1e30, -5), note(1, -1.0, -1.0, 1 << 30),
                                                      note(2, 1e30, 0.0, -(1 << 31))]})], playlist=[[0]]))
    out(t, "huge-tempo.vlu", song(tempo=3.0e38, volume=1e38, steps=1, beats=64, tracks=kit[:1],
                                  patterns=[("", {0: [note(0, 1e-30, 1e-30, 1)]})], playlist=[[0]]))
    out(t, "slow.vlu", song(tempo=1.0, steps=64, beats=64, tracks=kit[:1], patterns=[beat],
                            playlist=[[0, 255]]))
    out(t, "negative-steps.vlu", song(steps=-3, beats=-2, patterns=[beat], playlist=[[-1, 256, (1 << 31) - 1]]))
    out(t, "loop.vlu", song(patterns=[beat], playlist=[[0, 1, 2]], tail=field(24, i32(2), i32(-1))))
    out(t, "skipped-items.vlu", song(playlist=[[0]], tail=field(12, b"\6" + struct.pack("<I", 3) + b"abc",
                                                                 field(7, field(7, text("x"))), b"\1\1") +
                                     tag(0x81) + tag(0x22) + field(7, b"\2\1\2") + b"\0"))
    out(t, "block-past-end.vlu", b"QVS0" + field(12, b"\6" + struct.pack("<I", 0x7FFFFFFF)) + field(9, f64(90.0)))
    out(t, "corrupted.vlu", b"QVS0" + field(9, b"\1\5"))
    out(t, "not-a-song.vlu", b"RIFF----WAVE")
    out(t, "cut.vlu", song(tracks=kit, patterns=[beat], playlist=[[0]])[:150])
    out(t, "many-fields.vlu", b"QVS0" + b"".join(field(13, field(11, note(1))) for _ in range(45)) +
        b"".join(field(11, field(16, i32(3))) for _ in range(45)) +
        b"".join(field(10, field(8, f64(0.1))) for _ in range(45)))


# ---- BMP ---------------------------------------------------------------------------------

def bmp(width, height, bits=24, compression=0, info_size=40, masks=b"", offset=None, pixels=None,
        planes=1):
    row = (width * bits + 31) // 32 * 4
    if pixels is None:
        pixels = b"".join(bytes((x * 40 + y * 7 + c * 90) & 0xFF for x in range(abs(width))
                                for c in range(bits // 8)).ljust(row, b"\0") for y in range(abs(height)))
    info = struct.pack("<IiiHHIIiiII", info_size, width, height, planes, bits, compression, len(pixels),
                       2835, 2835, 0, 0)
    info = info.ljust(info_size, b"\0") if info_size >= 40 else info[:info_size]
    offset = 14 + len(info) + len(masks) if offset is None else offset
    body = info + masks
    body = body.ljust(offset - 14, b"\0") + pixels
    return b"BM" + struct.pack("<IHHI", 14 + len(body), 0, 0, offset) + body


def bitmap_corpus():
    t = "bitmap"
    usual = struct.pack("<III", 0xFF0000, 0xFF00, 0xFF)
    out(t, "rgb24-3x2.bmp", bmp(3, 2))
    out(t, "rgb24-10x10-frame.bmp", bmp(10, 10))
    out(t, "rgb24-4x10.bmp", bmp(4, 10))
    out(t, "rgb24-1x1.bmp", bmp(1, 1))
    out(t, "rgb24-top-down.bmp", bmp(5, -3))
    out(t, "rgb32-4x3.bmp", bmp(4, 3, bits=32))
    out(t, "rgb32-bitfields.bmp", bmp(4, 3, bits=32, compression=3, masks=usual))
    out(t, "rgb32-bitfields-other-masks.bmp", bmp(4, 3, bits=32, compression=3,
                                                  masks=struct.pack("<III", 0xFF, 0xFF00, 0xFF0000)))
    out(t, "v5-header.bmp", bmp(3, 3, info_size=124))
    out(t, "gap-before-pixels.bmp", bmp(3, 3, offset=200))
    # Near-valid: each stops at one check.
    out(t, "bm-only.bmp", b"BM")
    out(t, "header-cut.bmp", bmp(3, 2)[:40])
    out(t, "not-bm.bmp", b"MB" + bmp(3, 2)[2:])
    out(t, "core-header.bmp", bmp(3, 2, info_size=12))
    out(t, "paletted-8bit.bmp", bmp(4, 2, bits=8))
    out(t, "rle8.bmp", bmp(4, 2, bits=8, compression=1))
    out(t, "rgb16.bmp", bmp(4, 2, bits=16))
    out(t, "width0.bmp", bmp(0, 2, pixels=b""))
    out(t, "height0.bmp", bmp(3, 0, pixels=b""))
    out(t, "width-negative.bmp", bmp(-3, 2, pixels=b"\0" * 24))
    out(t, "width-huge.bmp", bmp(40000, 1, pixels=b"\0" * 64))
    out(t, "height-huge.bmp", bmp(1, -40000, pixels=b"\0" * 64))
    out(t, "rows-missing.bmp", bmp(8, 8)[:120])
    out(t, "offset-past-end.bmp", bmp(3, 2, offset=5000))


if __name__ == "__main__":
    wave_corpus()
    song_corpus()
    bitmap_corpus()
