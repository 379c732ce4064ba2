/*
 * Tests the text dialog, which edits a step's text for contexts 1, 2, 3, 6 and 8 and does not open
 * for the others. The context, and for context 1 the first checked call option, choose the title,
 * the main and attribute fields, the visible boxes and the text length. The subject box and the
 * multi-line text box are stored together as "subject|text" in the main field, and the remaining
 * visible boxes are joined with '|' in the attribute field. EditTextBox filters each edit as
 * typed, LeaveTextBox range-checks numeric boxes, PressTextOk stores and Cancel discards.
 */
#include "editor/dialogs/text_dialog.h"

#include <gtest/gtest.h>

#include "dialogs/leave_step.h"
#include "model/step_fields.h"
#include "model/step_record.h"
#include "support/literals.h"

namespace t7366::dialogs {
namespace {

using test::W;

// A negative call leaves every call option unchecked.
TextDialogInputs Inputs(int context, int call = -1) {
  TextDialogInputs in;
  in.text_context = context;
  if (call >= 0) in.call_checked[static_cast<std::size_t>(call)] = true;
  return in;
}

// Falls back to an empty dialog so that a context that fails to open records a failure and lets
// the test continue.
TextDialog Open(std::string_view texts, int context, int call = -1) {
  std::optional<TextDialog> d = OpenTextDialog(texts, Inputs(context, call));
  EXPECT_TRUE(d.has_value());
  return d.value_or(TextDialog{});
}

// Types `text` at the end of a box as a user would.
void Type(TextDialog& d, int box, std::string_view text) {
  // Passing the old text and the old text plus `text` makes EditTextBox see an append, so its
  // filters apply to the typed characters only.
  const std::string old = d.boxes[static_cast<std::size_t>(box)].text;
  EditTextBox(d, box, old, old + std::string(text));
}

struct ContextCase {
  int context;
  int call;  // checked ChkCall, -1 none
  std::string title;
  std::string text_label;
  int main_field;
  int attribute_field;
  std::string hint;
  // For example "110000" means only the subject and text boxes are shown.
  std::string visible_boxes;  // '1' per visible Tbox(0..5)
  std::size_t text_limit;
};

class TextContextTest : public ::testing::TestWithParam<ContextCase> {};

// Hints the dialog shows for call options that take a dial number or an SMS text.
const std::string kDial = "Mark a Dial Number with Quotation Marks (e.g.'123456')";
const std::string kSms = "Mark the SMS text with Quotation Marks (e.g.'Hello World')";

TEST_P(TextContextTest, OpensWithTheContextsTitleFieldsAndBoxes) {
  const ContextCase& c = GetParam();
  const TextDialog d = Open("", c.context, c.call);
  EXPECT_EQ(c.title, d.title);
  EXPECT_EQ(c.text_label, d.labels[1]);
  EXPECT_EQ("&Subject", d.labels[0]);
  EXPECT_EQ(c.main_field, d.main_field);
  EXPECT_EQ(c.attribute_field, d.attribute_field);
  EXPECT_EQ(c.hint, d.hint);
  std::string visible;
  for (const DialogBox& b : d.boxes) visible += b.visible ? '1' : '0';
  EXPECT_EQ(c.visible_boxes, visible);
  for (int k = 0; k < kTextBoxCount; ++k) {
    EXPECT_EQ(d.boxes[static_cast<std::size_t>(k)].visible,
              d.label_visible[static_cast<std::size_t>(k)]);
  }
  // Each case's record is empty, so the limit is the context's own maximum, 180 or 300 for SMS,
  // rather than the room left in the record.
  EXPECT_EQ(c.text_limit, d.boxes[kMultiLineBox].max_length);
  EXPECT_EQ(c.context == 8, d.input_frame_visible);
  // Only context 1 opens box 4 with "0" when its field is empty.
  EXPECT_EQ(c.context == 1 ? "0" : "", d.boxes[4].text);
  EXPECT_FALSE(d.capacity_message.has_value());
}

// Call options 6 (VGCS from base) and 9 (SMS from base) show boxes 0 to 4, and SMS allows 300
// characters. With no option checked the dialog behaves as option 0, "Call from Mobile".
INSTANTIATE_TEST_SUITE_P(
    Cases, TextContextTest,
    ::testing::Values(
        ContextCase{1, 6, "Call from VGCS Base", "Enter Text for Call Procedure", 69, 70, "",
                    "111110", 180},
        ContextCase{1, 1, "Call from Base", "Enter Text for Call Procedure", 4, 0, "", "110000",
                    180},
        ContextCase{1, 2, "GPRS Attach", "Enter Text for Call Procedure", 73, 0, "", "110000", 180},
        ContextCase{1, 7, "Data Call from Base", "Enter Text for Call Procedure", 1, 0, "",
                    "110000", 180},
        ContextCase{1, 4, "Data Call from Mobile", "Enter Text for Call Procedure", 1, 0, kDial,
                    "110000", 180},
        ContextCase{1, 5, "VGCS Call from Mobile", "Enter Text for Call Procedure", 1, 0, kDial,
                    "110000", 180},
        ContextCase{1, 9, "SMS Call from Base", "Enter Text for SMS Procedure", 98, 99, kSms,
                    "111110", 300},
        ContextCase{1, 8, "SMS Call from Mobile", "Enter Text for SMS Procedure", 100, 0, kSms,
                    "110000", 300},
        ContextCase{1, 0, "Call from Mobile", "Enter Text for Call Procedure", 1, 0, kDial,
                    "110000", 180},
        ContextCase{1, -1, "Call from Mobile", "Enter Text for Call Procedure", 1, 0, kDial,
                    "110000", 180},
        ContextCase{2, -1, "Release from Mobile", "Enter Text for Release Procedure", 2, 0, "",
                    "110000", 180},
        ContextCase{3, -1, "Audio Loopback", "Enter Text for Audio Loop Procedure", 3, 5, "",
                    "111100", 180},
        ContextCase{6, -1, "Question", "Enter Text for General Indication", 6, 7, "", "111111",
                    180},
        ContextCase{8, -1, "Input", "Enter Text for Input Box", 8, 9, "", "110011", 180}));

// The choice follows the table's order, not the index: option 1 beats 9, and option 6 beats 1.
TEST(TextDialog, FirstCheckedCallOptionOfTheTableDecides) {
  TextDialogInputs in = Inputs(1, 9);
  in.call_checked[1] = true;  // call from base comes before SMS from base
  EXPECT_EQ("Call from Base", OpenTextDialog("", in)->title);
  in.call_checked[6] = true;
  EXPECT_EQ("Call from VGCS Base", OpenTextDialog("", in)->title);
}

TEST(TextDialog, OtherContextsDoNotOpen) {
  // -1 shows that negative contexts are refused as well.
  for (int context : {0, 4, 5, 7, 9, -1}) {
    EXPECT_FALSE(OpenTextDialog("", Inputs(context)).has_value()) << context;
  }
}

TEST(TextDialog, LabelsPerContext) {
  const TextDialog vgcs = Open("", 1, 6);
  EXPECT_EQ("Group ID", vgcs.labels[2]);
  EXPECT_EQ("Call Prio.", vgcs.labels[3]);
  EXPECT_EQ("Listener:", vgcs.labels[4]);
  // Box label 9 is shown only where its box is in use, as with SMS from base and the question.
  EXPECT_FALSE(vgcs.label_visible[9]);
  const TextDialog sms = Open("", 1, 9);
  EXPECT_EQ("F1: &FAIL", sms.labels[2]);
  EXPECT_EQ("F3: &PASS", sms.labels[3]);
  EXPECT_EQ("Class", sms.labels[4]);
  EXPECT_TRUE(sms.label_visible[9]);
  const TextDialog question = Open("", 6);
  EXPECT_EQ("F1: &FAIL", question.labels[2]);
  EXPECT_EQ("F3: &PASS", question.labels[3]);
  EXPECT_EQ("ID", question.labels[4]);
  EXPECT_EQ("Print Text", question.labels[5]);
  EXPECT_EQ("Text Softkeys", question.labels[9]);
  EXPECT_TRUE(question.label_visible[9]);
  EXPECT_FALSE(Open("", 2).label_visible[9]);  // two boxes in use
  const TextDialog input = Open("", 8);
  EXPECT_EQ("Input", input.input_frame_caption);
  EXPECT_EQ("Numeric", input.input_options[0]);
  EXPECT_EQ("Text", input.input_options[1]);
  EXPECT_FALSE(input.input_text_selected);
  EXPECT_EQ("OK", input.ok_caption);
  EXPECT_EQ("Cancel", input.cancel_caption);
}

// The accented letter is upper-cased while typed, and the multi-line text keeps its case.
TEST(TextDialog, SubjectTypedInLowerCaseIsStoredInUpperCase) {
  std::string texts;
  TextDialog d = Open(texts, 2);
  Type(d, kSubjectBox, W("release é"));
  Type(d, kMultiLineBox, "press end");
  EXPECT_EQ(W("RELEASE É"), d.boxes[kSubjectBox].text);
  EXPECT_TRUE(PressTextOk(d, -1, texts).stored);
  EXPECT_EQ(W("RELEASE É|press end"), GetStepText(texts, 2));
}

TEST(TextDialog, UpperCaseOfTypedCharacters) {
  // Letters with a single-byte upper-case form map to it. ß, µ, ÷ and digits are unchanged. The
  // size check ensures each W() literal is one byte.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a", "A"},       {"z", "Z"},       {"A", "A"},       {"1", "1"},       {W("ä"), W("Ä")},
      {W("þ"), W("Þ")}, {W("š"), W("Š")}, {W("œ"), W("Œ")}, {W("ž"), W("Ž")}, {W("ÿ"), W("Ÿ")},
      {W("ß"), W("ß")}, {W("µ"), W("µ")}, {W("÷"), W("÷")}};
  for (const auto& [typed, upper] : cases) {
    ASSERT_EQ(1u, typed.size());
    EXPECT_EQ(upper[0], UpperCaseCharacter(typed[0])) << typed;
  }
  // Only the subject box and boxes 2 and 3 upper-case what is typed.
  for (int box = 0; box < kTextBoxCount; ++box) {
    EXPECT_EQ(box == 0 || box == 2 || box == 3, UpperCasesTyping(box)) << box;
  }
}

TEST(TextDialog, OnlyTypedCharactersAreUpperCased) {
  std::string texts;
  SetStepText(texts, 6, "loaded|x");
  TextDialog d = Open(texts, 6);
  EXPECT_EQ("loaded", d.boxes[kSubjectBox].text);
  // Only the characters added by the edit are upper-cased. Loaded lower-case text stays as it is,
  // even when the edit falls inside it.
  EXPECT_EQ("loadedA", EditTextBox(d, kSubjectBox, "loaded", "loadeda"));
  EXPECT_EQ("lXoadedA", EditTextBox(d, kSubjectBox, "loadedA", "lxoadedA"));
  // Boxes without upper-casing take characters as typed.
  EXPECT_EQ("id", EditTextBox(d, 4, "", "id"));
  EXPECT_EQ("abc", EditTextBox(d, 5, "", "abc"));
  EXPECT_EQ("abc", EditTextBox(d, kMultiLineBox, "", "abc"));
}

TEST(TextDialog, TypedCharactersThatTheFieldsCannotHold) {
  TextDialog d = Open("", 6);
  // A double quote becomes an apostrophe, while the two bullet characters are dropped. '|' and
  // line breaks are dropped from single-line boxes, and "\r\n" becomes "\n" in the text box.
  EXPECT_EQ("IT'S", EditTextBox(d, kSubjectBox, "", "it\"s"));
  EXPECT_EQ("say 'hi'", EditTextBox(d, kMultiLineBox, "", "say \"hi\""));
  EXPECT_EQ("ab", EditTextBox(d, 5, "", W("a·b•")));
  EXPECT_EQ("AB", EditTextBox(d, 2, "", "a|b"));
  EXPECT_EQ("ab", EditTextBox(d, 4, "", "a\nb"));
  // "|" is the tester's line break inside the text: kept there.
  EXPECT_EQ("a|b\nc", EditTextBox(d, kMultiLineBox, "", "a|b\r\nc"));
}

TEST(TextDialog, TwoLinesAreStoredWithABarBeforeEachLineFeed) {
  std::string texts;
  TextDialog d = Open(texts, 3);
  Type(d, kSubjectBox, "loop");
  Type(d, kMultiLineBox, "first\nsecond");
  Type(d, 2, "fail");
  Type(d, 3, "pass");
  EXPECT_TRUE(PressTextOk(d, -1, texts).stored);
  // A '|' goes before each line feed of the text, and boxes 2 and 3 are joined into field 5.
  EXPECT_EQ("LOOP|first|\nsecond", GetStepText(texts, 3));
  EXPECT_EQ("FAIL|PASS", GetStepText(texts, 5));
  // And back.
  const TextDialog again = Open(texts, 3);
  EXPECT_EQ("LOOP", again.boxes[kSubjectBox].text);
  EXPECT_EQ("first\nsecond", again.boxes[kMultiLineBox].text);
  EXPECT_EQ("FAIL", again.boxes[2].text);
  EXPECT_EQ("PASS", again.boxes[3].text);
}

TEST(TextDialog, StoredTextRoundTrips) {
  // TextToStored puts '|' before every line feed, even one already preceded by '|', and
  // StoredToText removes exactly one. A '|' that is not before a line feed is left alone.
  // StoredTextLength counts the stored form, so "ab\ncd" with 5 characters counts 6.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},           {"a", "a"},    {"a\nb", "a|\nb"}, {"a|\nb", "a||\nb"},
      {"\n\n", "|\n|\n"}, {"a|b", "a|b"}};
  for (const auto& [text, stored] : cases) {
    EXPECT_EQ(stored, TextToStored(text));
    EXPECT_EQ(text, StoredToText(stored));
  }
  EXPECT_EQ(6u, StoredTextLength("ab\ncd"));
}

// With no '|' the whole field is text and the subject stays empty.
TEST(TextDialog, MainFieldWithoutBarOpensAsTextWithoutSubject) {
  std::string texts;
  SetStepText(texts, 1, "dial '0815'");
  const TextDialog d = Open(texts, 1);
  EXPECT_EQ("", d.boxes[kSubjectBox].text);
  EXPECT_EQ("dial '0815'", d.boxes[kMultiLineBox].text);
}

// One store case: the context and call option, the text for each box, the Input box's numeric/text
// choice, and the expected attribute field and its text.
struct StoreCase {
  int context;
  int call;
  std::array<std::string, kTextBoxCount> boxes;
  bool text_input;
  int attribute_field;
  std::string attribute;
};

class TextStoreTest : public ::testing::TestWithParam<StoreCase> {};

TEST_P(TextStoreTest, StoresTheAttributeFieldAndOpensItAgain) {
  const StoreCase& c = GetParam();
  std::string texts;
  // Field 40 lies outside the dialog and must survive the store.
  SetStepText(texts, 40, "-100.0");
  TextDialog d = Open(texts, c.context, c.call);
  for (int box = 0; box < kTextBoxCount; ++box) {
    if (d.boxes[static_cast<std::size_t>(box)].visible) {
      d.boxes[static_cast<std::size_t>(box)].text = c.boxes[static_cast<std::size_t>(box)];
    }
  }
  d.input_text_selected = c.text_input;
  ASSERT_TRUE(PressTextOk(d, -1, texts).stored);
  EXPECT_EQ(c.boxes[0] + "|" + c.boxes[1], GetStepText(texts, d.main_field));
  EXPECT_EQ(c.attribute_field, d.attribute_field);
  if (c.attribute_field > 0) {
    EXPECT_EQ(c.attribute, GetStepText(texts, c.attribute_field));
  }
  EXPECT_EQ("-100.0", GetStepText(texts, 40));

  const TextDialog again = Open(texts, c.context, c.call);
  for (int box = 0; box < kTextBoxCount; ++box) {
    if (again.boxes[static_cast<std::size_t>(box)].visible) {
      EXPECT_EQ(c.boxes[static_cast<std::size_t>(box)],
                again.boxes[static_cast<std::size_t>(box)].text)
          << box;
    }
  }
  EXPECT_EQ(c.text_input, again.input_text_selected);
}

// Question stores F1, F3, ID and print text, and a trailing '|' remains when print text is empty.
// Input stores "True" or "False" first, and its hidden boxes 2 and 3 store as one empty entry.
// VGCS stores group ID and priority, SMS from base adds the class, and the remaining call options
// have no attribute field (0).
INSTANTIATE_TEST_SUITE_P(
    Cases, TextStoreTest,
    ::testing::Values(
        StoreCase{3, -1, {"S", "t", "F", "P", "", ""}, false, 5, "F|P"},
        StoreCase{
            6, -1, {"CHECK", "Display ok?", "FAIL", "PASS", "3", ""}, false, 7, "FAIL|PASS|3|"},
        StoreCase{
            6, -1, {"CHECK", "Display ok?", "FAIL", "PASS", "", "Ask"}, false, 7, "FAIL|PASS||Ask"},
        StoreCase{
            8, -1, {"SERIAL", "Enter number", "", "", "5", "Label"}, true, 9, "True||5|Label"},
        StoreCase{
            8, -1, {"SERIAL", "Enter number", "", "", "5", "Label"}, false, 9, "False||5|Label"},
        StoreCase{1, 6, {"VGCS", "t", "17", "A", "300", ""}, false, 70, "17|A"},
        StoreCase{1, 9, {"SMS", "text 'Hello'", "NO", "YES", "2", ""}, false, 99, "NO|YES|2"},
        StoreCase{1, 8, {"SMS", "text 'Hi'", "", "", "0", ""}, false, 0, ""},
        StoreCase{1, 2, {"ATTACH", "now", "", "", "0", ""}, false, 0, ""},
        StoreCase{1, 1, {"BASE", "answer", "", "", "0", ""}, false, 0, ""},
        StoreCase{2, -1, {"REL", "end", "", "", "", ""}, false, 0, ""}));

// Comparing the whole record shows that only field 100 was written.
TEST(TextDialog, TextContextsWithoutAttributesWriteOnlyTheMainField) {
  std::string texts;
  TextDialog d = Open(texts, 1, 8);
  Type(d, kMultiLineBox, "x");
  PressTextOk(d, -1, texts);
  std::string expected;
  SetStepText(expected, 100, "|x");
  EXPECT_EQ(expected, texts);
}

TEST(TextDialog, VgcsListenerIsKeptInItsOwnField) {
  std::string texts;
  TextDialog d = Open(texts, 1, 6);
  EXPECT_EQ("0", d.boxes[4].text);
  d.boxes[4].text = "4711";
  PressTextOk(d, -1, texts);
  EXPECT_EQ("4711", GetStepText(texts, kVgcsListenerField));
  // The listener goes to its own field, so field 70 holds only the two empty boxes joined by '|'.
  EXPECT_EQ("|", GetStepText(texts, 70));
  EXPECT_EQ("4711", Open(texts, 1, 6).boxes[4].text);
}

struct TextLeaveCase {
  int context;
  int call;
  int box;
  std::string typed;
  std::string shown;
  std::string message;  // empty: accepted
};

class TextLeaveTest : public ::testing::TestWithParam<TextLeaveCase> {};

TEST_P(TextLeaveTest, ChecksNumericBoxesOnLeaving) {
  const TextLeaveCase& c = GetParam();
  TextDialog d = Open("", c.context, c.call);
  // The box is cleared before typing so that context 1's initial "0" does not prefix the typed
  // text.
  d.boxes[static_cast<std::size_t>(c.box)].text.clear();
  Type(d, c.box, c.typed);
  const DialogStep step = LeaveTextBox(d, c.box);
  EXPECT_EQ(c.shown, d.boxes[static_cast<std::size_t>(c.box)].text);
  ExpectLeaveStep(step, c.box, c.message);
}

const std::string kPrio = "Insert Value between 0 and 4 or A or B";

// Call priority takes 0 to 4, A or B, and typing upper-cases it; "ab" is refused and empty passes.
// Group ID accepts 0 to 10000, listener and ID 0 to 65535, and SMS class 0 to 3. An ID of "12.4"
// rounds to "12". SMS box 2, question box 5 and the text box are not checked.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLeaveTest,
    ::testing::Values(
        TextLeaveCase{1, 6, 3, "a", "A", ""}, TextLeaveCase{1, 6, 3, "B", "B", ""},
        TextLeaveCase{1, 6, 3, "0", "0", ""}, TextLeaveCase{1, 6, 3, "4", "4", ""},
        TextLeaveCase{1, 6, 3, "5", "5", kPrio}, TextLeaveCase{1, 6, 3, "c", "C", kPrio},
        TextLeaveCase{1, 6, 3, "ab", "AB", kPrio}, TextLeaveCase{1, 6, 3, "", "", ""},
        TextLeaveCase{1, 6, 2, "10000", "10000", ""},
        TextLeaveCase{1, 6, 2, "10001", "10001", "Insert Value between 0 and 10000"},
        TextLeaveCase{1, 6, 4, "65535", "65535", ""},
        TextLeaveCase{1, 6, 4, "65536", "65536", "Insert Value between 0 and 65535"},
        TextLeaveCase{1, 9, 4, "3", "3", ""},
        TextLeaveCase{1, 9, 4, "4", "4", "Insert Value between 0 and 3"},
        TextLeaveCase{1, 9, 2, "4", "4", ""}, TextLeaveCase{6, -1, 4, "12.4", "12", ""},
        TextLeaveCase{6, -1, 4, "x", "x", "Insert Value between 0 and 65535"},
        TextLeaveCase{8, -1, 4, "-1", "-1", "Insert Value between 0 and 65535"},
        TextLeaveCase{6, -1, 5, "x", "x", ""}, TextLeaveCase{6, -1, 1, "5", "5", ""}));

// Setting the text directly skips EditTextBox, so the leave check itself upper-cases "b".
TEST(TextDialog, CallPriorityGivenInLowerCaseIsUpperCasedByTheCheck) {
  TextDialog d = Open("", 1, 6);
  d.boxes[3].text = "b";
  EXPECT_EQ(kInRange, LeaveTextBox(d, 3).result);
  EXPECT_EQ("B", d.boxes[3].text);
}

TEST(TextDialog, OkWithAFocusedInvalidBoxStaysOpenAndStoresNothing) {
  std::string texts;
  SetStepText(texts, 6, "A|b");
  const std::string before = texts;
  TextDialog d = Open(texts, 6);
  d.boxes[4].text = "70000";
  // A focused box is checked before anything is stored. Its refusal leaves the dialog open with
  // the focus on box 4.
  DialogStep step = PressTextOk(d, 4, texts);
  EXPECT_FALSE(step.closed);
  ASSERT_TRUE(step.message.has_value());
  EXPECT_EQ("Insert Value between 0 and 65535", step.message->text);
  EXPECT_EQ(4, step.focus_box);
  EXPECT_EQ(before, texts);
  d.boxes[4].text = "7";
  step = PressTextOk(d, 4, texts);
  EXPECT_TRUE(step.stored);
  // Empty boxes 2 and 3, ID 7 and an empty print text give "||7|".
  EXPECT_EQ("||7|", GetStepText(texts, 7));
}

TEST(TextDialog, CancelLeavesTheStepTextsUnchanged) {
  std::string texts;
  SetStepText(texts, 6, "A|b");
  const std::string before = texts;
  TextDialog d = Open(texts, 6);
  Type(d, kSubjectBox, "x");
  Type(d, 2, "y");
  // Once cancelled, a later OK is ignored.
  EXPECT_TRUE(CancelTextDialog(d).closed);
  EXPECT_EQ(before, texts);
  EXPECT_FALSE(PressTextOk(d, -1, texts).stored);
  EXPECT_EQ(before, texts);
}

TEST(TextDialog, CapacityMessageWhenLittleRoomIsLeft) {
  struct Case {
    std::size_t used;
    int call;
    std::size_t max_length;
    std::string message;  // empty: none
  };
  // Room is 900 minus the record's size, e.g. 850 gives 50, capped at 300 for option 8 or 180
  // otherwise; both 900 and 1000 give 1. The message appears at 79 or less, and 820, leaving 80,
  // shows none.
  const std::vector<Case> cases = {
      {850, 8, 50, "Only 50 characters can be entered, please define a new test step."},
      {850, 0, 50, "Only 50 characters can be entered, please define a new test step."},
      {821, 8, 79, "Only 79 characters can be entered, please define a new test step."},
      {820, 8, 80, ""},
      {600, 8, 300, ""},
      {600, 0, 180, ""},
      {900, 8, 1, "Only 1 characters can be entered, please define a new test step."},
      {1000, 8, 1, "Only 1 characters can be entered, please define a new test step."}};
  for (const Case& c : cases) {
    std::string texts;
    SetStepText(texts, 40, std::string(c.used - 40, 'x'));  // 40 terminators
    ASSERT_EQ(c.used, texts.size());
    const TextDialog d = Open(texts, 1, c.call);
    EXPECT_EQ(c.max_length, d.boxes[kMultiLineBox].max_length) << c.used;
    if (c.message.empty()) {
      EXPECT_FALSE(d.capacity_message.has_value()) << c.used;
    } else {
      ASSERT_TRUE(d.capacity_message.has_value()) << c.used;
      EXPECT_EQ(c.message, d.capacity_message->text);
      EXPECT_EQ(MsgButtons::kOk, d.capacity_message->buttons);
    }
  }
}

TEST(TextDialog, RoomCountsTheTextAlreadyInTheBox) {
  std::string texts;
  SetStepText(texts, 40, std::string(800, 'x'));
  SetStepText(texts, 1, "S|ab\ncd");  // the text is 6 characters when stored
  const TextDialog d = Open(texts, 1);
  // The text already stored in the main field, 6 characters here, is added back to the room.
  EXPECT_EQ(900 - texts.size() + 6, d.boxes[kMultiLineBox].max_length);
}

TEST(TextDialog, TypingStopsAtTheRoomLeft) {
  std::string texts;
  SetStepText(texts, 40, std::string(850 - 40, 'x'));
  TextDialog d = Open(texts, 1, 8);
  ASSERT_EQ(50u, d.boxes[kMultiLineBox].max_length);
  // Only the first 50 of the 60 typed characters fit.
  Type(d, kMultiLineBox, std::string(60, 'a'));
  EXPECT_EQ(std::string(50, 'a'), d.boxes[kMultiLineBox].text);
  // A line break takes two characters: with one left it does not fit.
  d.boxes[kMultiLineBox].text = std::string(49, 'a');
  // A line feed is stored with its '|', so it needs two characters and is refused when one is
  // left.
  Type(d, kMultiLineBox, "\n");
  EXPECT_EQ(std::string(49, 'a'), d.boxes[kMultiLineBox].text);
  // An insertion in the middle is cut, the text around it kept.
  EXPECT_EQ(std::string(24, 'a') + "X" + std::string(25, 'a'),
            EditTextBox(d, kMultiLineBox, std::string(49, 'a'),
                        std::string(24, 'a') + "XYZ" + std::string(25, 'a')));
  // Deleting is always possible.
  EXPECT_EQ("aa", EditTextBox(d, kMultiLineBox, "aaa", "aa"));
}

}  // namespace
}  // namespace t7366::dialogs

namespace t7366::dialogs {
namespace {

TEST(TextDialog, DecimalCommaOfTheLocaleIsAcceptedForTheId) {
  TextDialogInputs in;
  in.text_context = 6;
  in.decimal_separator = ',';
  TextDialog d = *OpenTextDialog("", in);
  d.boxes[4].text = "4,6";
  EXPECT_EQ(kInRange, LeaveTextBox(d, 4).result);
  // "4,6" is read as 4.6 and rounded to the ID's whole number, 5.
  EXPECT_EQ("5", d.boxes[4].text);
}

}  // namespace
}  // namespace t7366::dialogs
