#include "platform/sdl/primary_pointer.h"

namespace plat {

bool PrimaryPointer::Accept(const PointerEvent& event) {
  const bool own =
      event.touch ? owner_ == Owner::Finger && finger_ == event.finger : owner_ == Owner::Mouse;
  switch (event.type) {
    case PointerEvent::Type::Press:
      if (owner_ != Owner::None) return false;
      owner_ = event.touch ? Owner::Finger : Owner::Mouse;
      finger_ = event.finger;
      return true;
    case PointerEvent::Type::Move:
      // A mouse moving with no button down still points; a finger only while it is the one.
      return own || (!event.touch && owner_ == Owner::None);
    case PointerEvent::Type::Release:
      if (!own) return false;
      owner_ = Owner::None;
      return true;
  }
  return false;
}

}  // namespace plat
