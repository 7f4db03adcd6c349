# Writes a compiled resource file (RES) as a C++ source (OUT) that defines the simulated
# module's resource section, MODULE_RESOURCES: cmake -DRES=... -DOUT=... -P this file.
file(READ ${RES} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REPEAT "0x..," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUT}
  "// Written at build time from ${RES}.\n"
  "#include \"tests/sim/desktop.h\"\n\n"
  "const unsigned char MODULE_RESOURCES[] = {\n    ${bytes}\n};\n"
  "const DWORD MODULE_RESOURCES_SIZE = sizeof MODULE_RESOURCES;\n")
