#include "core/game_control.h"

#include "core/constant.h"
#include "core/customer_queue.h"
#include "frame/sound_manager.h"

void GameControl::Start() {
  if (Frame::SoundManager* sound = Frame::SoundManager::instance()) {
    sound->PlayOnce(Constant::sound.Main01Music, 1.0f, true);
  }
  if (CustomerQueue* queue = CustomerQueue::Instance()) queue->RefreshClients();
}
