#pragma once

#include <string>
#include <vector>

#include "data/save/json_data.h"

// Turns the save tree into its stored text and back.
namespace SaveCodec {

// Indented JSON, members in declaration order.
std::string Write(const JsonData& data);

struct ReadResult {
  bool parsed = false;             // false: the text is not JSON of an object at all
  std::string error;               // why it did not parse
  std::vector<std::string> notes;  // fields that were missing, unusable or brought into range
  // Some value could not be used as it stands (wrong kind, out of range): the stored text is
  // not what the game would write, so it is to be kept before the save is written again.
  bool repaired = false;
  JsonData data;
};

// Reads a stored text. A missing field keeps its default; one of the wrong kind takes its
// default and one out of range is brought into it (both marked as repaired); members this
// version does not know are kept in data.unknown. Never throws.
ReadResult Read(const std::string& text);

}  // namespace SaveCodec
