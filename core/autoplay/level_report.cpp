/*
 * Writes one played level as a single JSON object, its keys in the order they are added, and
 * leaves out stars, total and scores when the level was skipped.
 */
#include "core/autoplay/level_report.h"

#include <cmath>
#include <nlohmann/json.hpp>

std::string LevelReport::ToJsonLine() const {
  nlohmann::ordered_json j;
  j["level"] = level;
  j["day"] = day;
  if (sentAway) {
    j["sentAway"] = true;
  } else {
    j["stars"] = stars;
    j["total"] = total;
    nlohmann::ordered_json categories = nlohmann::ordered_json::object();
    for (const auto& [name, value] : scores) categories[name] = value;
    j["scores"] = std::move(categories);
  }
  j["coins"] = coins;
  j["earned"] = earned;
  j["spent"] = spent;
  j["keys"] = keys;
  // Kept to hundredths: 83.4567 is written as 83.46.
  j["gameSeconds"] = std::round(gameSeconds * 100.0) / 100.0;
  return j.dump();
}
