#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora from the texts that the unit tests' tables hold.

Every string literal in tests/unit/*_test.cpp (adjacent literals joined, escapes decoded) is a
text someone thought worth a case. Each target gets them in its own input format:
  fuzz_expand: [code page][text]                        code pages 932 and 1252, CF_TEXT;
               [code page + 3][text as UTF-16]          the same as a Unicode copy
  fuzz_text:   [code page][pattern length][char code][pattern][text]
  fuzz_watch:  [code page] then events: two ticks to the first poll, the text copied, ticks
Each target also gets, as they are, the inputs that fuzzing found mishandled, kept in
tests/fuzz/findings/<target>.
Run it again after the tables change: python3 tests/fuzz/make_corpus.py
With --check it writes nothing and fails when the corpora are not what it would write: a
test runs that, so that a table that changes without its corpus is noticed.
"""
import hashlib
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
CORPUS = ROOT / "tests" / "fuzz" / "corpus"
FINDINGS = ROOT / "tests" / "fuzz" / "findings"

# A C++ token that may hold quotes: a comment, a character literal or a string literal.
TOKEN = re.compile(rb'//[^\n]*|/\*.*?\*/|\'(?:[^\'\\\n]|\\.)*\'|"((?:[^"\\\n]|\\.)*)"|\S', re.S)
SIMPLE_ESCAPES = {b"n": 10, b"r": 13, b"t": 9, b"0": 0, b"\\": 92, b'"': 34, b"'": 39,
                  b"a": 7, b"b": 8, b"f": 12, b"v": 11, b"?": 63}
TRIGGERS = (b".co", b".net", b"www", b"://")
READ_MAX = 1014

# fuzz_watch's operations (tests/fuzz/fuzz_watch.cpp, enum Operation).
OP_TICK = 0
OP_COPY_BYTES = 3
COPY_BYTES_MAX = 255


def decode(body):
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i:i + 1]
        if c != b"\\":
            out += c
            i += 1
            continue
        e = body[i + 1:i + 2]
        if e == b"x":
            m = re.match(rb"[0-9A-Fa-f]+", body[i + 2:])
            out.append(int(m.group(0), 16) & 0xFF)
            i += 2 + len(m.group(0))
        elif e in (b"u", b"U"):
            digits = 4 if e == b"u" else 8
            out += chr(int(body[i + 2:i + 2 + digits], 16)).encode()
            i += 2 + digits
        elif e in b"01234567" and e:
            m = re.match(rb"[0-7]{1,3}", body[i + 1:])
            out.append(int(m.group(0), 8) & 0xFF)
            i += 1 + len(m.group(0))
        else:
            out.append(SIMPLE_ESCAPES[e])
            i += 2
    return bytes(out)


def literals(code):
    """The string literals of code, adjacent ones joined, as byte strings."""
    joined = None
    for token in TOKEN.finditer(code):
        if token.group(1) is not None:
            joined = (joined or b"") + decode(token.group(1))
            continue
        if token.group(0).startswith((b"//", b"/*")):
            continue  # a comment between two literals still joins them
        if joined is not None:
            yield joined
        joined = None
    if joined is not None:
        yield joined


def texts():
    found = set()
    for source in sorted((ROOT / "tests" / "unit").glob("*_test.cpp")):
        code = re.sub(rb"^\s*#.*$", b"", source.read_bytes(), flags=re.M)  # no include paths
        for text in literals(code):
            if 0 < len(text) <= READ_MAX:
                found.add(text)
    return sorted(found)


# fuzz_expand's first byte: a code page of its three, and three more for a Unicode copy.
EXPAND_UNICODE = 3


def as_unicode(text):
    """The text as a Unicode program copies it: UTF-16 with its terminator. A text of code page
    932 bytes is taken as that; one that is neither UTF-8 nor code page 932 has no such copy."""
    for encoding in ("utf-8", "cp932"):
        try:
            return text.decode(encoding).encode("utf-16-le") + b"\0\0"
        except UnicodeDecodeError:
            pass
    return None


# Unicode copies whose UTF-8 meets a limit where only a cut at a character boundary is right:
# under 932, a read of 15 bytes and 333 snowmen ends exactly at the read limit; under 1252, a
# list of 32,765 bytes (a final volume line after the append limit) has a snowman across the
# write limit.
SNOWMAN = "\u2603"
AT_THE_LIMITS = [(0, "a://b/img1-3/xx" + SNOWMAN * 400),
                 (1, "a://b/R00/" + SNOWMAN * 186 + "xxx1-400")]


def corpora():
    """Each target's seeds, by file name."""
    all_texts = texts()
    addresses = [t for t in all_texts if any(trigger in t for trigger in TRIGGERS)]
    watched = [t for t in all_texts
               if (any(trigger in t for trigger in TRIGGERS) or t.lower().startswith(b"clip"))
               and len(t) <= COPY_BYTES_MAX]
    inputs = {
        "fuzz_expand": [bytes([cp]) + t for t in addresses for cp in (0, 1)] +
                       [bytes([EXPAND_UNICODE + cp]) + as_unicode(t) for t in addresses
                        for cp in (0, 1) if as_unicode(t)] +
                       [bytes([EXPAND_UNICODE + cp]) + as_unicode(t.encode())
                        for cp, t in AT_THE_LIMITS],
        # Shift JIS, the pattern "://", the character "-"; the double-byte ~ for the rest.
        "fuzz_text": [bytes([0, 3, 0x00, 0x2D]) + b"://" + t for t in all_texts] +
                     [bytes([0, 3, 0x81, 0x7E]) + b"www" + t for t in addresses],
        "fuzz_watch": [bytes([0, OP_TICK, OP_TICK, OP_COPY_BYTES, len(t)]) + t +
                       bytes([OP_TICK] * 4) for t in watched],
    }
    for target, seeds in inputs.items():
        found = FINDINGS / target
        seeds += [path.read_bytes() for path in sorted(found.iterdir())] if found.is_dir() else []
    return {target: {hashlib.sha1(data).hexdigest(): data for data in seeds}
            for target, seeds in inputs.items()}


def write(target, seeds):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.iterdir():
        old.unlink()
    for name, data in seeds.items():
        (folder / name).write_bytes(data)
    print(f"{target}: {len(seeds)} seeds")


def stale(target, seeds):
    """What differs between the committed corpus of target and seeds, as lines to print."""
    folder = CORPUS / target
    found = {path.name: path.read_bytes() for path in folder.iterdir()} if folder.is_dir() else {}
    missing = sorted(set(seeds) - set(found))
    extra = sorted(set(found) - set(seeds))
    changed = sorted(name for name in set(seeds) & set(found) if seeds[name] != found[name])
    return ([f"{target}: missing {name}" for name in missing] +
            [f"{target}: not from any table {name}" for name in extra] +
            [f"{target}: changed {name}" for name in changed])


def main():
    if sys.argv[1:] == ["--check"]:
        differences = [line for target, seeds in corpora().items()
                       for line in stale(target, seeds)]
        for line in differences:
            print(line)
        if differences:
            print("the seed corpora are stale: python3 tests/fuzz/make_corpus.py writes them")
            return 1
        print("the seed corpora hold the texts of the tables")
        return 0
    if sys.argv[1:]:
        print("usage: make_corpus.py [--check]", file=sys.stderr)
        return 2
    for target, seeds in corpora().items():
        write(target, seeds)
    return 0


if __name__ == "__main__":
    sys.exit(main())
