#pragma once

#include <string>
#include <vector>

#include "data/save/json_data.h"

// Turns the save tree into its stored text and back.
namespace SaveCodec {

// Indented JSON, members in declaration order.
std::string Write(const JsonData& data);

struct ReadResult {
  bool parsed = false;           // false: the text is not JSON of an object at all
  std::string error;             // why it did not parse
  std::vector<std::string> notes;  // fields that were missing or unusable and took defaults
  JsonData data;
};

// Reads a stored text; every field that is missing or of the wrong kind keeps its default.
ReadResult Read(const std::string& text);

}  // namespace SaveCodec
