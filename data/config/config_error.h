#pragma once

#include <stdexcept>
#include <string>

// A table that cannot be used. what() is one line naming the file, the row (counted from 0, the
// first record being row 0) and the field, as far as they are known:
//   Level.json: row 3, field "ClientPerfume": perfume 12 does not exist (Perfume.json has 8 rows)
//   Chest.json: field "Weight": weights add up to 90, not 100
//   Day.json: missing file
class ConfigError : public std::runtime_error {
 public:
  static constexpr int kNoRow = -1;

  ConfigError(std::string file, int row, std::string field, std::string problem);

  const std::string& file() const { return file_; }
  int row() const { return row_; }
  const std::string& field() const { return field_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string file_;
  int row_;
  std::string field_;
  std::string problem_;
};
