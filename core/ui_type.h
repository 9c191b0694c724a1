#pragma once

#include <string>

// Describes a screen: the resource path of its template and its key, the text after the last
// "/" of the path (the whole path when it has none).
class UIType {
 public:
  explicit UIType(std::string path)
      : Path(std::move(path)), Name(Path.substr(Path.find_last_of('/') + 1)) {}
  const std::string Path;
  const std::string Name;
};
