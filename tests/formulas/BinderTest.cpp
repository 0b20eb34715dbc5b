// Member paths over reflected types: which paths build and the exact faults of those that do
// not, the nodes' text form, and writing and reading numbers and texts along a path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Debug.h"
#include "formulas/Binder.h"

namespace {

struct Bar {
  float width = 0;    // a float member
  std::string label;  // a text member
};

struct Gauge {
  double fill = 0;
  SecuredDouble secured;
  int count = 0;  // an int member: no binder writes it
  std::string caption;
  Bar bar;
  // The one member that can fail at run time: its type is enough for a path to build, but a null
  // pointer is met only when a value is written or read.
  Bar* linked = nullptr;  // walked through when set
  double Level() const { return level; }
  void SetLevel(double v) { level = v; }
  // Hands out a reference, so a write through the property BarRef lands in bar itself; with a
  // returned copy the write would be lost.
  Bar& BarRef() { return bar; }
  // Backs the accessors Level and SetLevel and is not registered under its own name, so a path
  // reaches it only through the property Level.
  double level = 0;
};

// Adds one field of its own, so that one path (needle) ends in the derived type and another
// (bar.width) has to go on into the base.
struct Meter : Gauge {
  double needle = 0;
};

void RegisterTypes() {
  Reflect<Bar>("Bar").Field("width", &Bar::width).Field("label", &Bar::label);
  Reflect<Gauge>("Gauge")
      .Field("fill", &Gauge::fill)
      .Field("secured", &Gauge::secured)
      .Field("count", &Gauge::count)
      .Field("caption", &Gauge::caption)
      .Field("bar", &Gauge::bar)
      .Field("linked", &Gauge::linked)
      .Property("Level", &Gauge::Level, &Gauge::SetLevel)
      .Property("BarRef", &Gauge::BarRef)
      .Property("fill", &Gauge::Level, &Gauge::SetLevel);  // a field of the same name comes first
  Reflect<Meter>("Meter").Base<Gauge>().Field("needle", &Meter::needle);
}

class BinderTest : public ::testing::Test {
 protected:
  // Runs before each test, so the same types are registered again and again within one process;
  // the registration has to tolerate repeats.
  void SetUp() override { RegisterTypes(); }
};

}  // namespace

TEST_F(BinderTest, APathBuildsWhenEveryNameIsAMemberOfTheTypeBeforeIt) {
  struct Case {
    const char* path;
    const char* error;  // "" when the path builds
    // Is 0 for each failing path, also for bar.nope, whose first name does resolve: a faulty path
    // keeps no partial chain.
    size_t nodes;
  };
  //  path              error                                                         nodes
  const Case cases[] = {
      {"fill", "", 1},
      {"bar.width", "", 2},
      {"linked.label", "", 2},
      {"BarRef.width", "", 2},
      {"Level", "", 1},
      {"", "Path is invalid", 0},
      {"nope", "Cannot find field or property named \"nope\" of type Gauge", 0},
      {"bar.nope", "Cannot find field or property named \"nope\" of type Bar", 0},
      {"fill.x", "Cannot find field or property named \"x\" of type double", 0},
      {"bar.", "Cannot find field or property named \"\" of type Bar", 0},
  };
  // Each name is looked up in the type that the name before it led to. That is why bar.nope blames
  // Bar and not Gauge, why fill.x blames double, and why the trailing dot of bar. asks Bar for a
  // member with an empty name.
  for (const Case& c : cases) {
    const Binder<SecuredDouble> binder(typeid(Gauge), c.path);
    EXPECT_EQ(binder.Error(), c.error) << c.path;
    EXPECT_EQ(binder.Valid(), std::string(c.error).empty()) << c.path;
    EXPECT_EQ(binder.Nodes().size(), c.nodes) << c.path;
  }
  // The starting type need not be a reflected one: int has no members to search, so the lookup
  // fails with the usual message and not in some other way.
  EXPECT_EQ(Binder<double>(typeid(int), "x").Error(), "Cannot find field or property named \"x\" of type int");
}

TEST_F(BinderTest, NodesTellTheirKindAndType) {
  const Binder<double> binder(typeid(Gauge), "BarRef.width");
  ASSERT_EQ(binder.Nodes().size(), 2u);
  EXPECT_EQ(binder.Nodes()[0].GetKind(), DataNode::Kind::PROPERTY);
  // A property's type is told without its reference: BarRef returns Bar& and the node says Bar.
  EXPECT_EQ(binder.Nodes()[0].ToString(), "[DataNode: kind = PROPERTY, type = Bar]");
  EXPECT_EQ(binder.Nodes()[1].ToString(), "[DataNode: kind = FIELD, type = float]");
  // The name fill is registered twice, as a field and as a property over Level. The FIELD kind
  // shows that the field wins.
  EXPECT_EQ(Binder<double>(typeid(Gauge), "fill").Nodes()[0].GetKind(), DataNode::Kind::FIELD);
}

TEST_F(BinderTest, ThePathsLastMemberMustTakeTheValue) {
  struct Case {
    const char* path;
    bool number, text;  // accepts a number / a text
  };
  //  path          number  text
  const Case cases[] = {
      {"fill", true, false},       // double
      {"secured", true, false},    // SecuredDouble
      {"bar.width", true, false},  // float
      {"caption", false, true},    // text
      {"count", false, false},     // int: not taken
      {"bar", false, false},       // an object
      {"linked", false, false},    // a pointer
  };
  // The flag of Accepts asks about a text when true and about a number when false. The last three
  // rows accept neither, although such paths do build: building checks the names, Accepts checks
  // the type at the end.
  for (const Case& c : cases) {
    const Binder<SecuredDouble> binder(typeid(Gauge), c.path);
    EXPECT_EQ(binder.Accepts(false), c.number) << c.path;
    EXPECT_EQ(binder.Accepts(true), c.text) << c.path;
  }
}

TEST_F(BinderTest, WritesAndReadsAlongThePath) {
  Gauge gauge;
  Bar other;
  gauge.linked = &other;
  // The last argument of Bind chooses the form written: false stores the number, true stores its
  // text. The result tells whether the member was reached.
  EXPECT_TRUE(Binder<SecuredDouble>(typeid(Gauge), "fill").Bind(&gauge, 2.5, false));
  EXPECT_DOUBLE_EQ(gauge.fill, 2.5);
  Binder<SecuredDouble>(typeid(Gauge), "secured").Bind(&gauge, 7.0, false);
  EXPECT_DOUBLE_EQ(gauge.secured, 7.0);
  Binder<double>(typeid(Gauge), "bar.width").Bind(&gauge, 1e300, false);
  EXPECT_TRUE(std::isinf(gauge.bar.width)) << "a double beyond a float's range is an infinity";
  // Goes to the same float as the write before it, so the infinity is replaced. 0.5 has an exact
  // float form and survives the narrowing.
  Binder<double>(typeid(Gauge), "BarRef.width").Bind(&gauge, 0.5, false);
  EXPECT_FLOAT_EQ(gauge.bar.width, 0.5f);
  // Written through SetLevel, so the proof is the backing member level.
  Binder<SecuredDouble>(typeid(Gauge), "Level").Bind(&gauge, 4.0, false);
  EXPECT_DOUBLE_EQ(gauge.level, 4.0);
  // The text is the short form of the number without padding zeros: 2.5 gives "2.5", and 12.0
  // below gives "12".
  Binder<SecuredDouble>(typeid(Gauge), "caption").Bind(&gauge, 2.5, true);
  EXPECT_EQ(gauge.caption, "2.5");
  Binder<SecuredDouble>(typeid(Gauge), "linked.label").Bind(&gauge, 12.0, true);
  EXPECT_EQ(other.label, "12");

  EXPECT_DOUBLE_EQ(Binder<SecuredDouble>(typeid(Gauge), "fill").GetValue(&gauge), 2.5);
  EXPECT_DOUBLE_EQ(Binder<double>(typeid(Gauge), "Level").GetValue(&gauge), 4.0);
  // Reads back the "2.5" that was written as a text above, so the two directions agree.
  EXPECT_DOUBLE_EQ(Binder<double>(typeid(Gauge), "caption").GetValue(&gauge), 2.5) << "a text reads as its number";

  Meter meter;
  // The type handed to the binder is the object's own, Meter, although bar is declared in Gauge.
  Binder<double>(typeid(Meter), "bar.width").Bind(&meter, 3.0, false);
  Binder<double>(typeid(Meter), "needle").Bind(&meter, 6.0, false);
  EXPECT_FLOAT_EQ(meter.bar.width, 3.0f) << "members of the base are reached";
  EXPECT_DOUBLE_EQ(meter.needle, 6.0);
}

TEST_F(BinderTest, AWriteOrReadThatCannotReachItsMemberIsOneLine) {
  Gauge gauge;
  gauge.caption = "many";
  ScopedLogCapture log;
  // The path builds, since Bar has a label; only the walk through the unset pointer fails, and
  // Bind returns false instead of writing.
  EXPECT_FALSE(Binder<double>(typeid(Gauge), "linked.label").Bind(&gauge, 1.0, true)) << "through a null pointer";
  // The caption "many" cannot be parsed, so the read answers 0.0 and logs. A caller cannot tell
  // this from a real zero by the result alone.
  EXPECT_DOUBLE_EQ(Binder<double>(typeid(Gauge), "caption").GetValue(&gauge), 0.0);
  EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"Binder: nothing to reach along linked.label",
                                                                  "Binder: the text at caption is no number"}));
  EXPECT_FALSE(Binder<double>(typeid(Gauge), "nope").Bind(&gauge, 1.0, false)) << "an unusable path writes nothing";
  // The capture was also open while the nope binder was built, and the count is still the two
  // lines above: a bad path is kept in Error() and not logged by the binder itself.
  EXPECT_EQ(log.Count(LogLevel::Error), 2u) << "its fault was told when it was built";
}
