// The fields that scene and template files set on the depth sorters.

#include "engine/core/ComponentFields.h"
#include "frame/depth/BatchQueueY.h"
#include "frame/depth/StaticY.h"

namespace game {
namespace {

const auto staticY = engine::ComponentFields<StaticY>("StaticY")
    .Bool("isBaseParent", &StaticY::isBaseParent)
    .Int("yOffset", &StaticY::yOffset);
const auto dynamicY = engine::ComponentFields<DynamicY>("DynamicY").Inherits<StaticY>();
const auto batchQueueY = engine::ComponentFields<BatchQueueY>("BatchQueueY")
    .RefList("batchQueue", &BatchQueueY::batchQueue);

}  // namespace
}  // namespace game
