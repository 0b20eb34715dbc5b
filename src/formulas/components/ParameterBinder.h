// A scene component that writes a registry parameter's value into a member path of another
// component ("fill", "bar.width"), at enable and on every change of the parameter.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "formulas/Binder.h"
#include "formulas/IParameter.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

// Idle (writing nothing, listening to nothing) when the target or the path is missing, the path
// names no member of the target's type or ends in a member that cannot take the value, or the
// parameter does not exist: each is one line when the component wakes. The parameter is held
// weakly: once the registry is released and the old entry is gone, the binder goes idle rather
// than keep a detached formula alive.
class ParameterBinder final : public Component {
 public:
  ParameterBinder() { wantsFrameCalls = false; }
  // A clone takes the authored fields and builds its own binding when it wakes.
  ParameterBinder(const ParameterBinder& other)
      : Component(other),
        parameterName(other.parameterName),
        target(other.target),
        path(other.path),
        asString(other.asString) {}
  ~ParameterBinder() override { Unsubscribe(); }

  std::string parameterName;  // the registry entry to show; default empty
  Handle<Component> target;   // the component whose member receives the value
  std::string path;           // member names separated by "."
  bool asString = false;      // write the value's text form (into a text member)

  // Writes the parameter's value (or value) into the target's path; nothing while idle.
  void Bind();
  void Bind(SecuredDouble value);
  // The parameter's value; 0 while there is none.
  SecuredDouble Value() const;
  // What the target's path holds now; 0 while idle.
  SecuredDouble TargetValue() const;
  bool Idle() const { return !binder || parameter.expired(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Ends our subscription; also run when the component goes, however the engine ends it.
  void Unsubscribe();
  void* TargetObject() const;

  std::optional<Binder<SecuredDouble>> binder;  // built at wake-up for the target's type
  std::weak_ptr<IParameter> parameter;          // the registry entry, looked up at wake-up
  IParameter::ChangedToken changedToken = 0;    // our subscription while enabled, else 0
};
