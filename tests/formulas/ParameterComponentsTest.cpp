// The scene components on the headless engine: a binder writes a registry formula into another
// component's member on enable and on each change, a listener forwards the changes, and every
// authoring fault leaves the component idle after one line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formulas/Formular.h"
#include "formulas/Names.h"
#include "formulas/Parameter.h"
#include "formulas/components/ParameterBinder.h"
#include "formulas/components/ParameterListener.h"
#include "formulas/components/ParameterViewer.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TestHarness.h"

namespace {

using Texts = std::vector<std::string>;

// A component with the kinds of members a binding may name.
struct HealthBar : Component {
  // The odd starting values, -1 here and "-" below, are ones no test binds, so a member that still
  // has them was never written.
  double fill = -1;         // a number member
  std::string label = "-";  // a text member
  int segments = 0;         // a member no binder can write
};

class ParameterComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first, so that the Instance() call below builds a new registry and bonus is the only
    // input of its TotalHealing.
    Formular::ReleaseInstance();
    Reflect<HealthBar>("HealthBar")
        .Field("fill", &HealthBar::fill)
        .Field("label", &HealthBar::label)
        .Field("segments", &HealthBar::segments);
    // The tests' one source of change: each later bonus->SetValue moves TotalHealing to the same
    // value.
    bonus = std::make_shared<Parameter>("bonus", 2.5);
    Formular::Instance().TotalHealing()->AddParameter(bonus);
    object = GameObject::Create("bar");
    object->SetActive(false);  // authored fields are set before the components wake
    healthBar = object->AddComponent<HealthBar>();
    // Drops what the setup may have logged, so tests can demand an empty log or an exact one.
    h.log().Clear();
  }
  void TearDown() override { Formular::ReleaseInstance(); }

  // Adds a binder aimed at healthBar and fills in its authored fields. Call it while the object is
  // inactive: on an active object the component wakes inside AddComponent, before its name, target
  // and path are set.
  ParameterBinder* AddBinder(std::string parameter, std::string path, bool asString = false) {
    auto* binder = object->AddComponent<ParameterBinder>();
    binder->parameterName = std::move(parameter);
    binder->target = healthBar;
    binder->path = std::move(path);
    binder->asString = asString;
    return binder;
  }

  // Declared first, so it is built before the other members and destroyed after them.
  TestHarness h;
  std::shared_ptr<Parameter> bonus;
  // Plain pointers, this one and healthBar: the fixture does not delete them, and they must not be
  // used once the object is destroyed.
  GameObject* object = nullptr;
  HealthBar* healthBar = nullptr;
};

}  // namespace

TEST_F(ParameterComponentsTest, ABinderWritesTheValueOnEnableAndOnEveryChange) {
  ParameterBinder* binder = AddBinder("TotalHealing", "fill");
  ParameterBinder* text = AddBinder("TotalHealing", "label", true);
  // Wakes both binders at once; each writes the current 2.5 without waiting for a change.
  object->SetActive(true);
  EXPECT_DOUBLE_EQ(healthBar->fill, 2.5);
  EXPECT_EQ(healthBar->label, "2.5");
  EXPECT_DOUBLE_EQ(binder->Value(), 2.5);

  bonus->SetValue(4.0);
  EXPECT_DOUBLE_EQ(healthBar->fill, 4.0);
  EXPECT_EQ(healthBar->label, "4");
  // Reads the member back through the path and not the formula. For the text binder below, the
  // label "4" is parsed to 4.
  EXPECT_DOUBLE_EQ(binder->TargetValue(), 4.0);
  EXPECT_DOUBLE_EQ(text->TargetValue(), 4.0);

  binder->SetEnabled(false);
  bonus->SetValue(5.0);
  EXPECT_DOUBLE_EQ(healthBar->fill, 4.0) << "a disabled binder does not follow";
  binder->SetEnabled(true);
  EXPECT_DOUBLE_EQ(healthBar->fill, 5.0) << "enabling writes the value at once";
  // A second round of off and on with no change between: it must not break the subscription that
  // the write of 6.0 relies on.
  binder->SetEnabled(false);
  binder->SetEnabled(true);
  // A write by hand goes to the member only. The formula keeps its 5.0, and the next change
  // overwrites the 1.0.
  binder->Bind(1.0);
  EXPECT_DOUBLE_EQ(healthBar->fill, 1.0);
  bonus->SetValue(6.0);
  EXPECT_DOUBLE_EQ(healthBar->fill, 6.0);
  EXPECT_TRUE(h.log().Lines().empty());
}

TEST_F(ParameterComponentsTest, ABinderShowsTheValueOnALabelAndAMeterBar) {
  GameObject* ui = GameObject::CreateUI("meter");
  ui->SetActive(false);
  auto* label = ui->AddComponent<UI::Text>();
  auto* bar = ui->AddComponent<UI::Image>();
  auto* text = ui->AddComponent<ParameterBinder>();
  text->parameterName = "TotalHealing";
  text->target = label;
  text->path = "text";
  text->asString = true;
  auto* fill = ui->AddComponent<ParameterBinder>();
  fill->parameterName = "TotalHealing";
  fill->target = bar;
  fill->path = "fillAmount";
  // Set before the object wakes, so the first write must take the value as it is at enabling and
  // not 2.5. Both 0.25 and 0.75 are exact as floats.
  bonus->SetValue(0.25);
  ui->SetActive(true);
  EXPECT_EQ(label->text(), "0.25");
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.25f);
  bonus->SetValue(0.75);
  EXPECT_EQ(label->text(), "0.75");
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.75f);
  EXPECT_TRUE(h.log().Lines().empty());
}

TEST_F(ParameterComponentsTest, EachAuthoringFaultIsOneLineAndLeavesTheBinderIdle) {
  struct Case {
    const char* parameter;
    const char* path;
    bool asString;
    // When false the binder's target is left unset, which gives the same message as an empty path.
    bool target;
    const char* error;
  };
  // parameter       path        text   target  error
  const Case cases[] = {
      {"TotalHealing", "fill", false, false, "Target or Path is invalid"},
      {"TotalHealing", "", false, true, "Target or Path is invalid"},
      {"TotalHealing", "nope", false, true, "Cannot find field or property named \"nope\" of type HealthBar"},
      {"TotalHealing", "segments", false, true, "ParameterBinder: segments of HealthBar cannot take a number"},
      {"TotalHealing", "label", false, true, "ParameterBinder: label of HealthBar cannot take a number"},
      {"TotalHealing", "fill", true, true, "ParameterBinder: fill of HealthBar cannot take a text"},
      {"Nope", "fill", false, true, "Parameter Nope does not exist"},
  };
  // The objects of earlier rows are not destroyed and stay active, so the exact one-line check
  // also shows that faulty binders keep silent when bonus is written again.
  for (const Case& c : cases) {
    GameObject* go = GameObject::Create("faulty");
    go->SetActive(false);
    auto* target = go->AddComponent<HealthBar>();
    auto* binder = go->AddComponent<ParameterBinder>();
    binder->parameterName = c.parameter;
    binder->path = c.path;
    binder->asString = c.asString;
    // The component is always created, even when it is not made the target, so the checks for
    // untouched members hold for each row.
    if (c.target) binder->target = target;
    h.log().Clear();
    go->SetActive(true);
    // The fault was logged on activation. This change and the direct Bind() after it must neither
    // repeat the line nor write anything.
    bonus->SetValue(3.0);
    binder->Bind();
    EXPECT_EQ(h.log().Texts(LogLevel::Error), (Texts{c.error})) << c.path;
    EXPECT_TRUE(binder->Idle()) << c.path;
    EXPECT_DOUBLE_EQ(target->fill, -1.0) << c.path;
    EXPECT_EQ(target->label, "-") << c.path;
  }
}

TEST_F(ParameterComponentsTest, AListenerForwardsOnEnableAndOnEveryChange) {
  auto* listener = object->AddComponent<ParameterListener>();
  listener->parameterName = std::string(Names::TotalHealing);
  std::vector<double> seen;
  listener->onChanged.AddListener([&](IParameter& p) { seen.push_back(p.Value()); });
  object->SetActive(true);
  EXPECT_EQ(seen, (std::vector<double>{2.5}));
  bonus->SetValue(4.0);
  EXPECT_EQ(seen, (std::vector<double>{2.5, 4.0}));
  listener->SetEnabled(false);
  // Not heard while disabled. The 5.0 in the list comes from the enabling on the next line, which
  // forwards the current value; the 6.0 appears once, so enabling again did not subscribe twice.
  bonus->SetValue(5.0);
  listener->SetEnabled(true);
  bonus->SetValue(6.0);
  EXPECT_EQ(seen, (std::vector<double>{2.5, 4.0, 5.0, 6.0})) << "once on enable, once per change, never twice";

  auto* missing = object->AddComponent<ParameterListener>();  // wakes at once: the object is active
  // The name was not set when the component woke, so the message has nothing between its two
  // spaces.
  EXPECT_EQ(h.log().Texts(LogLevel::Error), (Texts{"Parameter  does not exist"}));
  EXPECT_TRUE(missing->Idle());
  EXPECT_EQ(object->AddComponent<ParameterViewer>()->parameterName, "");
}

TEST_F(ParameterComponentsTest, AfterAReleaseTheComponentsGoIdleAndNothingDangles) {
  ParameterBinder* binder = AddBinder("TotalHealing", "fill");
  auto* listener = object->AddComponent<ParameterListener>();
  listener->parameterName = "TotalHealing";
  int heard = 0;
  listener->onChanged.AddListener([&](IParameter&) { ++heard; });
  object->SetActive(true);
  ASSERT_EQ(heard, 1);

  Formular::ReleaseInstance();
  // Nothing was called on the components themselves: they turn idle because the formula they
  // followed is gone.
  EXPECT_TRUE(binder->Idle());
  EXPECT_TRUE(listener->Idle());
  bonus->SetValue(9.0);  // the old formula is gone and listens to nothing
  // The new registry's TotalHealing now follows bonus as the old one did, so a component that had
  // silently moved over would show 10 here.
  Formular::Instance().TotalHealing()->AddParameter(bonus);
  bonus->SetValue(10.0);
  EXPECT_DOUBLE_EQ(healthBar->fill, 2.5) << "the binder kept its last value and does not follow the new registry";
  EXPECT_EQ(heard, 1);
  object->SetActive(false);  // unsubscribing from a formula that is gone is harmless
  object->SetActive(true);
  // Switching off and on does not look the name up again: the new TotalHealing stands at 10, yet
  // the binder still answers 0.
  EXPECT_DOUBLE_EQ(binder->Value(), 0.0);
}

TEST_F(ParameterComponentsTest, AComponentDestroyedWhileListeningIsNeverCalledAgain) {
  AddBinder("TotalHealing", "fill");
  auto* listener = object->AddComponent<ParameterListener>();
  listener->parameterName = "TotalHealing";
  object->SetActive(true);
  // The step after it lets the destruction take place before the formula changes; object and its
  // components are not touched from there on.
  Object::Destroy(object);
  h.Step();
  bonus->SetValue(7.0);  // under the address sanitizer a call into a freed component fails here
  // The formula itself goes on working after losing its listeners.
  EXPECT_DOUBLE_EQ(Formular::Instance().TotalHealing()->Value(), 7.0);
}

TEST_F(ParameterComponentsTest, AClonedBinderBindsItsOwnTarget) {
  AddBinder("TotalHealing", "fill");
  // Cloned while the original is inactive, so the copy starts asleep too and needs its own
  // SetActive.
  GameObject* copy = Object::Instantiate(object);
  copy->SetActive(true);
  auto* copiedBar = copy->GetComponent<HealthBar>();
  ASSERT_NE(copiedBar, healthBar);
  // The original binder's target was the original's healthBar. The copy's binder writes its own
  // component instead, so a reference inside the cloned object is carried over to the clone.
  EXPECT_DOUBLE_EQ(copiedBar->fill, 2.5);
  EXPECT_DOUBLE_EQ(healthBar->fill, -1.0) << "the template itself is still asleep";
}
