/*
 * Composes the one-line text of a table error once, when the error is constructed, and stores the
 * parts it was made from beside it.
 */
#include "data/config/config_error.h"

#include <algorithm>

namespace {

std::string Compose(const std::string& file, int row, const std::string& field,
                    const std::string& problem) {
  std::string s = file + ": ";
  if (row != ConfigError::kNoRow) s += "row " + std::to_string(row);
  if (!field.empty())
    s += std::string(row != ConfigError::kNoRow ? ", " : "") + "field \"" + field + "\"";
  if (row != ConfigError::kNoRow || !field.empty()) s += ": ";
  s += problem;
  // The message is one line wherever it ends up (exit message, log).
  std::replace_if(
      s.begin(), s.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return s;
}

}  // namespace

// The base class is initialised before the members, so Compose reads all the parameters while they
// are still whole; only afterwards are the strings moved out.
ConfigError::ConfigError(std::string file, int row, std::string field, std::string problem)
    : std::runtime_error(Compose(file, row, field, problem)),
      file_(std::move(file)),
      row_(row),
      field_(std::move(field)),
      problem_(std::move(problem)) {}
