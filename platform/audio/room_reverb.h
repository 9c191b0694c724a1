#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace plat::synth {

// A soft stereo room (parallel combs and allpasses per side) fed with a mono signal. It is a
// plain value: copying it keeps its state, so a loop can start every pass from the same room.
class RoomReverb {
 public:
  RoomReverb(float feedback, float damping);

  // The wet left and right for one input sample.
  std::pair<float, float> Process(float mono) {
    return {left_.Process(mono), right_.Process(mono)};
  }

 private:
  class Comb {
   public:
    Comb(size_t length, float feedback, float damping)
        : line_(length, 0.0f), feedback_(feedback), damping_(damping) {}
    float Process(float x) {
      float out = line_[pos_];
      filtered_ = out * (1.0f - damping_) + filtered_ * damping_;
      line_[pos_] = x + filtered_ * feedback_;
      pos_ = (pos_ + 1) % line_.size();
      return out;
    }

   private:
    std::vector<float> line_;
    size_t pos_ = 0;
    float feedback_;
    float damping_;
    float filtered_ = 0.0f;
  };

  class Allpass {
   public:
    explicit Allpass(size_t length) : line_(length, 0.0f) {}
    float Process(float x) {
      float delayed = line_[pos_];
      float out = delayed - x;
      line_[pos_] = x + delayed * 0.5f;
      pos_ = (pos_ + 1) % line_.size();
      return out;
    }

   private:
    std::vector<float> line_;
    size_t pos_ = 0;
  };

  class Side {
   public:
    Side(size_t spread, float feedback, float damping);
    float Process(float x) {
      float sum = 0.0f;
      for (Comb& c : combs_) sum += c.Process(x);
      for (Allpass& a : allpasses_) sum = a.Process(sum);
      return sum * 0.25f;
    }

   private:
    std::vector<Comb> combs_;
    std::vector<Allpass> allpasses_;
  };

  Side left_;
  Side right_;
};

}  // namespace plat::synth
