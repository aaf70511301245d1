// Numbers stand right-aligned in the value boxes of the diagnosis windows, so that their
// decimal points line up; a box that holds a name keeps its text at the left.
#include <gtest/gtest.h>

#include <QLabel>

#include "tests/monitoring/diagnosis_rig.h"

namespace tavrin {
namespace {

struct AlignmentCase {
  const char* window;
  int kind;
  std::vector<const char*> numbers;
  std::vector<const char*> names;
};
class ValueBoxes : public ::testing::TestWithParam<AlignmentCase> {};
TEST_P(ValueBoxes, NumbersStandRightAligned) {
  const AlignmentCase& c = GetParam();
  test::DiagnosisRig rig(c.kind);
  QWidget* w = rig.show<QWidget>(c.window);
  ASSERT_NE(w, nullptr);
  for (const char* name : c.numbers) {
    auto* box = w->findChild<QLabel*>(name);
    ASSERT_NE(box, nullptr) << name;
    EXPECT_TRUE(box->alignment() & Qt::AlignRight) << name << " shows " << box->text().toStdString();
  }
  for (const char* name : c.names) {
    auto* box = w->findChild<QLabel*>(name);
    ASSERT_NE(box, nullptr) << name;
    EXPECT_TRUE(box->alignment() & Qt::AlignLeft) << name;
  }
}
INSTANTIATE_TEST_SUITE_P(
    Windows, ValueBoxes,
    ::testing::Values(AlignmentCase{"poweron_frm", 1, {"Panel3D2(0)", "Panel3D2(1)"}, {}},
                      AlignmentCase{"inertia_frm", 1,
                                    {"Panel3D2", "Panel3D5(0)", "Panel3D5(1)", "Panel3D5(2)", "Panel3D5(3)", "Panel3D5(4)"},
                                    {}},
                      AlignmentCase{"motinf_frm", 9, {"Panel3D2(1)"}, {"Panel3D2(0)"}},
                      AlignmentCase{"vcauto_frm", 5, {"Panel3D2(0)", "Panel3D2(1)"}, {}},
                      AlignmentCase{"absdata_frm", 1, {"Panel3D2(0)", "Panel3D2(5)"}, {}}),
    [](const ::testing::TestParamInfo<AlignmentCase>& info) { return std::string(info.param.window); });

}  // namespace
}  // namespace tavrin
