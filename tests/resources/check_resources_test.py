#!/usr/bin/env python3
"""The resource check must fail on a spoilt Quenlix.exe, naming what is wrong.

Usage: check_resources_test.py QUENLIX_EXE

Makes copies of a good executable, each with one fault of the kind the check is there to
catch, and runs check_resources.py on the good file and on each copy: the good one must pass,
each spoilt one must fail with a line naming the faulty field.
"""

import os
import struct
import subprocess
import sys
import tempfile

import pefile

from check_resources import BITMAPINFOHEADER_SIZE, DS_CENTER, MAX_EXE_BYTES

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_resources.py")

DIALOG_STYLE = 12  # in DLGTEMPLATEEX: dlgVer, signature, helpID, exStyle, then the style
GREY_ENTRY = 7  # the palette entry C0 C0 C0
PE_SIGNATURE_SIZE = 4
SYMBOL_COUNT = 12  # in the COFF file header, which follows the PE signature


def resource(pe, kind):
    """The file offset of the first resource of a type, and its type's directory entry."""
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id == pefile.RESOURCE_TYPE[kind]:
            leaf = entry.directory.entries[0].directory.entries[0].data.struct
            return pe.get_offset_from_rva(leaf.OffsetToData), entry
    raise LookupError("no resource of type " + kind)


def spoilt_copies(data):
    """(what is wrong, the line the check must print, the spoilt bytes) for each fault."""
    pe = pefile.PE(data=data)
    dialog, _ = resource(pe, "RT_DIALOG")
    _, group = resource(pe, "RT_GROUP_ICON")
    icon, _ = resource(pe, "RT_ICON")
    style = struct.unpack_from("<I", data, dialog + DIALOG_STYLE)[0]

    def changed(offset, new):
        copy = bytearray(data)
        copy[offset:offset + len(new)] = new
        return bytes(copy)

    ok_title = data.index("OK\0".encode("utf-16-le"), dialog)
    msvcrt = data.index(b"msvcrt.dll")
    symbols = pe.DOS_HEADER.e_lfanew + PE_SIGNATURE_SIZE + SYMBOL_COUNT
    return (
        ("the dialog not centred", "FAIL dialog style:",
         changed(dialog + DIALOG_STYLE, struct.pack("<I", style & ~DS_CENTER))),
        ("the OK button's title", 'FAIL control 1 (OK button) title: expected "OK", found "OX"',
         changed(ok_title + 2, b"X")),
        ("the icon group turned into data", "FAIL icon groups (name, language):",
         changed(group.struct.get_file_offset(), bytes([pefile.RESOURCE_TYPE["RT_RCDATA"]]))),
        ("a palette colour of the icon", "palette entries that differ",
         changed(icon + BITMAPINFOHEADER_SIZE + 4 * GREY_ENTRY, b"\0")),
        ("a DLL that Windows lacks", "FAIL imported DLLs that are not part of Windows",
         changed(msvcrt, b"msvcrX.dll")),
        ("symbols left in", "FAIL COFF symbols:", changed(symbols, struct.pack("<I", 1))),
        ("too big", "FAIL file size at most %d bytes" % MAX_EXE_BYTES,
         data + bytes(MAX_EXE_BYTES)),
    )


def run_check(path):
    result = subprocess.run([sys.executable, CHECK, path], stdout=subprocess.PIPE,
                            universal_newlines=True)
    return result.returncode, result.stdout


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.split("\n\n")[1])
    with open(sys.argv[1], "rb") as exe:
        data = exe.read()
    cases = spoilt_copies(data)
    failures = []
    status, output = run_check(sys.argv[1])
    if status != 0:
        failures.append("the good file fails:\n" + output)
    with tempfile.TemporaryDirectory() as folder:
        for what, line, spoilt in cases:
            path = os.path.join(folder, "spoilt.exe")
            with open(path, "wb") as exe:
                exe.write(spoilt)
            status, output = run_check(path)
            if status != 1 or line not in output:
                failures.append("%s: expected exit 1 and '%s', got exit %d:\n%s"
                                % (what, line, status, output))
    for failure in failures:
        print("FAIL " + failure)
    print("check_resources_test: %d of %d cases failed"
          % (len(failures), 1 + len(cases)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
