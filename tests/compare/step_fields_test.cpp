/*
 * Tests the step record field helpers: IsWholeRecord's check of a record's layout, the list of
 * fields ChangedFields finds between two records, the parts a text field splits into, the fields
 * ForEachSetField walks, and the lookups of single text fields and option choices. Records are
 * built with the fixture's Step, Flags and W helpers. Each expected FieldRef gives a kind and an
 * index, and a text field also gives a part. ChangedFields is checked in both directions, so its
 * result must not depend on argument order.
 */
#include "compare/step_fields.h"

#include <gtest/gtest.h>

#include "compare/step_fixture.h"
#include "model/step_fields.h"
#include "model/text.h"

namespace t7366 {
namespace {

using test::Flags;
using test::Step;
using test::W;

// A name followed by kFiveTabs starts a record built by hand, so the cases can test the layout
// after it.
std::string Tabs(std::string_view name) {
  return std::string(name) + std::string(kFiveTabs);
}

TEST(StepFieldsTest, WholeRecords) {
  // A record as NewStepRecord builds it must count as whole too.
  const std::string new_step = NewStepRecord(kNewStep);
  struct Case {
    std::string record;
    bool whole;
  };
  // The whole cases use exactly the setting count between the two bullets; one fewer or one more,
  // a character that is not a flag, a bullet inside the settings or the name, or a missing bullet
  // makes the record not whole.
  const Case cases[] = {
      {Step({"A", Flags({0, 14})}), true},
      {Step({"A", "", {{kRfLevel, "-60.0"}}, {{3, "x"}}}), true},
      {new_step, true},
      // Texts may hold bullets and anything else.
      {Tabs("A") + W("·01•·········••x•y·"), true},
      {"", false},
      {W("no tabs·01•·········•"), false},
      {Tabs("A") + W("·01x•·········•"), false},  // a flag that is no flag
      {Tabs("A") + W("·01•········•"), false},    // eight settings
      {Tabs("A") + W("·01•··········•"), false},  // ten settings
      {Tabs("A") + W("·01•···•·····•"), false},   // a bullet inside the settings
      {Tabs("A") + W("·01•·········"), false},    // no bullet before the texts
      {Tabs("A") + W("·01"), false},              // no bullet after the flags
      {W("A•") + std::string(kFiveTabs) + W("·01•·········•"), false},  // a bullet in the name
  };
  // Records are shown in UTF-8 on failure, converted from CP1252.
  for (const Case& c : cases) {
    EXPECT_EQ(c.whole, IsWholeRecord(c.record)) << Cp1252ToUtf8(c.record);
  }
}

TEST(StepFieldsTest, EachKindOfFieldThatDiffers) {
  using Fields = std::vector<FieldRef>;
  // Each case changes this base in one way, and the expected list holds the fields ChangedFields
  // reports for it.
  const std::string base =
      Step({"Power", Flags({0, 4, 8}), {{kRfLevel, "-60.0"}}, {{1, "A|b"}, {30, "2"}}});
  struct Case {
    const char* what;
    std::string changed;
    Fields fields;
  };
  // Moving the fail flag from 4 to 5, or setting 27, is one kOptionChoice for its group rather
  // than two options; trailing "000" flags that read the same give kFlags; an added trailing
  // separator gives kRecord. In "everything", flags 0, 1 and 8 differ as options, 4 against 6 is
  // the fail group, text 1 goes missing so parts 1 and 2 differ, text 2's "z" is its part 2, and
  // number 30 is whole (part 0).
  const Case cases[] = {
      {"same", base, {}},
      {"name",
       Step({"Power 2", Flags({0, 4, 8}), {{kRfLevel, "-60.0"}}, {{1, "A|b"}, {30, "2"}}}),
       {{FieldKind::kName, 0}}},
      {"a check box",
       Step({"Power", Flags({0, 4, 8, 14}), {{kRfLevel, "-60.0"}}, {{1, "A|b"}, {30, "2"}}}),
       {{FieldKind::kOption, 14}}},
      {"the fail choice",
       Step({"Power", Flags({0, 5, 8}), {{kRfLevel, "-60.0"}}, {{1, "A|b"}, {30, "2"}}}),
       {{FieldKind::kOptionChoice, kGroupOnFail}}},
      {"the uplink slots",
       Step({"Power", Flags({0, 4, 8, 27}), {{kRfLevel, "-60.0"}}, {{1, "A|b"}, {30, "2"}}}),
       {{FieldKind::kOptionChoice, kGroupUplinkSlots}}},
      {"a flag nobody uses",
       Step({"Power", Flags({0, 4, 8, 45}), {{kRfLevel, "-60.0"}}, {{1, "A|b"}, {30, "2"}}}),
       {{FieldKind::kOption, 45}}},
      {"flags that read the same",
       Step({"Power", Flags({0, 4, 8}) + "000", {{kRfLevel, "-60.0"}}, {{1, "A|b"}, {30, "2"}}}),
       {{FieldKind::kFlags, 0}}},
      {"two settings",
       Step({"Power",
             Flags({0, 4, 8}),
             {{kRfLevel, "-70.0"}, {kWaitTime, "2"}},
             {{1, "A|b"}, {30, "2"}}}),
       {{FieldKind::kSetting, kRfLevel}, {FieldKind::kSetting, kWaitTime}}},
      {"a text field",
       Step({"Power", Flags({0, 4, 8}), {{kRfLevel, "-60.0"}}, {{1, "A|c"}, {30, "2"}}}),
       {{FieldKind::kText, 1, 2}}},
      {"an attribute field further on",
       Step({"Power", Flags({0, 4, 8}), {{kRfLevel, "-60.0"}}, {{1, "A|b"}, {30, "2"}, {99, "x"}}}),
       {{FieldKind::kText, 99, 1}}},
      {"the text after the last field", base + "tail", {{FieldKind::kTextTail, 0}}},
      {"a damaged record", W("damaged·"), {{FieldKind::kRecord, 0}}},
      {"an empty field more at the end", base + W("·"), {{FieldKind::kRecord, 0}}},
      {"everything",
       Step({"Other", Flags({1, 6}), {{kRfLevel, "-60.0"}, {kTchPowerLevels, " 5 "}}, {{2, "z"}}}),
       {{FieldKind::kName, 0},
        {FieldKind::kOption, 0},
        {FieldKind::kOption, 1},
        {FieldKind::kOption, 8},
        {FieldKind::kOptionChoice, kGroupOnFail},
        {FieldKind::kSetting, kTchPowerLevels},
        {FieldKind::kText, 1, 1},
        {FieldKind::kText, 1, 2},
        {FieldKind::kText, 2, 2},
        {FieldKind::kText, 30, 0}}},
  };
  // Fields come in record order: name, options by position, option groups, settings, then text
  // fields by number and part.
  for (const Case& c : cases) {
    EXPECT_EQ(c.fields, ChangedFields(base, c.changed)) << c.what;
    // And the other way round, the same fields.
    EXPECT_EQ(c.fields, ChangedFields(c.changed, base)) << c.what;
  }
}

// A text field's parts: a separator that only the whole field shows is no
// part's change.
TEST(StepFieldsTest, TextFieldPartsThatDiffer) {
  // Field 6 splits into a subject and a text, and field 7 into softkey parts; each case changes
  // one part.
  const std::string a = Step({"T", "", {}, {{6, "Q|Line 1|\nLine 2"}, {7, "Yes|No"}}});
  struct Case {
    const char* what;
    std::string changed;
    std::vector<FieldRef> fields;
  };
  // As a four-part field whose last part takes the rest, "Yes|No||" splits into Yes, No and two
  // empty parts, like "Yes|No", so only the whole field (part 0) differs; "Yes|No|||" leaves "|"
  // in part 4.
  const Case cases[] = {
      {"the subject",
       Step({"T", "", {}, {{6, "R|Line 1|\nLine 2"}, {7, "Yes|No"}}}),
       {{FieldKind::kText, 6, 1}}},
      {"a line of the text",
       Step({"T", "", {}, {{6, "Q|Line 1|\nLine 3"}, {7, "Yes|No"}}}),
       {{FieldKind::kText, 6, 2}}},
      {"the third softkey part",
       Step({"T", "", {}, {{6, "Q|Line 1|\nLine 2"}, {7, "Yes|No|7"}}}),
       {{FieldKind::kText, 7, 3}}},
      {"an empty last part more",
       Step({"T", "", {}, {{6, "Q|Line 1|\nLine 2"}, {7, "Yes|No|||"}}}),
       {{FieldKind::kText, 7, 4}}},
      {"only a separator more",
       Step({"T", "", {}, {{6, "Q|Line 1|\nLine 2"}, {7, "Yes|No||"}}}),
       {{FieldKind::kText, 7, 0}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.fields, ChangedFields(a, c.changed)) << c.what;
  }
}

TEST(StepFieldsTest, TextFieldPartsAsTheDialogsReadThem) {
  struct Case {
    int number;
    std::string field;
    std::vector<std::string_view> parts;
  };
  // Fields split at bars into at most their own number of parts, with the last keeping any further
  // bars and missing parts empty; number fields and numbers no field uses give none.
  const Case cases[] = {
      {kQuestionTextField, "Subject|Line 1|\nLine 2", {"Subject", "Line 1|\nLine 2"}},
      {kQuestionTextField, "no bar", {"", "no bar"}},  // all of it is the text
      {kQuestionTextField, "", {"", ""}},
      {kQuestionAttributesField, "F1|F3", {"F1", "F3", "", ""}},
      {kQuestionAttributesField, "a|b|c|d|e", {"a", "b", "c", "d|e"}},  // the last takes the rest
      {kInputAttributesField, "True||7|P", {"True", "", "7", "P"}},
      {kSmsBaseAttributesField, "a|b|2|x", {"a", "b", "2|x"}},
      {kRxQualLimitField, "3|4", {}},  // a number has no parts
      {38, "x|y", {}},                 // nor a number no field uses
      {kLastTextField + 1, "x|y", {}},
  };
  for (const Case& c : cases) {
    const TextParts split = TextFieldParts(c.number, c.field);
    // Only the first count entries of parts are in use.
    std::vector<std::string_view> parts(split.parts.begin(), split.parts.begin() + split.count);
    EXPECT_EQ(c.parts, parts) << c.number << " " << c.field;
  }
}

TEST(StepFieldsTest, TheFieldsARecordHolds) {
  // Flags 0 and 14 are check boxes and give options, while 6 and 27 give their groups' choices;
  // text 1 yields its two parts and text 30 yields one whole field.
  const std::string record = Step({"Power",
                                   Flags({0, 6, 14, 27}),
                                   {{kRfLevel, "-60.0"}, {kWaitTime, "2"}},
                                   {{1, "A|b"}, {30, "2"}}});
  std::vector<FieldRef> fields;
  ForEachSetField(record, [&](FieldRef field) { fields.push_back(field); });
  const std::vector<FieldRef> expected = {
      {FieldKind::kOption, 0},
      {FieldKind::kOption, 14},
      {FieldKind::kOptionChoice, kGroupOnFail},
      {FieldKind::kOptionChoice, kGroupUplinkSlots},
      {FieldKind::kSetting, kRfLevel},
      {FieldKind::kSetting, kWaitTime},
      {FieldKind::kText, 1, 1},
      {FieldKind::kText, 1, 2},
      {FieldKind::kText, 30, 0},
  };
  EXPECT_EQ(expected, fields);

  fields.clear();
  // A damaged record yields a single field, the whole record.
  ForEachSetField(W("damaged·"), [&](FieldRef field) { fields.push_back(field); });
  EXPECT_EQ((std::vector<FieldRef>{FieldRef{FieldKind::kRecord, 0}}), fields);

  // A new step holds nothing but the two bullets its texts start with.
  fields.clear();
  ForEachSetField(NewStepRecord(kNewStep), [&](FieldRef field) { fields.push_back(field); });
  EXPECT_EQ((std::vector<FieldRef>{FieldRef{FieldKind::kTextTail, 0}}), fields);
}

TEST(StepFieldsTest, TextFieldsInPlace) {
  // Text fields are numbered from 1 between middle dots; an empty field, number 0, or one past the
  // last numbered field gives "", and what follows the last middle dot is the tail, not field 5. A
  // text with no middle dot is all tail.
  const std::string texts = W("a·b··d·tail");
  EXPECT_EQ("a", StepTextField(texts, 1));
  EXPECT_EQ("b", StepTextField(texts, 2));
  EXPECT_EQ("", StepTextField(texts, 3));
  EXPECT_EQ("d", StepTextField(texts, 4));
  EXPECT_EQ("", StepTextField(texts, 5));
  EXPECT_EQ("", StepTextField(texts, 0));
  EXPECT_EQ("tail", StepTextTail(texts));
  EXPECT_EQ("all", StepTextTail("all"));
  // GetStepText must agree with StepTextField for every number.
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(GetStepText(texts, n), StepTextField(texts, n)) << n;
}

TEST(StepFieldsTest, OptionChoices) {
  // The fail group gives -1 when none of its flags is set, and with flags 4 and 6 both set it
  // gives kFailEndOfTest.
  EXPECT_EQ(-1, OptionChoice(Flags({0}), kGroupOnFail));
  EXPECT_EQ(kFailNextStep, OptionChoice(Flags({5}), kGroupOnFail));
  EXPECT_EQ(kFailEndOfTest, OptionChoice(Flags({4, 6}), kGroupOnFail));
  // With no flag set, the uplink slots group gives kOneTxSlot rather than -1.
  EXPECT_EQ(kOneTxSlot, OptionChoice("", kGroupUplinkSlots));
  EXPECT_EQ(kTwoTxSlots, OptionChoice(Flags({27}), kGroupUplinkSlots));
  EXPECT_EQ(kGroupOnFail, OptionGroupOfPosition(5));
  EXPECT_EQ(kGroupUplinkSlots, OptionGroupOfPosition(27));
  // A check box position such as 14 belongs to no group.
  EXPECT_EQ(-1, OptionGroupOfPosition(14));
}

}  // namespace
}  // namespace t7366
