// Every field of a step record is named in the window's words, from the
// model's tables: a field added to the record later and forgotten here
// shows up as a name that is missing, a placeholder or used twice.
#include "compare/step_field_names.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "compare/step_fixture.h"
#include "model/band_plan.h"
#include "model/step_fields.h"
#include "model/text.h"

namespace t7366 {
namespace {

using test::Flags;
using test::Step;

struct Change {
  std::string name;  // the field's name
  std::string line;  // the line of the difference
};

// The lines of the difference from `a` to `b`, named under `system`.
std::vector<Change> Changes(const std::string& a, const std::string& b, int system = 1) {
  std::vector<Change> changes;
  const NamingContext old_context = ContextOf(a, system);
  const NamingContext new_context = ContextOf(b, system);
  for (const FieldRef field : ChangedFields(a, b)) {
    const FieldName name = NameOfField(field, new_context);
    changes.push_back({name.what, ChangeLine(name, FieldValue(field, a, old_context),
                                             FieldValue(field, b, new_context))});
  }
  return changes;
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

std::string Trimmed(std::string_view caption) {
  while (caption.ends_with(' ')) caption.remove_suffix(1);
  return std::string(caption);
}

std::string FrameOf(const OptionField& option) {
  return std::string(kFrameCaptions[static_cast<std::size_t>(option.frame)]);
}

// Each flag position set alone, under each GSM system: the option of the
// position is named by its frame and caption (a BCCH box by the caption
// the system gives it), and no two options share a name.
TEST(StepFieldNamesTest, EveryFlagPositionIsNamedByItsOption) {
  for (int system = 1; system <= kLastGsmSystem; ++system) {
    std::map<std::string, int> named;  // name -> position
    for (int p = 0; p < kFlagPositionCount; ++p) {
      SCOPED_TRACE("system " + std::to_string(system) + ", flag " + std::to_string(p));
      const FlagOwner owner = FlagPositionOwner(p);
      ASSERT_NE(nullptr, owner.option) << "every position in use has its option";
      const std::vector<Change> changes = Changes(Step({"S", ""}), Step({"S", Flags({p})}), system);
      ASSERT_EQ(1u, changes.size());
      const Change& change = changes[0];
      EXPECT_TRUE(change.line.starts_with(FrameOf(*owner.option) + ": ")) << change.line;
      std::string caption = Trimmed(owner.option->caption);
      if (owner.array == StepOptionArray::kBcch && BcchBoxVisible(system, owner.option->index)) {
        caption = BcchCaption(system, owner.option->index);
      }
      EXPECT_TRUE(Contains(change.line, caption)) << change.line << " / " << caption;
      EXPECT_FALSE(Contains(change.line, "flag")) << change.line;
      // An option button's group is one field; the check boxes each are.
      const bool button =
          owner.array == StepOptionArray::kFail || owner.array == StepOptionArray::kULSlot;
      if (button) {
        EXPECT_TRUE(Contains(change.line, " -> ")) << change.line;
        continue;
      }
      EXPECT_TRUE(change.line.ends_with(" checked")) << change.line;
      const auto [at, fresh] = named.emplace(change.name, p);
      EXPECT_TRUE(fresh) << change.name << " also names flag " << at->second;
    }
  }
}

TEST(StepFieldNamesTest, EverySettingIsNamedByItsLabelAndUnit) {
  std::set<std::string> named;
  for (const SettingField& setting : kSettingFields) {
    SCOPED_TRACE(std::string(setting.name));
    const std::vector<Change> changes =
        Changes(Step({"S", "", {{setting.index, "1"}}}), Step({"S", "", {{setting.index, "2"}}}));
    ASSERT_EQ(1u, changes.size());
    EXPECT_EQ(setting.name, changes[0].name);
    std::string expected = std::string(setting.name) + ": 1 -> 2";
    if (!setting.unit.empty()) expected += " " + std::string(setting.unit);
    EXPECT_EQ(expected, changes[0].line);
    EXPECT_TRUE(named.insert(changes[0].name).second) << "named twice";
  }
}

// Each text field number set alone, with as many parts as any field has:
// each part that changes is named by the dialog and box it is edited in.
TEST(StepFieldNamesTest, EveryTextFieldIsNamedByItsDialogAndBox) {
  std::map<std::string, std::string> named;  // name -> field and part
  const std::vector<int> numbers = TextFieldNumbers();
  ASSERT_FALSE(numbers.empty());
  for (const int n : numbers) {
    SCOPED_TRACE("text field " + std::to_string(n));
    const TextFieldInfo info = DescribeTextField(n);
    ASSERT_NE(nullptr, info.family);
    const std::vector<Change> changes =
        Changes(Step({"S", ""}), Step({"S", "", {}, {{n, "1|2|3|4"}}}));
    ASSERT_FALSE(changes.empty());
    for (const Change& change : changes) {
      const std::string head =
          std::string(StepDialogTitle(info.family->dialog)) + ": " + TextFieldLabel(n);
      EXPECT_TRUE(change.name.starts_with(head)) << change.name << " / " << head;
      EXPECT_TRUE(Contains(change.line, " -> ")) << change.line;
      if (!info.family->unit.empty()) {
        EXPECT_TRUE(change.line.ends_with(" " + std::string(info.family->unit))) << change.line;
      }
      const auto [at, fresh] = named.emplace(change.name, change.line);
      EXPECT_TRUE(fresh) << change.name << " also names " << at->second;
    }
  }
}

// What the lines read for each kind of field, as a technician meets them.
TEST(StepFieldNamesTest, LinesReadAsTheWindowShowsTheFields) {
  const int data_base = kCallOptions[kDataCallFromBase].flag_position;
  const int vgcs_base = kCallOptions[kVgcsCallFromBase].flag_position;
  const int rx_qual = kMeasOptions[kRxQual].flag_position;
  const int third_band = kBcchOptions[kBcchThirdBand].flag_position;
  const int end_of_test = kFailOptions[kFailEndOfTest].flag_position;
  const int next_step = kFailOptions[kFailNextStep].flag_position;
  struct Case {
    std::string old_record;
    std::string new_record;
    int system;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {Step({"S", ""}), Step({"S", Flags({rx_qual})}), 1, {"Measurements: Rx Qual checked"}},
      {Step({"S", Flags({rx_qual})}), Step({"S", ""}), 1, {"Measurements: Rx Qual unchecked"}},
      {Step({"S", Flags({end_of_test})}),
       Step({"S", Flags({next_step})}),
       1,
       {"On Fail Goto: End of Test -> Next Step"}},
      {Step({"S", ""}),
       Step({"S", Flags({kTxSlotFlagPosition})}),
       1,
       {"Measurements: 1 TX-Slot -> 2 TX-Slots"}},
      // The third BCCH box reads its band under a system that shows it.
      {Step({"S", ""}),
       Step({"S", Flags({third_band})}),
       kSystem900_1800Plus850_1900,
       {"Select BCCH: GSM 850 checked"}},
      {Step({"S", ""}),
       Step({"S", Flags({third_band})}),
       kSystem1900,
       {"Select BCCH: 850 / 1900 (box hidden under this GSM system) checked"}},
      {Step({"S", "", {{kRfLevel, "-60.0"}}}),
       Step({"S", "", {{kRfLevel, "-70.0"}}}),
       1,
       {"RF Level: -60.0 -> -70.0 dBm"}},
      {Step({"S", "", {{kTchPowerLevels, " 5 6 "}}}),
       Step({"S", "", {{kTchPowerLevels, " 5 6 7 "}}}),
       1,
       {"TCH Power Levels: 5 6 -> 5 6 7"}},
      {Step({"S", "", {}, {{PowerToleranceField(5), "2.0"}}}),
       Step({"S", "", {}, {{PowerToleranceField(5), "3.0"}}}),
       1,
       {"Limits: Level 5 +/- 2.0 -> 3.0 dB"}},
      {Step({"S", "", {}, {{kBurstLenToleranceField, "5"}}}),
       Step({"S", ""}),
       1,
       {"Limits: Burst Len +/- 5 -> (empty) \xB5s"}},
      {Step({"S", ""}),
       Step({"S", "", {}, {{BerLevelField(2), "-90.0"}}}),
       1,
       {"BER/FER: RF-Level-3 (empty) -> -90.0 dBm"}},
      {Step({"S", "", {}, {{kConnectTextField, "Call|Press SEND"}}}),
       Step({"S", "", {}, {{kConnectTextField, "Call|Dial"}}}),
       1,
       {"Text: Call from Mobile, Text 'Press SEND' -> 'Dial'"}},
      // A data call from base edits the call from mobile's text under its
      // own name; a VGCS call from base edits a text of its own.
      {Step({"S", Flags({data_base}), {}, {{kConnectTextField, "Call|Press SEND"}}}),
       Step({"S", Flags({data_base}), {}, {{kConnectTextField, "Data|Press SEND"}}}),
       1,
       {"Text: Data Call from Base, Subject 'Call' -> 'Data'"}},
      {Step({"S", Flags({data_base, vgcs_base}), {}, {{kConnectTextField, "A|B"}}}),
       Step({"S", Flags({data_base, vgcs_base}), {}, {{kConnectTextField, "A|C"}}}),
       1,
       {"Text: Call from Mobile, Text 'B' -> 'C'"}},
      // The text reads as the dialog shows it, on one line.
      {Step({"S", "", {}, {{kQuestionTextField, "Q|Line 1"}}}),
       Step({"S", "", {}, {{kQuestionTextField, "Q|Line 1|\nLine 2\t!"}}}),
       1,
       {"Text: Question, Text 'Line 1' -> 'Line 1\\nLine 2\\t!'"}},
      {Step({"S", "", {}, {{kQuestionAttributesField, "FAIL|PASS"}}}),
       Step({"S", "", {}, {{kQuestionAttributesField, "NO|PASS|7"}}}),
       1,
       {"Text: Question softkeys, F1 'FAIL' -> 'NO'",
        "Text: Question softkeys, ID (empty) -> '7'"}},
      {Step({"S", "", {}, {{kInputAttributesField, "True||1|P"}}}),
       Step({"S", "", {}, {{kInputAttributesField, "False|x|1|P"}}}),
       1,
       {"Text: Input options, Text input 'True' -> 'False'",
        "Text: Input options, part 2 (empty) -> 'x'"}},
      {Step({"S", "", {}, {{kRxQualLimitField, "3"}}}),
       Step({"S", "", {}, {{kRxQualLimitField, "4"}}}),
       1,
       {"Limits: Rx-Quality <= 3 -> 4"}},
      {Step({"S", "", {}, {{38, "x"}}}),
       Step({"S", ""}),
       1,
       {"Step text field 38 (no box of this version): 'x' -> (empty)"}},
      {Step({"S", ""}),
       Step({"S", Flags({45})}),
       1,
       {"Option flag 46 (no option of this version) checked"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    for (const Change& change : Changes(c.old_record, c.new_record, c.system)) {
      lines.push_back(change.line);
    }
    EXPECT_EQ(c.lines, lines);
  }
}

// A line of --describe names a field the way a line of --diff does.
TEST(StepFieldNamesTest, ValueLines) {
  const std::string record =
      Step({"S",
            Flags({kMeasOptions[kRxQual].flag_position, kFailOptions[kFailContinue].flag_position}),
            {{kWaitTime, "2"}},
            {{kConnectTextField, "Call|Dial"}, {PowerToleranceField(30), "1.5"}}});
  const NamingContext context = ContextOf(record, 1);
  std::vector<std::string> lines;
  ForEachSetField(record, [&](FieldRef field) {
    lines.push_back(ValueLine(NameOfField(field, context), FieldValue(field, record, context)));
  });
  EXPECT_EQ((std::vector<std::string>{"Measurements: Rx Qual", "On Fail Goto: Continue",
                                      "Wait: 2 sec", "Text: Call from Mobile, Subject 'Call'",
                                      "Text: Call from Mobile, Text 'Dial'",
                                      "Limits: Level 30 +/- 1.5 dB"}),
            lines);
}

}  // namespace
}  // namespace t7366
