/*
 * Tests the auto-start setting window, which reads autoope.dat when it opens and checks one of two
 * options from it. OK rewrites the file with the choice alone, dropping any remembered program
 * path, and for on also opens the run window empty with its auto-start flag set. Cancel leaves the
 * file byte for byte. A missing file stops the load, and a file that cannot be rewritten is
 * reported; in both cases the window closes. Each test writes the file first and only then shows
 * the form, since the form takes its choice from the file on load.
 */
#include <gtest/gtest.h>

#include <QRadioButton>
#include <cstdio>
#include <sys/stat.h>

#include "programs/autoope_frm.h"
#include "tests/programs/step_rig.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

using test::ReadFile;
using test::StepRig;
using test::WriteFile;

class AutoStartSetting : public ::testing::Test {
 protected:
  // The file must exist before show, because the form reads it while loading.
  autoope_frm* open(const std::string& autoope) {
    WriteFile(rig.file("autoope.dat"), autoope);
    return rig.show<autoope_frm>("autoope_frm");
  }
  // Index 0 is on and index 1 is off, as AutoStartChoice shows below.
  void choose(autoope_frm* form, int option) { form->Option3D1[option]->setChecked(true); }
  std::string autoope() { return ReadFile(rig.file("autoope.dat")); }
  StepRig rig;
};

struct OptionCase {
  const char* autoope;
  int selected;
};
// Runs the options case table through the fixture, so each case writes its own autoope.dat.
class AutoStartOptions : public AutoStartSetting, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(AutoStartOptions, OnlyALeadingOneSelectsOn) {
  autoope_frm* form = open(GetParam().autoope);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->Option3D1[GetParam().selected]->isChecked());
  // AutoStartChoice is 1 exactly when the first option is checked.
  EXPECT_EQ(form->AutoStartChoice, GetParam().selected == 0 ? 1 : 0);
  EXPECT_TRUE(rig.messages().empty());
}

// "1" alone and "1" followed by a path both select on; an empty line, "2" and "on" all select off.
INSTANTIATE_TEST_SUITE_P(Cases, AutoStartOptions,
                         ::testing::Values(OptionCase{"1\r\nC:/x.prg\r\n", 0}, OptionCase{"1", 0},
                                           OptionCase{"0\r\n", 1}, OptionCase{"\r\n", 1},
                                           OptionCase{"2\r\n", 1}, OptionCase{"on\r\n", 1}),
                         test::CaseName());

// The file held a path, yet off writes only "0\r\n", and no run window appears.
TEST_F(AutoStartSetting, OffWritesTheSingleLineZeroAndOpensNothing) {
  autoope_frm* form = open("1\r\n/x/remembered.prg\r\n");
  choose(form, 1);
  EXPECT_EQ(form->AutoStartChoice, 0);
  rig.click(form, "Command3D2(0)");
  EXPECT_FALSE(rig.isOpen("autoope_frm"));
  EXPECT_EQ(autoope(), "0\r\n");
  EXPECT_FALSE(rig.isOpen("prgope_frm"));
}

// The program file really exists, but on still writes "1\r\n" alone and the run window starts with
// an empty list.
TEST_F(AutoStartSetting, OnDropsTheRememberedFileAndOpensTheRunWindowEmpty) {
  const std::string program = rig.programFile("r.prg", "SPN(1)\r\n");
  autoope_frm* form = open("1\r\n" + program + "\r\n");
  rig.click(form, "Command3D2(0)");
  EXPECT_FALSE(rig.isOpen("autoope_frm"));
  EXPECT_EQ(autoope(), "1\r\n");
  auto* run = dynamic_cast<prgope_frm*>(rig.windows.findWindow("prgope_frm"));
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->List1->count(), 0);
  EXPECT_EQ(run->AutoStartFlag, 1);
}

// Cancel is the second button; it discards the option change and the remembered path survives.
TEST_F(AutoStartSetting, CancelLeavesTheFileAsItWas) {
  const std::string before = "1\r\n/x/remembered.prg\r\n";
  autoope_frm* form = open(before);
  choose(form, 1);
  rig.click(form, "Command3D2(1)");
  EXPECT_FALSE(rig.isOpen("autoope_frm"));
  EXPECT_EQ(autoope(), before);
  EXPECT_FALSE(rig.isOpen("prgope_frm"));
}

TEST_F(AutoStartSetting, AMissingFileFailsTheLoad) {
  std::remove(rig.file("autoope.dat").c_str());
  rig.show<autoope_frm>("autoope_frm");
  EXPECT_FALSE(rig.isOpen("autoope_frm"));
  // The message box detail for a missing file is 53.
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "53");
}

TEST_F(AutoStartSetting, AFileThatCannotBeWrittenIsReportedAndOpensNothing) {
  autoope_frm* form = open("0\r\n");
  choose(form, 0);
  // A folder in the file's place cannot be replaced by the new file.
  std::remove(rig.file("autoope.dat").c_str());
  ASSERT_EQ(mkdir(rig.file("autoope.dat").c_str(), 0755), 0);
  rig.click(form, "Command3D2(0)");
  EXPECT_FALSE(rig.isOpen("autoope_frm"));
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_FALSE(rig.isOpen("prgope_frm"));
  // The directory is removed at the end so that it does not stay in the rig's folder.
  rmdir(rig.file("autoope.dat").c_str());
}

}  // namespace
}  // namespace tavrin
