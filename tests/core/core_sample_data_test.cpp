// The sample installation holds what the reply check, the command table, the texts and the
// bit positions read, for every model kind.
#include <gtest/gtest.h>

#include <set>

#include "core/app.h"
#include "core/bit_positions.h"
#include "core/command_table.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "platform/data_files.h"
#include "tests/support/rig.h"

namespace tavrin {
namespace {

// One rig serves all thirteen kinds; only ModelKind changes, so each pass reads the same sample
// files through that kind's own range.
TEST(CoreSampleData, EveryKindHasTheAlarmReadAndValidBitPositions) {
  test::Rig rig;
  for (int kind = 1; kind <= 13; ++kind) {
    rig.app->core.ModelKind = kind;
    SCOPED_TRACE("kind " + std::to_string(kind));
    // Each kind's range must hold key "1001", with code and data number fields two characters
    // wide.
    std::string entry = CommandSingleKeyLoad(*rig.app, "1001");
    EXPECT_EQ(CommandCode(entry).size(), 2u);
    EXPECT_EQ(DataNumber(entry).size(), 2u);
    EXPECT_NO_THROW({
      BuildStartPattern(*rig.app, 0);
      BuildStartPattern(*rig.app, 1);
      BuildStopPattern(*rig.app);
    });
    const auto& bits = ReadBitPositionRecord(*rig.app).bits;
    EXPECT_LE(bits[5], 30);  // the second read bit, used by no pattern builder
  }
  EXPECT_EQ(ReadMachineStatusSetting(*rig.app), 0);
}

TEST(CoreSampleData, MessagesAndDisplayKeysOfTheCore) {
  test::Rig rig;
  for (const char* code : {"0001", "0002", "0003", "0004", "0039", "0043", "0044", "0045", "0046", "0047", "0048",
                           "0050", "0059", "0062", "0063", "0064", "0089"}) {
    // Each core message code must be found in the sample texts; an empty detail is passed.
    EXPECT_NO_THROW(ShowMessage(*rig.app, code, "", 48)) << code;
  }
  // Every box shown above needs both a title and a text, so a record that exists but is blank
  // still fails.
  for (const auto& box : rig.boxes.shown) {
    EXPECT_FALSE(box.title.empty()) << box.code;
    EXPECT_FALSE(box.text.empty()) << box.code;
  }

  std::set<std::string> keys;
  // Collects the first four characters of each dispchr.dat line as display keys; repeated keys
  // count once.
  LineReader lines(rig.file("dispchr.dat"));
  while (!lines.atEnd()) keys.insert(lines.next().substr(0, 4));
  for (const char* key : {"0001", "0002", "0003", "0005", "0006", "0007", "0008", "0101", "4401", "4901"})
    EXPECT_TRUE(keys.count(key)) << key;
}

}  // namespace
}  // namespace tavrin
