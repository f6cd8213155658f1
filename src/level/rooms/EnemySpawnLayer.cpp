/*
 * Collects the active spawn points below the object and starts their routines at one of two paces.
 * StartSpawn hands over all points and RandomSpawn a drawn subset, both to StartPoints, which does
 * the waiting, so a caller awaiting either one resumes when the pace has run out. A layer without
 * points ends without a delay.
 */
#include "level/rooms/EnemySpawnLayer.h"

#include <algorithm>

#include "engine/core/ComponentFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "level/rooms/EnemySpawn.h"

namespace game {
namespace {

const auto enemySpawnLayerFields = engine::ComponentFields<EnemySpawnLayer>("EnemySpawnLayer");

}  // namespace

std::vector<EnemySpawn*> EnemySpawnLayer::ActivePoints() {
    // Must come before the search, which skips inactive objects and would find nothing below an
    // inactive layer.
    gameObject().SetActive(true);
    std::vector<EnemySpawn*> points;
    gameObject().GetComponentsInChildren<EnemySpawn>(points, false);
    return points;
}

engine::Routine EnemySpawnLayer::StartPoints(std::vector<EnemySpawn*> points, bool isFirst, bool loadHpBar) {
    if (isFirst) {
        for (EnemySpawn* p : points) p->StartRoutine(p->Spawn(true, loadHpBar));
        co_return;
    }
    // This path waits between points, and a point may be destroyed meanwhile; a raw pointer would
    // then dangle.
    std::vector<engine::Ref<EnemySpawn>> refs;
    for (EnemySpawn* p : points) refs.emplace_back(p);
    for (const engine::Ref<EnemySpawn>& p : refs) {
        // A point gone with its room starts nothing; the pace stays the same.
        if (p) p->StartRoutine(p->Spawn(false, loadHpBar));
        co_await engine::WaitForSeconds(world().random().Range(0.0f, 0.4f));
    }
    // Added to the pause after the last point: three points take 0.8 to 2 s in all.
    co_await engine::WaitForSeconds(0.8f);
}

engine::Routine EnemySpawnLayer::StartSpawn(bool isFirst, bool loadHpBar) {
    std::vector<EnemySpawn*> points = ActivePoints();
    if (points.empty()) co_return;
    co_await StartPoints(std::move(points), isFirst, loadHpBar);
}

engine::Routine EnemySpawnLayer::RandomSpawn(int count, bool isFirst) {
    std::vector<EnemySpawn*> points = ActivePoints();
    if (points.empty()) co_return;
    const size_t n = size_t(std::clamp(count, 0, int(points.size())));
    std::vector<EnemySpawn*> chosen;
    std::vector<bool> taken(points.size(), false);
    // Draws again on a point already taken. The clamp above lets this end: a count of 5 with two
    // points asks for 2.
    while (chosen.size() < n) {
        const size_t i = size_t(world().random().Range(0, int(points.size())));
        if (taken[i]) continue;
        taken[i] = true;
        chosen.push_back(points[i]);
    }
    co_await StartPoints(std::move(chosen), isFirst, true);
}

void EnemySpawnLayer::Preload() {
    for (EnemySpawn* p : ActivePoints()) p->Preload();
}

}  // namespace game
