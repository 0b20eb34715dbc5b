// A scene component that only names a registry parameter, for the scene's author to see which
// tuned value an object stands for; it does nothing at run time.
#pragma once

#include <string>

#include "platform/engine/Component.h"

class ParameterViewer final : public Component {
 public:
  ParameterViewer() { wantsFrameCalls = false; }

  std::string parameterName;  // the registry entry this object stands for; default empty
};
