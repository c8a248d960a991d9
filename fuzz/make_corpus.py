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


if __name__ == "__main__":
    wave_corpus()
