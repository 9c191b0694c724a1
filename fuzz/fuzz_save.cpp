// Any stored save text: reading never fails but by its result, and what it reads is stable —
// written and read again, it gives the same tree, as one the game can use as it stands.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/save/save_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const SaveCodec::ReadResult r = SaveCodec::Read(text);
  if (!r.parsed) return 0;
  const std::string written = SaveCodec::Write(r.data);
  const SaveCodec::ReadResult again = SaveCodec::Read(written);
  if (!again.parsed || again.repaired || !(again.data == r.data)) std::abort();
  if (SaveCodec::Write(again.data) != written) std::abort();
  return 0;
}
