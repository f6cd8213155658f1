#pragma once
// Where this build finds its data: the checked-in content/ folder, the files
// generated at build time (the packed table file) and the font.

namespace engine::BuildPaths {
const char* ContentDir();
const char* GeneratedDir();
const char* FontFile();
// Adds the content and generated folders to the resource search paths, with
// HALBROOK_CONTENT (an environment variable) first when set.
void UseDefaultResourcePaths();
}  // namespace engine::BuildPaths
