// Parameters and formulas without the registry: writes and their change events, clamping,
// the four results and their descriptions, lazy re-evaluation, changes carried up through
// formulas of formulas, and the inputs a formula refuses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Debug.h"
#include "formulas/Evaluators.h"
#include "formulas/Parameter.h"

namespace {

// A parameter that counts how often its value is read, to see when a formula recomputes.
class CountingParameter final : public IParameter {
 public:
  explicit CountingParameter(double v) : value(v) {}
  // The token is the only handle to a subscription; whoever subscribes has to hand it back to stop
  // listening.
  ChangedToken SubscribeChanged(ChangedEvent::Callback callback) override { return changed.Add(std::move(callback)); }
  void UnsubscribeChanged(ChangedToken token) override { changed.Remove(token); }
  // Reading is const but still has to be counted, which is why reads is mutable.
  SecuredDouble Value() const override {
    ++reads;
    return value;
  }
  // Stores before raising, so a callback that reads the parameter sees the new value. There is no
  // check for an equal value.
  void SetValue(SecuredDouble v) override {
    value = v;
    changed.Raise(*this);
  }
  const std::string& Name() const override { return name; }
  void SetName(std::string n) override { name = std::move(n); }
  std::string Description() const override { return name; }

  int Listeners() const { return changed.Count(); }
  mutable int reads = 0;

 private:
  ChangedEvent changed;
  SecuredDouble value;
  std::string name = "counting";
};

// Counts the Changed events of a parameter for as long as it lives.
struct ChangedCount {
  // The callback captures this object's address, so a ChangedCount must stay where it was built
  // and must not be copied.
  explicit ChangedCount(IParameter& p) : parameter(p) {
    token = p.SubscribeChanged([this](IParameter& changed) { seen.push_back(&changed); });
  }
  // Touches the parameter, so the parameter has to outlive the count: declare it first.
  ~ChangedCount() { parameter.UnsubscribeChanged(token); }
  IParameter& parameter;
  IParameter::ChangedToken token;
  std::vector<IParameter*> seen;  // the parameter each event carried
};

std::shared_ptr<Parameter> Param(std::string name, double value) {
  return std::make_shared<Parameter>(std::move(name), value);
}

}  // namespace

TEST(ParameterTest, EveryWriteStoresAndRaisesChangedWithTheParameter) {
  StandaloneParameter standalone("speed", 2.0);
  Parameter plain("power", 1.0);
  // Goes through the interface, so both classes are held to the same rules. The count is made anew
  // in each round and expects exactly its own two events.
  for (IParameter* p : std::vector<IParameter*>{&standalone, &plain}) {
    ChangedCount count(*p);
    p->SetValue(4.5);
    p->SetValue(4.5);
    EXPECT_DOUBLE_EQ(p->Value(), 4.5);
    // Two writes of 4.5 give two events, each carrying the parameter that was written.
    EXPECT_EQ(count.seen, (std::vector<IParameter*>{p, p})) << "a write of the same value is announced too";
    EXPECT_EQ(p->Description(), p->Name());
  }
  // Raising with nobody listening does nothing.
  Parameter(3.0).SetValue(1.0);
  // A parameter built without arguments holds zero.
  EXPECT_DOUBLE_EQ(Parameter().Value(), 0.0);
  EXPECT_EQ(Parameter("named").Name(), "named");
}

TEST(ParameterTest, BoundParameterHoldsItsValueInsideTheRange) {
  struct Case {
    double min, max, written, held;
  };
  //    min   max   written  held
  const Case cases[] = {
      {0.0, 1.0, 1.7, 1.0},     // above the range
      {0.0, 1.0, -3.0, 0.0},    // below it
      {0.0, 1.0, 0.25, 0.25},   // inside
      {2.0, 1.0, 5.0, 2.0},     // a maximum below the minimum is raised to it
      {-1.0, 1.0, -1.0, -1.0},  // on the edge
  };
  // In the fourth row the maximum 1 lies below the minimum 2 and is raised to 2, so the range is
  // the single value 2 and the written 5 is held as 2.
  for (const Case& c : cases) {
    BoundParameter bound("b", c.min, c.max);
    EXPECT_DOUBLE_EQ(bound.Value(), c.min) << "starts at the minimum";
    ChangedCount count(bound);
    bound.SetValue(c.written);
    EXPECT_DOUBLE_EQ(bound.Value(), c.held) << c.min << " .. " << c.max << " written " << c.written;
    // One write raises one event, whether or not it was clamped, and also on the edge row, where
    // the held value does not move from -1.
    EXPECT_EQ(count.seen.size(), 1u);
  }
  EXPECT_DOUBLE_EQ(BoundParameter("b", 2.0, 1.0).MaxValue(), 2.0);
}

TEST(ParameterTest, FormulasComputeTheirResultsFromTheInputs) {
  auto three = Param("three", 3.0);
  auto two = Param("two", 2.0);

  SumEvaluator sum("sum");
  ProductEvaluator product("product");
  PowEvaluator power("power", 2.0);
  OneSumEvaluator oneSum("oneSum");
  EXPECT_DOUBLE_EQ(sum.Evaluate(), 0.0) << "an empty sum";
  EXPECT_DOUBLE_EQ(product.Evaluate(), 1.0) << "an empty product";
  // The power formula raises the product of its inputs to its exponent; with no inputs that is 1
  // to the power 2.
  EXPECT_DOUBLE_EQ(power.Evaluate(), 1.0);
  EXPECT_DOUBLE_EQ(oneSum.Evaluate(), 1.0) << "the constant alone";

  // The formulas have already been evaluated empty, so each add must also discard that cached
  // result. With 3 and 2: the sum is 5, the product 6, the power 6^2 = 36.
  for (AbstractEvaluator* e : std::vector<AbstractEvaluator*>{&sum, &product, &power}) {
    e->AddParameter(three);
    e->AddParameter(two);
  }
  // Gets only the 2, so its result is the constant 1 + 2 = 3.
  oneSum.AddParameter(two);
  EXPECT_DOUBLE_EQ(sum.Evaluate(), 5.0);
  EXPECT_DOUBLE_EQ(product.Evaluate(), 6.0);
  EXPECT_DOUBLE_EQ(power.Evaluate(), 36.0);
  EXPECT_DOUBLE_EQ(oneSum.Evaluate(), 3.0);
  EXPECT_DOUBLE_EQ(sum.Value(), 5.0) << "reading the value evaluates";

  oneSum.SetConstValue(10.0);
  EXPECT_DOUBLE_EQ(oneSum.ConstValue(), 10.0);
  // The 3 computed before must not be answered again: changing the constant counts as a changed
  // input, and 10 + 2 = 12.
  EXPECT_DOUBLE_EQ(oneSum.Evaluate(), 12.0);
  EXPECT_EQ(oneSum.Parameters().front(), oneSum.OneParam()) << "the constant is the first input";
  EXPECT_DOUBLE_EQ(OneSumEvaluator("o", 4.0).ConstValue(), 4.0);
}

TEST(ParameterTest, DescriptionsNameTheKindAndTheInputs) {
  // Overrides nothing but Evaluate, so its Description is the one the base class supplies.
  class Bare final : public AbstractEvaluator {
   public:
    SecuredDouble Evaluate() const override { return 0.0; }
  };
  auto a = Param("a", 1.0);
  auto b = Param("b", 2.0);
  auto inner = std::make_shared<SumEvaluator>("inner");
  inner->AddParameter(a);

  SumEvaluator sum;
  ProductEvaluator product;
  PowEvaluator power("p", 2.0);
  OneSumEvaluator oneSum;
  // The same two inputs go to each kind, so the texts differ only in the formula. The nested sum
  // shows up by its own description, SUM(a), and not by its name inner.
  for (AbstractEvaluator* e : std::vector<AbstractEvaluator*>{&sum, &product, &power, &oneSum}) {
    e->AddParameter(inner);
    e->AddParameter(b);
  }
  EXPECT_EQ(sum.Description(), "SUM(SUM(a),b)");
  EXPECT_EQ(product.Description(), "Product(SUM(a),b)");
  // The exponent is printed in short form, 2 and not 2.0, and the inputs are shown as the product
  // that is raised.
  EXPECT_EQ(power.Description(), "Pow(Product(SUM(a),b),2)");
  EXPECT_EQ(PowEvaluator("half", 0.5).Description(), "Pow(Product(),0.5)");
  // The built-in constant appears as the first input under its own name.
  EXPECT_EQ(oneSum.Description(), "SUM(Constant,SUM(a),b)");
  EXPECT_EQ(Bare().Description(), "(Missing Description)");
}

TEST(ParameterTest, AFormulaRecomputesOnlyAfterAnInputChanged) {
  auto input = std::make_shared<CountingParameter>(2.0);
  SumEvaluator sum("sum");
  sum.AddParameter(input);
  // A formula that has never been evaluated counts as dirty, so its first read computes.
  EXPECT_TRUE(sum.Dirty());
  EXPECT_DOUBLE_EQ(sum.Evaluate(), 2.0);
  EXPECT_DOUBLE_EQ(sum.Evaluate(), 2.0);
  // The reads of the input are the measure here: two evaluations, one read.
  EXPECT_EQ(input->reads, 1) << "the second evaluation answers the cached result";
  EXPECT_FALSE(sum.Dirty());

  input->SetValue(7.0);
  EXPECT_TRUE(sum.Dirty());
  EXPECT_EQ(input->reads, 1) << "a change only marks the formula; nothing is computed yet";
  EXPECT_DOUBLE_EQ(sum.Evaluate(), 7.0);
  EXPECT_EQ(input->reads, 2);
}

TEST(ParameterTest, ChangesTravelUpThroughFormulasOfFormulas) {
  auto leaf = Param("leaf", 2.0);
  auto other = Param("other", 3.0);
  auto inner = std::make_shared<SumEvaluator>("inner");
  auto middle = std::make_shared<ProductEvaluator>("middle");
  PowEvaluator top("top", 2.0);
  inner->AddParameter(leaf);
  middle->AddParameter(inner);
  middle->AddParameter(other);
  top.AddParameter(middle);
  // (2 * 3)^2 = 36. This evaluation also leaves a cached result at each level, so the 144 below
  // can come only from the change having reached all of them.
  EXPECT_DOUBLE_EQ(top.Evaluate(), 36.0);

  ChangedCount topChanged(top);
  ChangedCount middleChanged(*middle);
  // Each level passes the change on once and names itself as the source, not the leaf. Afterwards
  // (4 * 3)^2 = 144.
  leaf->SetValue(4.0);
  EXPECT_EQ(middleChanged.seen, (std::vector<IParameter*>{middle.get()}));
  EXPECT_EQ(topChanged.seen, (std::vector<IParameter*>{&top})) << "each formula raises its change with itself";
  EXPECT_DOUBLE_EQ(top.Evaluate(), 144.0);
}

TEST(ParameterTest, AddingAndRemovingInputs) {
  auto a = Param("a", 2.5);
  SumEvaluator sum("sum");
  // Subscribed before the first add, because adding and removing an input each raise Changed as
  // well.
  ChangedCount changed(sum);
  ScopedLogCapture log;

  EXPECT_TRUE(sum.AddParameter(a));
  EXPECT_FALSE(sum.AddParameter(a));
  EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"Duplicate add"}));
  // The refused second add leaves the list as it was; counted twice, the sum would be 5.
  EXPECT_EQ(sum.Parameters().size(), 1u);
  EXPECT_DOUBLE_EQ(sum.Evaluate(), 2.5) << "counted once";
  EXPECT_EQ(changed.seen.size(), 1u) << "the refused add raises nothing";

  sum.RemoveParameter(a);
  EXPECT_EQ(changed.seen.size(), 2u);
  EXPECT_TRUE(sum.Parameters().empty());
  EXPECT_DOUBLE_EQ(sum.Evaluate(), 0.0);
  a->SetValue(9.0);
  EXPECT_EQ(changed.seen.size(), 2u) << "a removed input is no longer heard";
  // A null input is refused with a log line of its own, which together with the duplicate makes
  // two errors.
  EXPECT_FALSE(sum.AddParameter(nullptr));
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST(ParameterTest, WritingAFormulasValueIsAnErrorAndKeepsTheResult) {
  SumEvaluator sum("sum");
  sum.AddParameter(Param("a", 2.0));
  ScopedLogCapture log;
  // Logged and otherwise ignored: a formula's value comes from its inputs alone, so the read below
  // still gives 2.
  sum.SetValue(99.0);
  EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"Setting value for Evaluator is not allowed"}));
  EXPECT_DOUBLE_EQ(sum.Value(), 2.0);
}

TEST(ParameterTest, AnInputThatWouldFeedTheFormulaItselfIsRefused) {
  auto a = std::make_shared<SumEvaluator>("a");
  auto b = std::make_shared<SumEvaluator>("b");
  auto c = std::make_shared<ProductEvaluator>("c");
  auto leaf = Param("leaf", 1.0);
  // Builds the chain leaf, a, b, c, each feeding the next; closing it from c back to a is what
  // must fail.
  b->AddParameter(a);
  c->AddParameter(b);
  a->AddParameter(leaf);

  ScopedLogCapture log;
  EXPECT_FALSE(a->AddParameter(a)) << "itself";
  // a does not appear among c's direct inputs, so the check has to follow the inputs downwards: c
  // holds b, and b holds a.
  EXPECT_FALSE(a->AddParameter(c)) << "through b and c";
  EXPECT_EQ(log.Texts(LogLevel::Error),
            (std::vector<std::string>{"Evaluator a cannot take a as an input: it would compute from itself",
                                      "Evaluator a cannot take c as an input: it would compute from itself"}));
  EXPECT_EQ(a->Parameters().size(), 1u);
  // The leaf's 1 passes unchanged through a, b and c, as each of them has a single input.
  EXPECT_DOUBLE_EQ(c->Evaluate(), 1.0) << "evaluation ends";

  // A shared sub-formula is no cycle: d uses b twice over, through b and through c.
  auto d = std::make_shared<SumEvaluator>("d");
  EXPECT_TRUE(d->AddParameter(b));
  EXPECT_TRUE(d->AddParameter(c));
  // b gives 1 and c gives 1, so the shared b is rightly counted along both ways.
  EXPECT_DOUBLE_EQ(d->Evaluate(), 2.0);
}

// The input is shared and outlives the formula, so the formula's destructor must unsubscribe. The
// listener count shows it directly, 1 inside the block and 0 after it, and the last write would
// reach any subscription left behind.
TEST(ParameterTest, AFormulaThatGoesStopsListeningToItsInputs) {
  auto input = std::make_shared<CountingParameter>(1.0);
  {
    SumEvaluator sum("sum");
    sum.AddParameter(input);
    EXPECT_EQ(input->Listeners(), 1);
  }
  EXPECT_EQ(input->Listeners(), 0);
  input->SetValue(2.0);  // would call into the freed formula if it still listened
}
