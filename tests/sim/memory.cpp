// The simulated system's global memory: a fixed table of blocks whose handles are the
// addresses of their slots, so that a handle is never mistaken for the memory it stands for.
// A block is exactly the size asked for, and a guard follows it that no reader may touch.
#include <sanitizer/asan_interface.h>

#include <cstdlib>
#include <cstring>

#include "tests/sim/memory.h"
#include "tests/sim/sim_control.h"

namespace {

constexpr int BLOCK_SLOTS = 64;
// What a block holds when its owner did not ask for zeros: a text that relies on a zero fill
// it never asked for shows up as garbage.
constexpr unsigned char UNSET_BYTE = 0xCD;
// The guard after each block. AddressSanitizer reports any touch of it; without the
// sanitizer its bytes are not zero, so that a read running past a block's end brings back
// bytes the block never held. Its last byte is zero: even a runaway text search ends there.
constexpr SIZE_T GUARD_SIZE = 16;
constexpr unsigned char GUARD_BYTE = 0xEE;

struct Block {
  char* bytes;
  SIZE_T size;
  int locks;
  bool movable;
  bool live;
};

Block g_blocks[BLOCK_SLOTS];
bool g_failNextAlloc = false;
bool g_failNextLock = false;

Block* Live(HGLOBAL handle) {
  for (Block& block : g_blocks) {
    if (&block == handle && block.live) return &block;
  }
  return nullptr;
}

HGLOBAL NewBlock(UINT flags, SIZE_T size) {
  for (Block& block : g_blocks) {
    if (block.live) continue;
    // The system's own heap stands behind the simulated one.
    char* bytes = static_cast<char*>(malloc(size + GUARD_SIZE));
    if (!bytes) return nullptr;
    memset(bytes, (flags & GMEM_ZEROINIT) ? 0 : UNSET_BYTE, size);
    memset(bytes + size, GUARD_BYTE, GUARD_SIZE - 1);
    bytes[size + GUARD_SIZE - 1] = 0;
    ASAN_POISON_MEMORY_REGION(bytes + size, GUARD_SIZE);
    block = Block{bytes, size, 0, (flags & GMEM_MOVEABLE) != 0, true};
    return &block;
  }
  return nullptr;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  if (g_failNextAlloc) {
    g_failNextAlloc = false;
    return nullptr;
  }
  return NewBlock(flags, bytes);
}

LPVOID GlobalLock(HGLOBAL handle) {
  Block* block = Live(handle);
  if (g_failNextLock) {
    g_failNextLock = false;
    return nullptr;
  }
  if (!block) return nullptr;
  block->locks++;
  return block->bytes;
}

// Nonzero while the block stays locked, as on Windows.
BOOL GlobalUnlock(HGLOBAL handle) {
  Block* block = Live(handle);
  if (!block || block->locks == 0) return FALSE;
  block->locks--;
  return block->locks > 0;
}

// None on success; the handle itself when it is no live block.
HGLOBAL GlobalFree(HGLOBAL handle) {
  Block* block = Live(handle);
  if (!block) return handle;
  ASAN_UNPOISON_MEMORY_REGION(block->bytes + block->size, GUARD_SIZE);
  free(block->bytes);
  *block = Block{};
  return nullptr;
}

// 0 for a handle that is no live block, as on Windows.
SIZE_T GlobalSize(HGLOBAL handle) {
  Block* block = Live(handle);
  return block ? block->size : 0;
}

HGLOBAL SimBlockHolding(const char* bytes, SIZE_T size, bool terminated) {
  HGLOBAL handle = NewBlock(GMEM_MOVEABLE | GMEM_ZEROINIT, size + (terminated ? 1 : 0));
  if (handle) memcpy(Live(handle)->bytes, bytes, size);
  return handle;
}

const char* SimBlockBytes(HGLOBAL handle, SIZE_T* size) {
  Block* block = Live(handle);
  if (!block) return nullptr;
  *size = block->size;
  return block->bytes;
}

bool SimBlockMovable(HGLOBAL handle) {
  Block* block = Live(handle);
  return block && block->movable;
}

void SimBlocksReset() {
  for (Block& block : g_blocks) GlobalFree(&block);
  g_failNextAlloc = false;
  g_failNextLock = false;
}

void SimFailNextAlloc() {
  g_failNextAlloc = true;
}

void SimFailNextLock() {
  g_failNextLock = true;
}

int BlocksLive() {
  int count = 0;
  for (const Block& block : g_blocks) count += block.live ? 1 : 0;
  return count;
}
