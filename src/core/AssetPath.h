// Where the runtime assets live (levels, fonts, faces, sounds): an explicit folder from
// --assets, else $TESSERA_ASSETS, else the build's asset folder found next to the binary.
#pragma once

#include <string>
#include <string_view>

// The asset folder, resolved once on first use (see SetAssetFolder for the override).
const std::string& AssetFolder();
// The path of one asset inside the folder: AssetPath("faces.png").
std::string AssetPath(std::string_view name);
// Overrides the folder (the --assets option); an empty text returns to the automatic choice.
void SetAssetFolder(std::string folder);
