// Scene loading: builders registered by index, and a load that replaces every object not kept
// across loads with what the builder makes, at the end of the frame that asked for it.
#pragma once

#include <functional>
#include <string>
#include <vector>

class SceneGraph;

class SceneLoader final {
 public:
  explicit SceneLoader(SceneGraph& graph_) : graph(graph_) {}
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  // A later builder under the same index replaces the earlier one.
  void Register(int index, std::string name, std::function<void()> build);
  // Loads the scene at the end of this frame; an index never registered logs an error.
  void Load(int index);
  void LoadNow(int index);  // before the first frame, or from tests
  int ActiveIndex() const { return activeScene; }
  bool Pending() const { return pendingScene >= 0; }
  // The end of the frame: a requested load replaces the scene.
  void ApplyPending();

 private:
  struct SceneEntry {
    int index;                    // the number LoadScene is called with
    std::string name;             // for the reader of a log, "Main"
    std::function<void()> build;  // makes the scene's objects
  };
  bool Known(int index) const;

  SceneGraph& graph;
  std::vector<SceneEntry> scenes;  // in registration order
  int activeScene = -1;            // index of the loaded scene, -1 before the first load
  int pendingScene = -1;           // index to load at the end of the frame, -1 for none
};
