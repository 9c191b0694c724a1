#pragma once

namespace plat {
class FieldReader;
}

// The tuning of one coin burst, in seconds and canvas units. Template fields: "boomTime",
// "boomRange", "delayTime", "maxOffsetTime", "flyTime"; those given replace the defaults.
struct BoomData {
  float boomTime = 0.4f;       // the spread out of the button
  float boomRange = 200.0f;    // radius of the spread
  float delayTime = 0.2f;      // hover before flying
  float maxOffsetTime = 0.5f;  // largest random extra hover per coin
  float flyTime = 0.8f;        // the flight to the counter

  void Deserialize(plat::FieldReader& fields);
};
