// A probe component for engine tests: it appends "<object name>.awake", "<object name>.enable", ...
// to a shared list as the engine calls it, and can run an action from inside a callback.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

struct Recorder : Component {
  static inline std::vector<std::string> calls;  // every callback of every recorder, in order
  std::function<void(Recorder&)> onUpdate;       // runs inside Update, after recording it
  std::function<void(Recorder&)> onStart;        // runs inside Start, after recording it

  void Add(const std::string& what) { calls.push_back(gameObject->name + "." + what); }

 protected:
  void Awake() override { Add("awake"); }
  void OnEnable() override { Add("enable"); }
  void Start() override {
    Add("start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    Add("update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Add("late"); }
  void OnDisable() override { Add("disable"); }
  void OnDestroy() override { Add("destroy"); }
  void OnApplicationFocus(bool focus) override { Add(focus ? "focus" : "unfocus"); }
  void OnApplicationQuit() override { Add("quit"); }
};
