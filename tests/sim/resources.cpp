// The simulated module's resources: the resource file that the resource compiler makes of
// res/quenlix.rc, linked in whole as MODULE_RESOURCES. A resource is found by type and name as
// FindResource finds it, and a dialog template is read as the dialog manager reads it. Both
// layouts are the documented ones: a resource file is a run of RESOURCEHEADER records, each
// followed by its data; a dialog template is a DLGTEMPLATEEX followed by its DLGITEMTEMPLATEEX
// items. No read goes past the data it reads from.
#include <string>

#include "tests/sim/desktop.h"

namespace {

constexpr WORD RT_DIALOG = 5;
constexpr WORD ORDINAL_MARK = 0xFFFF;  // a type, name, class or title given by number follows
constexpr WORD EXTENDED_VERSION = 1;   // DLGTEMPLATEEX; the older DLGTEMPLATE is not read
constexpr WORD EXTENDED_SIGNATURE = 0xFFFF;
constexpr DWORD DS_SETFONT = 0x40;  // the template names a font after its title
constexpr DWORD ALIGNMENT = 4;      // records and items start on a DWORD boundary
constexpr DWORD RECT_BYTES = 8;     // x, y, cx, cy: four shorts
constexpr DWORD FONT_BYTES = 6;     // point size, weight, italic, character set
constexpr DWORD HELP_AND_EX_STYLE_BYTES = 8;
constexpr DWORD RECORD_SIZES_BYTES = 8;  // a record's data size and header size

// Little-endian reads from a span of bytes, relative to its start; a read that would go past
// its end reads nothing and leaves ok false.
struct Reader {
  const unsigned char* data;
  DWORD size;
  DWORD at;
  bool ok;

  bool Has(DWORD count) {
    ok = ok && at <= size && count <= size - at;
    return ok;
  }
  void Skip(DWORD count) {
    if (Has(count)) at += count;
  }
  void Align() { Skip((ALIGNMENT - at % ALIGNMENT) % ALIGNMENT); }
  WORD Word() {
    if (!Has(sizeof(WORD))) return 0;
    WORD value = static_cast<WORD>(data[at] | data[at + 1] << 8);
    at += sizeof(WORD);
    return value;
  }
  DWORD Dword() {
    DWORD low = Word();
    return low | static_cast<DWORD>(Word()) << 16;
  }
};

// A type, name, class or title: a number, or a string (empty for none).
struct NameOrOrdinal {
  bool isOrdinal;
  WORD ordinal;
  std::u16string text;
};

// A UTF-16 string whose first code unit has been read already, up to and past its terminator.
void ReadStringFrom(Reader& r, WORD first, std::u16string* text) {
  text->clear();
  for (WORD unit = first; r.ok && unit != 0; unit = r.Word()) *text += static_cast<char16_t>(unit);
}

void ReadNameOrOrdinal(Reader& r, NameOrOrdinal* out) {
  WORD first = r.Word();
  out->isOrdinal = first == ORDINAL_MARK;
  out->ordinal = out->isOrdinal ? r.Word() : 0;
  ReadStringFrom(r, out->isOrdinal ? 0 : first, &out->text);
}

char16_t UpperAscii(char16_t unit) {
  return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - (u'a' - u'A')) : unit;
}

// Resource names are matched without regard to ASCII case.
bool SameName(const NameOrOrdinal& stored, LPCWSTR name) {
  if (stored.isOrdinal) return false;
  size_t i = 0;
  for (; name[i] != 0; ++i) {
    if (i == stored.text.size() || UpperAscii(stored.text[i]) != UpperAscii(name[i])) return false;
  }
  return i == stored.text.size();
}

// The data of the resource of that type and name.
bool FindResourceData(WORD type, LPCWSTR name, Reader* found) {
  Reader file = {MODULE_RESOURCES, MODULE_RESOURCES_SIZE, 0, true};
  while (file.ok && file.at < file.size) {
    DWORD start = file.at;
    DWORD dataSize = file.Dword();
    DWORD headerSize = file.Dword();
    if (headerSize < RECORD_SIZES_BYTES) return false;  // a record that would not move on
    NameOrOrdinal resourceType;
    NameOrOrdinal resourceName;
    ReadNameOrOrdinal(file, &resourceType);
    ReadNameOrOrdinal(file, &resourceName);
    file.at = start;
    file.Skip(headerSize);
    DWORD dataAt = file.at;
    file.Skip(dataSize);
    file.Align();
    if (file.ok && resourceType.isOrdinal && resourceType.ordinal == type &&
        SameName(resourceName, name)) {
      *found = Reader{MODULE_RESOURCES + dataAt, dataSize, 0, true};
      return true;
    }
  }
  return false;
}

}  // namespace

bool DialogTemplateLoad(LPCWSTR name, DialogTemplate* out) {
  Reader r;
  if (!FindResourceData(RT_DIALOG, name, &r)) return false;
  WORD version = r.Word();
  WORD signature = r.Word();
  if (version != EXTENDED_VERSION || signature != EXTENDED_SIGNATURE) return false;
  r.Skip(HELP_AND_EX_STYLE_BYTES);
  DWORD style = r.Dword();
  WORD count = r.Word();
  r.Skip(RECT_BYTES);
  NameOrOrdinal menu;
  NameOrOrdinal windowClass;
  std::u16string text;
  ReadNameOrOrdinal(r, &menu);
  ReadNameOrOrdinal(r, &windowClass);
  ReadStringFrom(r, r.Word(), &text);  // the title
  if (style & DS_SETFONT) {
    r.Skip(FONT_BYTES);
    ReadStringFrom(r, r.Word(), &text);  // the typeface
  }
  if (count > TEMPLATE_CONTROLS_MAX) return false;
  out->count = count;
  for (int i = 0; i < count; ++i) {
    ControlTemplate& control = out->controls[i];
    r.Align();
    r.Skip(HELP_AND_EX_STYLE_BYTES);
    control.style = r.Dword();
    r.Skip(RECT_BYTES);
    control.id = static_cast<int>(r.Dword());
    NameOrOrdinal controlClass;
    NameOrOrdinal title;
    ReadNameOrOrdinal(r, &controlClass);
    ReadNameOrOrdinal(r, &title);
    r.Skip(r.Word());  // creation data
    control.classAtom = controlClass.isOrdinal ? controlClass.ordinal : 0;
    control.text = title.isOrdinal ? std::u16string() : title.text;
  }
  return r.ok;
}
