/*
 * Applies the host's travel rules one after another, so the refusal text names the first rule that
 * fails and is left untouched when travel is allowed.
 */
#include "level/RoomTravel.h"

#include <fmt/format.h>

#include "level/RoomExit.h"

namespace game {

bool RoomTravel::Check(const View& view, engine::Vector3Int pos, RoomExitLocation location, std::string& refusal) {
    auto refuse = [&](std::string why) {
        refusal = std::move(why);
        return false;
    };
    if (!view.hasMap) return refuse("there is no level map");
    if (view.isLost) return refuse("the level map is lost");
    if (view.roomLocked) return refuse("a room task holds the current room");
    if (view.cutscenePlaying) return refuse("a cut-scene is playing");
    if (!view.current) return refuse("there is no current room");
    // A view that lacks this callback is refused here, since calling an empty std::function would
    // throw.
    if (!view.isRoom || !view.isRoom(pos)) return refuse("the cell is no room of the map");
    if (pos == *view.current) return refuse("it is the current room");
    if (!view.isVisited || !view.isVisited(pos)) return refuse("the room has not been visited");
    std::optional<std::vector<engine::Vector3Int>> path = view.visitedPath ? view.visitedPath(pos) : std::nullopt;
    // The path includes both ends, so a real move has at least two cells. The test also keeps the
    // size() - 2 index below from wrapping around.
    if (!path || path->size() < 2) return refuse("the room cannot be reached over visited rooms");
    const engine::Vector3Int before = (*path)[path->size() - 2];
    const RoomExitLocation side = RoomExit::GetLocationByDirection(pos - before);
    if (side != location)
        return refuse(fmt::format("the players would enter on side {}, not on side {}", EnumToString(side),
                                  EnumToString(location)));
    return true;
}

}  // namespace game
