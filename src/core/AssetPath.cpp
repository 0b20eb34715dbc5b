// Asset folder lookup. The build writes its assets to <build>/assets; binaries live at various
// depths below <build> (the game, tests, benchmarks), so the search walks up from the binary.
#include "core/AssetPath.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "core/Debug.h"

namespace {

std::mutex folderMutex;
std::string folder;  // empty until resolved or overridden

std::string Resolve() {
  namespace fs = std::filesystem;
  if (const char* env = std::getenv("TESSERA_ASSETS"); env && *env) return env;
  std::error_code error;
  fs::path dir = fs::read_symlink("/proc/self/exe", error).parent_path();
  for (int depth = 0; !error && depth < 5 && !dir.empty(); ++depth) {
    if (fs::is_directory(dir / "assets", error) && fs::exists(dir / "assets" / "fonts", error))
      return (dir / "assets").string();
    if (dir == dir.root_path()) break;
    dir = dir.parent_path();
  }
#ifdef TESSERA_BUILD_ASSETS
  return TESSERA_BUILD_ASSETS;
#else
  Debug::LogError("Asset folder not found; pass --assets DIR or set TESSERA_ASSETS");
  return "assets";
#endif
}

}  // namespace

const std::string& AssetFolder() {
  std::lock_guard lock(folderMutex);
  if (folder.empty()) folder = Resolve();
  return folder;
}

std::string AssetPath(std::string_view name) { return AssetFolder() + "/" + std::string(name); }

void SetAssetFolder(std::string newFolder) {
  std::lock_guard lock(folderMutex);
  folder = std::move(newFolder);
}
