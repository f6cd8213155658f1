/*
 * Hands out paths and a version fixed at compile time, and builds the resource search list from
 * them.
 */
#include "engine/core/BuildPaths.h"

#include <cstdlib>

#include "engine/core/Template.h"

namespace engine::BuildPaths {

const char* Version() { return HALBROOK_VERSION; }
const char* ContentDir() { return HALBROOK_CONTENT_DIR; }
const char* GeneratedDir() { return HALBROOK_GENERATED_DIR; }
const char* FontFile() { return HALBROOK_FONT_FILE; }
const char* FallbackFontFile() { return HALBROOK_FALLBACK_FONT_FILE; }

void UseDefaultResourcePaths() {
    // Clearing first keeps repeated calls from piling up duplicates. An empty environment variable
    // counts as unset.
    Resources::ClearSearchPaths();
    if (const char* c = std::getenv("HALBROOK_CONTENT"); c && *c) Resources::AddSearchPath(c);
    Resources::AddSearchPath(GeneratedDir());
    Resources::AddSearchPath(ContentDir());
}

}  // namespace engine::BuildPaths
