/*
 * Reads the burst tuning that CoinFly3D::FlyUI turns into one tween sequence per coin.
 */
#include "tools/coin_boom_data.h"

#include "platform/scene/templates.h"

void BoomData::Deserialize(plat::FieldReader& fields) {
  fields.Get("boomTime", boomTime);
  fields.Get("boomRange", boomRange);
  fields.Get("delayTime", delayTime);
  fields.Get("maxOffsetTime", maxOffsetTime);
  fields.Get("flyTime", flyTime);
}
