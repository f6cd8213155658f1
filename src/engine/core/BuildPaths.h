#pragma once
// Where this build finds its data: the checked-in content/ folder, the files
// generated at build time (the packed table file) and the fonts; and the
// version it is.

namespace engine::BuildPaths {
// The project's version as the menus show it after a "v": "0.1.0".
const char* Version();
const char* ContentDir();
const char* GeneratedDir();
const char* FontFile();
// The font for the characters the main one lacks (Chinese, Japanese, Korean).
const char* FallbackFontFile();
// Adds the content and generated folders to the resource search paths, with
// HALBROOK_CONTENT (an environment variable) first when set.
void UseDefaultResourcePaths();
}  // namespace engine::BuildPaths
