#!/usr/bin/env python3
"""Generates src/platform/cp936_table.inc, the code page 936 tables of
src/platform/codepage.cpp.

Rerun (from the repository root, any Python 3.8+, standard library only):

    python3 tools/gen_cp936_table.py            # writes src/platform/cp936_table.inc
    python3 tools/gen_cp936_table.py --verify   # also compares with the other sources found

The output is deterministic; commit it together with any change to this script.

What the tables hold
--------------------
1. kDoubleByte: Microsoft's code page 936 for the two-byte codes, lead 0x81..0xFE
   and trail 0x40..0xFF (126 x 192 uint16; 0 = no character, which is the case
   for trail 0x7F and 0xFF only). Single bytes are done in code: 0x00..0x7F are
   ASCII and 0x80 is U+20AC.
2. kFourByteRuns: GB18030 four-byte sequences 0x81308130..0x8431A439 (linear
   index 0..39419) to BMP code points, as runs of consecutive code points.
   Supplementary planes use the linear rule from 0x90308130 in code, no table.

Source and adjustments
----------------------
Base: Python's "gbk" codec (CJKCodecs). It agrees with glibc iconv "CP936"
(an alias of glibc's GBK) on every code either of them maps, and with
Microsoft's table on every code it maps; it only maps fewer codes. Adjusted:

* 0x80 -> U+20AC. Microsoft added the euro sign as the single byte 0x80;
  Python's gbk leaves 0x80 undefined (glibc maps it).
* The 2,149 two-byte codes Python's gbk (and glibc) leave undefined get the
  private-use code points Microsoft's table gives them, which are the
  GB18030-2000 assignments:
    - user-defined area AAA1..AFFE -> U+E000..U+E233,
    - user-defined area F8A1..FEFE -> U+E234..U+E4C5,
    - user-defined area A140..A7A0 -> U+E4C6..U+E765,
    - every other undefined cell, in code order -> U+E766..U+E864
      (A2AB..A2B0, A2E3 (U+E76C; Microsoft's euro is 0x80), A6D9..A6DF,
      A8BC (U+E7C7), A8BF (U+E7C8), A989..A995, FE50..FEA0, ...).
  GB18030 later gave some of these cells real characters (A8BF U+01F9,
  A989..A995 U+303E and U+2FF0..U+2FFB, FE50.. radicals and CJK Extension A,
  A2E3 U+20AC); Python's "gb18030" decodes those, Microsoft's 936 does not,
  so those cells keep the private-use values here.
* 0xFF is left undefined (Windows decodes it to U+F8F5 by a best-fit rule; it
  is no GBK character, and we report it as an invalid byte).

Four-byte part: Python's "gb18030" codec (GB18030-2000 ranges), decoding every
linear index 0..39419. Adjusted: the 80 characters that GB18030 puts on the
two-byte cells above (U+01F9, U+303E, U+2FF0..U+2FFB, U+2E81, U+3473, ...)
have no code here otherwise, because those cells decode to private-use
characters as Microsoft's do. Each of them takes the four-byte slot that
GB18030-2000 gives to the private-use character now on its cell (for example
U+01F9 <-> 0x8336C830, the slot of U+E7C8), the same swap GB18030-2005 made
for A8BC/U+1E3F. So every character of the BMP outside GBK has exactly one
four-byte code, and encoding then decoding is lossless.

--verify compares the finished two-byte table with the sources this machine
has: glibc iconv "CP936" and "GB18030" (through libc), Python "gb18030",
Perl Encode "cp936" and ICU's "windows-936-2000" (uconv); the last two are
Microsoft's table and must agree exactly, apart from 0xFF.
"""

import argparse
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "src", "platform", "cp936_table.inc")

LEADS = range(0x81, 0xFF)
TRAILS = [t for t in range(0x40, 0xFF) if t != 0x7F]
FOUR_BYTE_BMP_COUNT = 39420  # 0x81308130 .. 0x8431A439


def decode_or_none(codec, data):
    try:
        text = data.decode(codec)
    except UnicodeDecodeError:
        return None
    return ord(text) if len(text) == 1 else None


def user_defined(lead, trail):
    """Private-use code point of a GBK user-defined cell, or None."""
    if 0xAA <= lead <= 0xAF and trail >= 0xA1:
        return 0xE000 + (lead - 0xAA) * 94 + (trail - 0xA1)
    if 0xF8 <= lead <= 0xFE and trail >= 0xA1:
        return 0xE234 + (lead - 0xF8) * 94 + (trail - 0xA1)
    if 0xA1 <= lead <= 0xA7 and trail <= 0xA0:
        return 0xE4C6 + (lead - 0xA1) * 96 + (trail - 0x40 - (trail > 0x7F))
    return None


def build_double_byte():
    """{lead << 8 | trail: code point} for all of Microsoft's two-byte codes."""
    table = {}
    next_pua = 0xE766
    for lead in LEADS:
        for trail in TRAILS:
            code = lead << 8 | trail
            gbk = decode_or_none("gbk", bytes([lead, trail]))
            pua = user_defined(lead, trail)
            if gbk is not None:
                assert pua is None, hex(code)
                table[code] = gbk
            elif pua is not None:
                table[code] = pua
            else:
                table[code] = next_pua
                next_pua += 1
    assert next_pua == 0xE865, hex(next_pua)
    return table


def linear_to_bytes(index):
    return bytes([0x81 + index // 12600, 0x30 + index // 1260 % 10,
                  0x81 + index // 10 % 126, 0x30 + index % 10])


def bytes_to_linear(b):
    return (((b[0] - 0x81) * 10 + (b[1] - 0x30)) * 126 + (b[2] - 0x81)) * 10 + (b[3] - 0x30)


def build_four_byte(double_byte):
    """List of BMP code points for linear indices 0..39419."""
    linear = [decode_or_none("gb18030", linear_to_bytes(i)) for i in range(FOUR_BYTE_BMP_COUNT)]
    assert None not in linear
    ours = {u: code for code, u in double_byte.items()}
    swaps = []
    for code, u in double_byte.items():
        gb = decode_or_none("gb18030", bytes([code >> 8, code & 0xFF]))
        if gb is None or gb == u or gb in ours or gb == 0x20AC:
            continue
        # gb would be lost: its GB18030 cell is Microsoft's private-use u here.
        four = chr(u).encode("gb18030")
        assert len(four) == 4, hex(u)
        slot = bytes_to_linear(four)
        assert linear[slot] == u
        linear[slot] = gb
        swaps.append((gb, u, slot))
    assert len(swaps) == 80, len(swaps)
    return linear, swaps


def runs_of(linear):
    runs = []
    for i, u in enumerate(linear):
        if runs and runs[-1][1] + runs[-1][2] == u and runs[-1][0] + runs[-1][2] == i:
            runs[-1][2] += 1
        else:
            runs.append([i, u, 1])
    return runs


def check(double_byte, linear):
    # Every BMP character but surrogates has exactly one code.
    encodable = set(range(0x80)) | {0x20AC} | set(double_byte.values())
    assert len(set(double_byte.values())) == len(double_byte)
    four = {}
    for i, u in enumerate(linear):
        if u in encodable:
            assert u == 0xE76C, hex(u)  # GB18030's slot for A2E3's character
            continue
        assert u not in four, hex(u)
        four[u] = i
    for u in range(0x10000):
        if not 0xD800 <= u <= 0xDFFF:
            assert (u in encodable) != (u in four), hex(u)


def verify(double_byte):
    """Compares with the other sources this machine has; prints the differences."""
    ours = dict(double_byte)
    ours[0x80] = 0x20AC
    codes = [0xFF] + sorted(ours)
    raw = {c: bytes([c]) if c < 0x100 else bytes([c >> 8, c & 0xFF]) for c in codes}

    sources = {"python gb18030": {c: decode_or_none("gb18030", raw[c]) for c in codes},
               "python gbk": {c: decode_or_none("gbk", raw[c]) for c in codes}}
    try:
        import ctypes
        libc = ctypes.CDLL(None)
        libc.iconv_open.restype = ctypes.c_void_p
        libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        libc.iconv.restype = ctypes.c_size_t
        libc.iconv.argtypes = [ctypes.c_void_p] + [ctypes.c_void_p] * 4
        for name in ("CP936", "GB18030"):
            cd = libc.iconv_open(b"UTF-32LE", name.encode())
            if cd in (None, ctypes.c_void_p(-1).value):
                continue
            got = {}
            for c in codes:
                src = ctypes.create_string_buffer(raw[c], len(raw[c]))
                dst = ctypes.create_string_buffer(16)
                sp, sl = ctypes.c_void_p(ctypes.addressof(src)), ctypes.c_size_t(len(raw[c]))
                dp, dl = ctypes.c_void_p(ctypes.addressof(dst)), ctypes.c_size_t(16)
                libc.iconv(cd, None, None, None, None)
                r = libc.iconv(cd, ctypes.byref(sp), ctypes.byref(sl), ctypes.byref(dp),
                               ctypes.byref(dl))
                ok = r != ctypes.c_size_t(-1).value and sl.value == 0 and dl.value == 12
                got[c] = int.from_bytes(dst.raw[:4], "little") if ok else None
            sources["glibc " + name] = got
    except OSError:
        pass

    lines = b"\n".join(raw[c] for c in codes) + b"\n"
    for label, cmd in (("perl Encode cp936",
                        ["perl", "-MEncode", "-ne",
                         "chomp; my $s = eval { decode('cp936', $_, Encode::FB_CROAK) };"
                         "print defined($s) && length($s) == 1 ? ord($s) : '-', qq(\\n)"]),
                       ("ICU windows-936-2000",
                        ["uconv", "-f", "windows-936-2000", "-t", "UTF-8",
                         "--from-callback", "escape-icu"])):
        # One code per line; a code the converter rejects comes out as an escape
        # longer than one character.
        try:
            out = subprocess.run(cmd, input=lines, capture_output=True, check=True).stdout
            vals = out.decode().split("\n")
            if label.startswith("perl"):
                sources[label] = {c: None if v == "-" else int(v) for c, v in zip(codes, vals)}
            else:
                sources[label] = {c: ord(v) if len(v) == 1 else None for c, v in zip(codes, vals)}
        except (OSError, subprocess.CalledProcessError):
            print(f"{label}: not available", file=sys.stderr)

    for label, got in sources.items():
        missing = [c for c in codes if got.get(c) is None and c in ours]
        extra = [c for c in codes if got.get(c) is not None and c not in ours]
        differ = [c for c in codes if got.get(c) is not None and c in ours and got[c] != ours[c]]
        print(f"{label}: {len(differ)} differ, {len(missing)} undefined there,"
              f" {len(extra)} defined only there")
        for c in differ[:12] + extra[:4]:
            theirs = got[c]
            mine = f"U+{ours[c]:04X}" if c in ours else "undefined"
            print(f"    {c:04X}: here {mine}, there U+{theirs:04X}")


def write(double_byte, runs, swaps):
    out = []
    out.append("// Generated by tools/gen_cp936_table.py; do not edit. Rerun the script instead.\n")
    out.append("// Microsoft code page 936 two-byte codes: kDoubleByte[(lead - 0x81) * 192 +\n")
    out.append("// (trail - 0x40)], 0 where the pair is no character.\n")
    out.append("static constexpr std::uint16_t kDoubleByte[126 * 192] = {\n")
    for lead in LEADS:
        row = [double_byte.get(lead << 8 | t, 0) for t in range(0x40, 0x100)]
        out.append(f"    // lead 0x{lead:02X}\n")
        for i in range(0, 192, 12):
            out.append("    " + " ".join(f"0x{u:04X}," for u in row[i:i + 12]) + "\n")
    out.append("};\n\n")
    out.append("// GB18030 four-byte codes of the BMP: linear index (0 = 0x81308130) to code\n")
    out.append("// point, as runs sorted by linear index. These codes moved for the\n")
    out.append("// characters whose GB18030 two-byte cell is private use in code page 936:\n")
    for gb, u, slot in sorted(swaps):
        out.append(f"//   U+{gb:04X} <-> {linear_to_bytes(slot).hex().upper()} (GB18030's code of U+{u:04X})\n")
    out.append(f"static constexpr FourByteRun kFourByteRuns[{len(runs)}] = {{\n")
    for i in range(0, len(runs), 4):
        out.append("    " + " ".join(f"{{{a}, 0x{b:04X}, {n}}}," for a, b, n in runs[i:i + 4]) + "\n")
    out.append("};\n")
    with open(OUT, "w", encoding="ascii", newline="\n") as f:
        f.write("".join(out))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--verify", action="store_true",
                        help="compare with glibc iconv, Python, Perl and ICU where present")
    args = parser.parse_args()
    double_byte = build_double_byte()
    linear, swaps = build_four_byte(double_byte)
    check(double_byte, linear)
    runs = runs_of(linear)
    write(double_byte, runs, swaps)
    print(f"wrote {os.path.relpath(OUT, ROOT)}: {len(double_byte)} two-byte codes,"
          f" {len(runs)} four-byte runs")
    if args.verify:
        verify(double_byte)


if __name__ == "__main__":
    main()
