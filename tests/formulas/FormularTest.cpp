// The registry: a fresh one holds the four sums bound to its properties, declaration tables with
// faults log their exact lines and keep the rest, and a release leaves nothing dangling.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Debug.h"
#include "formulas/Evaluators.h"
#include "formulas/Formular.h"
#include "formulas/Names.h"
#include "formulas/PropertyGenerator.h"

namespace {

using Texts = std::vector<std::string>;

class FormularTest : public ::testing::Test {
 protected:
  // The registry is one instance for the whole process, so each test drops it before and after
  // itself; otherwise formulas fed in one test would still be there in the next.
  void SetUp() override { Formular::ReleaseInstance(); }
  void TearDown() override { Formular::ReleaseInstance(); }
};

// An evaluator declaration of a kind the registry does not build.
class MaxAttribute final : public BaseEvaluatorAttribute {
 public:
  explicit MaxAttribute(std::string name) : BaseEvaluatorAttribute(std::move(name), {}) {}
  // This text is what the error line for an unsupported kind prints.
  std::string TypeName() const override { return "MaxAttribute"; }
};

// Builds a declaration of kind A from its constructor arguments and returns it as a pointer to the
// common base, so that different kinds can stand in one braced list.
template <class A, class... Args>
std::shared_ptr<const Attribute> Declare(Args&&... args) {
  return std::make_shared<A>(std::forward<Args>(args)...);
}

// Listed in the order of the registry's properties, since tests compare the whole list or pick
// lines by index: 0 is TotalHealing, 3 is FreezeTime.
const Texts BindingsMissing = {"Binding for TotalHealing is null", "Binding for ShieldTime is null",
                               "Binding for ArrowAttackDamage is null", "Binding for FreezeTime is null"};

}  // namespace

TEST_F(FormularTest, AFreshRegistryHoldsTheFourSumsBoundToItsProperties) {
  // Opened before the first Instance(), because the registry is built by that call and its lines
  // would otherwise be missed.
  ScopedLogCapture log;
  Formular& registry = Formular::Instance();
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(registry.EntryNames(), (Texts{"TotalHealing", "ShieldTime", "ArrowAttackDamage", "FreezeTime"}));
  // Must keep the order of EntryNames(), as the loop below pairs the two by index.
  const std::shared_ptr<AbstractEvaluator> properties[] = {registry.TotalHealing(), registry.ShieldTime(),
                                                           registry.ArrowAttackDamage(), registry.FreezeTime()};
  for (size_t i = 0; i < 4; ++i) {
    const ParameterPtr entry = registry[registry.EntryNames()[i]];
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<SumEvaluator>(entry), nullptr);
    // Compares pointers: the property and the entry are the same object, so feeding one drives the
    // other.
    EXPECT_EQ(properties[i], entry);
    EXPECT_DOUBLE_EQ(entry->Value(), 0.0);
    EXPECT_EQ(entry->Description(), "SUM()");
  }
  // An unknown name gives null, so callers have to check before they use the result.
  EXPECT_EQ(registry["Missing"], nullptr);
  EXPECT_EQ(&Formular::Instance(), &registry) << "kept";
  EXPECT_EQ(Formular::ParameterProperties(), (Texts{"TotalHealing", "ShieldTime", "ArrowAttackDamage", "FreezeTime"}));
}

TEST_F(FormularTest, AParameterFedIntoTotalHealingDrivesIt) {
  const ParameterPtr healing = Formular::Instance()[Names::TotalHealing];
  auto bonus = std::make_shared<Parameter>("bonus", 2.5);
  // The input goes in through the property while the test reads the entry it looked up by name.
  Formular::Instance().TotalHealing()->AddParameter(bonus);
  EXPECT_DOUBLE_EQ(healing->Value(), 2.5);

  int changes = 0;
  // The callback holds locals by reference and is not unsubscribed, so nothing may change the
  // formula after the test body has returned.
  healing->SubscribeChanged([&](IParameter& p) {
    EXPECT_EQ(&p, healing.get());
    ++changes;
  });
  bonus->SetValue(4.0);
  EXPECT_EQ(changes, 1);
  EXPECT_DOUBLE_EQ(healing->Value(), 4.0);
}

TEST_F(FormularTest, DeclarationsAreReadInOrderAndTheirInputsWired) {
  ScopedLogCapture log;
  // Built directly from a list, apart from the shared instance. With a = 2 and b at its minimum
  // 0.5: one = 1 + 2 = 3, pow = (2 * 3)^2 = 36, product = 36 * 0.5 = 18, and TotalHealing sums
  // that single input to 18.
  const Formular registry({
      Declare<ParameterAttribute>("a", 2.0f),
      Declare<BoundParameterAttribute>("b", 0.5f, 0.25f),
      Declare<OneSumAttribute>("one", 1.0f, std::vector<std::string>{"a"}),
      Declare<PowAttribute>("pow", 2.0, std::vector<std::string>{"a", "one"}),
      Declare<ProductAttribute>("product", std::vector<std::string>{"pow", "b"}),
      Declare<NoDoc>(),
      Declare<SumAttribute>("TotalHealing", std::vector<std::string>{"product"}),
  });
  // NoDoc is a declaration too, but it makes no entry and no log line.
  EXPECT_EQ(registry.EntryNames(), (Texts{"a", "b", "one", "pow", "product", "TotalHealing"}));
  EXPECT_DOUBLE_EQ(registry["one"]->Value(), 3.0);
  EXPECT_DOUBLE_EQ(registry["pow"]->Value(), 36.0);
  EXPECT_DOUBLE_EQ(registry["b"]->Value(), 0.5) << "a bound parameter starts at its minimum";
  EXPECT_DOUBLE_EQ(registry["product"]->Value(), 18.0);
  EXPECT_DOUBLE_EQ(registry.TotalHealing()->Value(), 18.0);
  EXPECT_EQ(registry.TotalHealing(), registry["TotalHealing"]);
  // Only the three properties without an entry are reported.
  EXPECT_EQ(log.Texts(LogLevel::Warning), (Texts{BindingsMissing[1], BindingsMissing[2], BindingsMissing[3]}));
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());

  // Now one = 1 + 1 = 2, pow = (1 * 2)^2 = 4 and product = 4 * 0.5 = 2. The input a feeds both one
  // and pow, so both have to be marked for a new computation.
  registry["a"]->SetValue(1.0);
  EXPECT_DOUBLE_EQ(registry.TotalHealing()->Value(), 0.5 * 4.0) << "a change reaches the top through four formulas";
}

TEST_F(FormularTest, EachConfigurationFaultIsOneLineAndTheRestIsBuilt) {
  struct Case {
    const char* what;
    Formular::Declarations declarations;
    Texts errors;   // the exact error lines, in order
    Texts entries;  // what the registry holds afterwards
  };
  // Two rows depend on order. In the second, s names y before y is declared and only x is
  // reported, so inputs are wired after the entries exist. In the fourth, s1 takes s2 first, so it
  // is the later link, s1 into s2, that would close the circle and is refused; both entries stay.
  const Case cases[] = {
      {"a name declared twice keeps the first",
       {Declare<ParameterAttribute>("a", 1.0f), Declare<SumAttribute>("a")},
       {"Parameter with key a already existed"},
       {"a"}},
      {"an input that is not declared",
       {Declare<SumAttribute>("s", std::vector<std::string>{"x", "y"}), Declare<ParameterAttribute>("y", 1.0f)},
       {"Parameter named x not found for evaluator s"},
       {"s", "y"}},
      {"an evaluator kind the registry does not build",
       {Declare<MaxAttribute>("m"), Declare<ParameterAttribute>("p", 1.0f)},
       {"Attribute MaxAttribute is not supported"},
       {"p"}},
      {"formulas declared as each other's inputs",
       {Declare<SumAttribute>("s1", std::vector<std::string>{"s2"}),
        Declare<SumAttribute>("s2", std::vector<std::string>{"s1"})},
       {"Evaluator s2 cannot take s1 as an input: it would compute from itself"},
       {"s1", "s2"}},
      {"a property whose entry is of another type",
       {Declare<ParameterAttribute>("TotalHealing", 1.0f)},
       {"Error binding TotalHealing (an entry of type Parameter cannot be held by a property of type "
        "AbstractEvaluator)"},
       {"TotalHealing"}},
  };
  for (const Case& c : cases) {
    // A fresh capture for each row, so lines of one case cannot count for another.
    ScopedLogCapture log;
    const Formular registry(c.declarations);
    EXPECT_EQ(log.Texts(LogLevel::Error), c.errors) << c.what;
    EXPECT_EQ(registry.EntryNames(), c.entries) << c.what;
    // Holds for the last row as well: an entry of the wrong type stays in the registry, but its
    // property is left unbound and is warned about like one with no entry.
    EXPECT_EQ(log.Texts(LogLevel::Warning), BindingsMissing) << c.what;
    // Had the circle of s1 and s2 been accepted, this read would never end.
    for (const std::string& name : registry.EntryNames()) registry[name]->Value();  // every result is reachable
  }
  ScopedLogCapture log;
  // Both declarations are of the same kind, so the value shows which one was kept: 1.0 is the
  // first, 2.0 would be the second.
  EXPECT_DOUBLE_EQ(
      Formular({Declare<ParameterAttribute>("a", 1.0f), Declare<ParameterAttribute>("a", 2.0f)})["a"]->Value(), 1.0);
}

TEST_F(FormularTest, AReleaseBuildsANewRegistryAndDetachesTheOldOne) {
  auto bonus = std::make_shared<Parameter>("bonus", 3.0);
  // This reference dies with the release below and must not be used after it.
  Formular& first = Formular::Instance();
  // Held weakly, so that the test does not itself keep the formula alive and the expiry can be
  // seen.
  const std::weak_ptr<AbstractEvaluator> oldHealing = first.TotalHealing();
  // Held strongly on purpose: this entry outlives its registry, and its listener is still
  // subscribed at the time of the release.
  const ParameterPtr kept = first[Names::ShieldTime];
  first.TotalHealing()->AddParameter(bonus);
  kept->SubscribeChanged([](IParameter&) {});

  Formular::ReleaseInstance();
  EXPECT_TRUE(oldHealing.expired()) << "nothing else held it";
  bonus->SetValue(5.0);  // the old formula no longer listens: nothing calls into freed memory
  const Formular& second = Formular::Instance();
  EXPECT_DOUBLE_EQ(second.TotalHealing()->Value(), 0.0) << "a new registry starts from its declarations";
  // Since kept is still alive, its address cannot have been reused, so different pointers do mean
  // different entries.
  EXPECT_NE(second[Names::ShieldTime], kept);
  EXPECT_DOUBLE_EQ(kept->Value(), 0.0) << "a shared old entry keeps working, detached";
}

TEST_F(FormularTest, RepeatedTextConstantsAreReported) {
  ScopedLogCapture log;
  Names::ValidateProperties();
  Constants::ValidateProperties();
  EXPECT_TRUE(log.Lines().empty());
  // A field without a value is skipped. Each later field is compared with those before it, so
  // Third and Fourth are both reported for Heal, and First, which had it first, is not.
  const StaticField fields[] = {
      {"First", "Heal", nullptr}, {"Number", std::nullopt, nullptr}, {"Second", "Shield", nullptr},
      {"Third", "Heal", nullptr}, {"Fourth", "Heal", nullptr},
  };
  ValidateProperties(fields);
  EXPECT_EQ(log.Texts(LogLevel::Error),
            (Texts{"Duplicate value: field Third, value Heal", "Duplicate value: field Fourth, value Heal"}));
}

TEST_F(FormularTest, ThePropertyGeneratorWritesOneDeclarationPerMarkedField) {
  ScopedLogCapture log;
  EXPECT_EQ(PropertyGenerator::Process(), "");
  EXPECT_EQ(log.Texts(LogLevel::Info), (Texts{"Code = \n"})) << "no constant is marked: the heading alone";

  // Drops the heading logged by the first run, so the last check sees the second run alone.
  log.Clear();
  // The flag of CodeGen picks the declared type: true gives an IParameter, false an
  // AbstractEvaluator. A field with no mark, like Plain, writes nothing.
  const StaticField fields[] = {
      {"Healing", "Healing", std::make_shared<CodeGen>(true)},
      {"Plain", "Plain", nullptr},
      {"Shield", "Shield", std::make_shared<CodeGen>(false)},
  };
  const std::string code = PropertyGenerator::Process(fields);
  EXPECT_EQ(code,
            "std::shared_ptr<IParameter> Healing;  // AutoBindAttribute(Constants::Healing)\n"
            "std::shared_ptr<AbstractEvaluator> Shield;  // AutoBindAttribute(Constants::Shield)\n");
  EXPECT_EQ(log.Texts(LogLevel::Info), (Texts{"Code = \n" + code}));
}
