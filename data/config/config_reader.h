#pragma once

#include <string>
#include <vector>

// Reads one table file's text, a JSON array of records with exactly the record's fields, into
// its records. Throws ConfigError naming the file, the row and the field for malformed JSON, a
// row that is not an object, an unknown or missing field, or a value of the wrong type.
// Defined for the twelve record types of config_records.h.
template <class R>
std::vector<R> ParseTable(const std::string& file, const std::string& text);
