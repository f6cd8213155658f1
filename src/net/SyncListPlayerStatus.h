#pragma once
// The lobby's synchronised slot list. An item travels as its ready flag (a
// bool byte), then platform, highlighted and chosen character, each a fixed
// 32-bit little-endian integer: 13 bytes.

#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/SyncList.h"
#include "frame/ports/ILANGameNetworkReceiver.h"

namespace game {

inline constexpr int kPlayerStatusBytes = 13;

void NetWrite(engine::NetworkWriter& w, const PlayerStatus& v);
void NetRead(engine::NetworkReader& r, PlayerStatus& v);

using SyncListPlayerStatus = engine::SyncList<PlayerStatus>;

}  // namespace game
