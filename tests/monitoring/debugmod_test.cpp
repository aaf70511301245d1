// The memory monitor: address alignment and refusal, the reads of one block per width and
// kind group, polling started by Enter, and writes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

#include "monitoring/debugmod_frm.h"
#include "tests/monitoring/diagnosis_rig.h"
#include "tests/monitoring/tick_inside_box.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

using test::DiagnosisRig;
using Strings = std::vector<std::string>;

// Holds the address as typed, the access width in bytes, and the text AlignedAddress is expected
// to return.
struct AlignCase {
  const char* text;
  int width;
  const char* aligned;
};
class AlignAddressTest : public ::testing::TestWithParam<AlignCase> {};
TEST_P(AlignAddressTest, ClearsTheLowBitsOfTheWidth) {
  EXPECT_EQ(AlignedAddress(GetParam().text, GetParam().width), GetParam().aligned);
}
// 0x0F with the low bits of width 4 cleared gives 0x0C. Lowercase input comes back in uppercase,
// short text is zero-padded to eight digits, and text that is not hex comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, AlignAddressTest,
                         ::testing::Values(AlignCase{"20001E0F", 2, "20001E0E"}, AlignCase{"20001E0F", 4, "20001E0C"},
                                           AlignCase{"20001E0F", 1, "20001E0F"}, AlignCase{"20001e0f", 2, "20001E0E"},
                                           AlignCase{"FFFFFFFF", 4, "FFFFFFFC"}, AlignCase{"1E0F", 1, "00001E0F"},
                                           AlignCase{"1E0F", 4, "00001E0C"}, AlignCase{"2000XYZ1", 4, "2000XYZ1"}),
                         test::CaseName());

struct UsableCase {
  const char* text;
  int alignTo;
  std::uint64_t bytes;
  bool usable;
};
class UsableAddressTest : public ::testing::TestWithParam<UsableCase> {};
TEST_P(UsableAddressTest, EightHexDigitsWhoseAccessStaysWithin32Bits) {
  EXPECT_EQ(UsableAddress(GetParam().text, GetParam().alignTo, GetParam().bytes).has_value(), GetParam().usable);
}
// Only eight hex digits are usable, and the last byte accessed must be at most FFFFFFFF. FFFFFFF0
// plus 16 bytes ends exactly at FFFFFFFF, while FFFFFFF1 would reach 100000000. With alignTo 4,
// FFFFFFF1 first becomes FFFFFFF0 and then fits. A leading minus sign is refused even though the
// text is eight characters long.
INSTANTIATE_TEST_SUITE_P(Cases, UsableAddressTest,
                         ::testing::Values(UsableCase{"20001E0F", 1, 16, true}, UsableCase{"2000XYZ1", 1, 4, false},
                                           UsableCase{"2000E0F", 1, 4, false}, UsableCase{"20001E0F0", 1, 4, false},
                                           UsableCase{"FFFFFFF0", 1, 16, true}, UsableCase{"FFFFFFF1", 1, 16, false},
                                           UsableCase{"FFFFFFF1", 4, 16, true}, UsableCase{"FFFFFFFF", 1, 1, true},
                                           UsableCase{"FFFFFFFF", 1, 2, false}, UsableCase{"-0000001", 1, 1, false}),
                         test::CaseName());

class MemoryMonitorTest : public ::testing::Test {
 protected:
  // Must be called before any other helper, since they all use rig and w.
  debugmod_frm* open(int kind) {
    rig = std::make_unique<DiagnosisRig>(kind);
    w = rig->show<debugmod_frm>("debugmod_frm");
    EXPECT_NE(w, nullptr);
    return w;
  }
  QLineEdit* box(const char* name) { return rig->find<QLineEdit>(w, name); }
  // Sends the Return key press straight to the box, so the box's own key handling runs without
  // needing focus.
  void enter(const char* name, const char* text) {
    box(name)->setText(QString::fromLatin1(text));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box(name), &press);
  }
  // Options 0, 1 and 2 select widths 1, 2 and 4, as the DataWidth checks below show.
  void width(int option) { rig->find<QRadioButton>(w, ("Option3D1(" + std::to_string(option) + ")").c_str())->click(); }
  // Returns seven strings: the three following addresses from the first panel set, then the four
  // contents from the second.
  Strings block(const char* following, const char* contents) {
    Strings out;
    for (int i = 0; i < 3; ++i) out.push_back(rig->label(w, (std::string(following) + "(" + std::to_string(i) + ")").c_str()));
    for (int i = 0; i < 4; ++i) out.push_back(rig->label(w, (std::string(contents) + "(" + std::to_string(i) + ")").c_str()));
    return out;
  }
  bool polling() { return rig->timer(w)->isActive(); }
  // Opens the window with a width chosen and the write line filled.
  void prepareWrite(int kind, int option, const char* address, const char* data) {
    open(kind);
    width(option);
    // Discards the requests sent while opening and changing the width, so only the ones the test
    // causes are compared.
    rig->takeRequests();
    box("Text3")->setText(QString::fromLatin1(address));
    box("Text4")->setText(QString::fromLatin1(data));
  }

  std::unique_ptr<DiagnosisRig> rig;
  debugmod_frm* w = nullptr;
};

// Kind 1 sends nothing on opening, starts at width 4 with option 2 checked, fills all four boxes
// with eight zeros and leaves the timer off.
TEST_F(MemoryMonitorTest, LoadsWithWidth4AndZeroBoxesAndOlderKindsSendNothingAtFirst) {
  open(1);
  EXPECT_TRUE(rig->takeRequests().empty());
  EXPECT_EQ(w->started, 1);
  EXPECT_EQ(w->DataWidth, 4);
  EXPECT_TRUE(rig->find<QRadioButton>(w, "Option3D1(2)")->isChecked());
  for (const char* name : {"Text1", "Text2", "Text3", "Text4"}) EXPECT_EQ(box(name)->text().toStdString(), "00000000");
  EXPECT_EQ(w->windowTitle().toStdString(), "Memory monitor");
  EXPECT_EQ(rig->label(w, "Panel3D1(0)"), "Memory monitor");
  EXPECT_EQ(rig->label(w, "Panel3D1(4)"), "Address");
  EXPECT_EQ(rig->label(w, "Panel3D1(7)"), "Address");
  EXPECT_EQ(rig->label(w, "Panel3D1(8)"), "Contents");
  EXPECT_FALSE(polling());
  EXPECT_TRUE(rig->helpEnabled());
}

TEST_F(MemoryMonitorTest, NewerKindsShowTheIdentificationOnce) {
  open(10);
  // Kind 10 sends DE 05 when it opens and shows the reply in Panel3D6.
  EXPECT_EQ(rig->takeRequests(), Strings{"DE 05"});
  EXPECT_EQ(rig->label(w, "Panel3D6"), "MEMMON TRV 2.10");
  rig->show<QWidget>("swnum_frm");
  rig->windows.showWindow("debugmod_frm");
  rig->settle();
  // When the window is activated again after another window, it sends D4 00 instead of repeating
  // DE 05.
  EXPECT_EQ(rig->takeRequests(), Strings{"D4 00"});
}

TEST_F(MemoryMonitorTest, FailedIdentificationClosesTheWindow) {
  rig = std::make_unique<DiagnosisRig>(5);
  rig->amp->injectFault(ampsim::Fault::ErrorLetter, 3, 'C');
  rig->show<debugmod_frm>("debugmod_frm");
  // After the identification fails, message 0002 is shown and the window closes. A failed read or
  // write later on leaves the window open.
  rig->settle();
  EXPECT_EQ(rig->messages(), Strings{"0002"});
  EXPECT_FALSE(rig->isOpen("debugmod_frm"));
}

// One read of block 1 per kind group and width, against the memory image (whose bytes
// read as the low byte of their address, so each byte shows where it was read).
struct ReadCase {
  int kind;
  int option;
  const char* entered;
  const char* boxAfter;
  Strings requests;
  Strings shown;  // the three following addresses, then the four contents
};
class BlockReadTest : public MemoryMonitorTest, public ::testing::WithParamInterface<ReadCase> {};
// ReadMemory(1) returns "0" on success and rewrites Text1 with the aligned address. It sends one
// request per content cell, each being 00 for widths 1 and 2 or 01 for width 4, followed by the
// address. Each following address is the previous one plus the width. For example, kind 5 at width
// 2 aligns 20004E0F to 20004E0E, reads at E, 10, 12 and 14, and shows 0E0F first.
TEST_P(BlockReadTest, AddressesRequestsAndContents) {
  const auto& c = GetParam();
  open(c.kind);
  width(c.option);
  rig->takeRequests();
  box("Text1")->setText(QString::fromLatin1(c.entered));
  EXPECT_EQ(w->ReadMemory(1), "0");
  EXPECT_EQ(box("Text1")->text().toStdString(), c.boxAfter);
  EXPECT_EQ(rig->takeRequests(), c.requests);
  EXPECT_EQ(block("Panel3D2", "Panel3D3"), c.shown);
  EXPECT_TRUE(rig->messages().empty());
}
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockReadTest,
    ::testing::Values(
        // Older kinds never align: width 4 reads from the odd address on.
        ReadCase{1, 2, "20004E0F", "20004E0F",
                 {"DE 0120004E0F", "DE 0120004E13", "DE 0120004E17", "DE 0120004E1B"},
                 {"20004E13", "20004E17", "20004E1B", "1211100F", "16151413", "1A191817", "1E1D1C1B"}},
        // Newer kinds align to the width.
        ReadCase{5, 1, "20004E0F", "20004E0E",
                 {"DE 0020004E0E", "DE 0020004E10", "DE 0020004E12", "DE 0020004E14"},
                 {"20004E10", "20004E12", "20004E14", "0E0F", "1011", "1213", "1415"}},
        ReadCase{9, 2, "20004e0f", "20004E0C",
                 {"DE 0120004E0C", "DE 0120004E10", "DE 0120004E14", "DE 0120004E18"},
                 {"20004E10", "20004E14", "20004E18", "0C0D0E0F", "10111213", "14151617", "18191A1B"}},
        // Width 1: word reads, the byte picked by parity (newer kinds and 4) or always the low one.
        ReadCase{6, 0, "20004E0F", "20004E0F",
                 {"DE 0020004E0F", "DE 0020004E10", "DE 0020004E11", "DE 0020004E12"},
                 {"20004E10", "20004E11", "20004E12", "0F", "10", "11", "12"}},
        ReadCase{2, 0, "20004E0E", "20004E0E",
                 {"DE 0020004E0E", "DE 0020004E0F", "DE 0020004E10", "DE 0020004E11"},
                 {"20004E0F", "20004E10", "20004E11", "0E", "0F", "10", "11"}}),
    test::CaseName());

// The same word reply 12AB for every address of a width-1 read.
struct ByteCase {
  int kind;
  const char* base;
  Strings contents;
};
class ByteOfWordTest : public MemoryMonitorTest, public ::testing::WithParamInterface<ByteCase> {};
TEST_P(ByteOfWordTest, ParityPicksTheByteExceptOnTheOlderKinds) {
  open(GetParam().kind);
  // Every DE request gets the reply 12AB, so only the choice of byte differs between cells.
  rig->amp->onCommand("DE", [](ampsim::Amplifier&, const ampsim::Request&) { return ampsim::Reply::Data("12AB"); });
  width(0);
  box("Text1")->setText(QString::fromLatin1(GetParam().base));
  ASSERT_EQ(w->ReadMemory(1), "0");
  Strings shown = block("Panel3D2", "Panel3D3");
  EXPECT_EQ(Strings(shown.begin() + 3, shown.end()), GetParam().contents);
}
// For kinds 9 and 4, even addresses show the high byte 12 and odd addresses the low byte AB,
// whether the start is 1E0E or 1E0F. Kinds 2 and 8 always show AB.
INSTANTIATE_TEST_SUITE_P(Cases, ByteOfWordTest,
                         ::testing::Values(ByteCase{9, "20001E0E", {"12", "AB", "12", "AB"}},
                                           ByteCase{4, "20001E0F", {"AB", "12", "AB", "12"}},
                                           ByteCase{2, "20001E0E", {"AB", "AB", "AB", "AB"}},
                                           ByteCase{8, "20001E0F", {"AB", "AB", "AB", "AB"}}),
                         test::CaseName());

// Enter at width 2 turns 20001e0f into 20001E0E and starts a 100 ms timer without sending
// anything. The first tick sends eight requests, four for each block.
TEST_F(MemoryMonitorTest, EnterOnAValidAddressAlignsAndStartsPollingBothBlocks) {
  open(6);
  width(1);
  rig->takeRequests();
  enter("Text1", "20001e0f");
  EXPECT_EQ(box("Text1")->text().toStdString(), "20001E0E");
  EXPECT_TRUE(polling());
  EXPECT_EQ(rig->timer(w)->interval(), 100);
  EXPECT_TRUE(rig->takeRequests().empty());
  w->Timer1_Timer();
  Strings requests = rig->takeRequests();
  ASSERT_EQ(requests.size(), 8u);
  EXPECT_EQ(requests[0], "DE 0020001E0E");
  // Text2 still holds eight zeros, so the second block reads from address 0. Its fourth cell, at 0
  // + 3 × 2 = 6, shows 0607.
  EXPECT_EQ(requests[4], "DE 0000000000");
  EXPECT_EQ(rig->label(w, "Panel3D5(3)"), "0607");
  // Any key in an address box stops the polling.
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  // A key with text, here "a" in Text2, stops the polling.
  QApplication::sendEvent(box("Text2"), &key);
  EXPECT_FALSE(polling());
}

// Entered addresses that are refused: "0014", nothing sent, no polling.
struct RefusedCase {
  int kind;
  int option;
  const char* text;
};
// Every refusal shows 0014, sends nothing, leaves the timer off and selects the whole text so it
// can be retyped.
class RefusedAddressTest : public MemoryMonitorTest, public ::testing::WithParamInterface<RefusedCase> {};
TEST_P(RefusedAddressTest, Enter) {
  open(GetParam().kind);
  width(GetParam().option);
  rig->takeRequests();
  enter("Text1", GetParam().text);
  EXPECT_EQ(rig->messages(), Strings{"0014"});
  EXPECT_FALSE(polling());
  EXPECT_TRUE(rig->takeRequests().empty());
  EXPECT_EQ(box("Text1")->selectedText(), box("Text1")->text());
}
// Kind 1 does not align, so FFFFFFF1 plus 16 bytes overruns. Kind 3 at width 1 reads FFFFFFFE up
// to 100000001. Kind 12 aligns to FFFFFFF4, whose 16 bytes still pass FFFFFFFF.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedAddressTest,
                         ::testing::Values(RefusedCase{1, 2, "2000E0F"}, RefusedCase{1, 2, "20001E0F0"},
                                           RefusedCase{9, 2, ""},
                                           // Eight characters that are not hex digits.
                                           RefusedCase{1, 2, "2000XYZ1"}, RefusedCase{9, 1, "20 01E0F"},
                                           // Four addresses that would run past FFFFFFFF.
                                           RefusedCase{1, 2, "FFFFFFF1"}, RefusedCase{3, 0, "FFFFFFFE"},
                                           RefusedCase{12, 2, "FFFFFFF4"}),
                         test::CaseName());

TEST_F(MemoryMonitorTest, AlignedTopOfMemoryIsAccepted) {
  open(9);
  // Kind 9 opens at width 4, so FFFFFFF3 aligns to FFFFFFF0. Its 16 bytes end exactly at FFFFFFFF,
  // and the third following address is FFFFFFFC.
  enter("Text1", "FFFFFFF3");
  EXPECT_TRUE(rig->messages().empty());
  EXPECT_EQ(box("Text1")->text().toStdString(), "FFFFFFF0");
  ASSERT_EQ(w->ReadMemory(1), "0");
  EXPECT_EQ(rig->label(w, "Panel3D2(2)"), "FFFFFFFC");
}

TEST_F(MemoryMonitorTest, BothBoxesNeedAUsableAddressForEitherBlock) {
  open(1);
  rig->takeRequests();
  enter("Text1", "20001E00");
  ASSERT_TRUE(polling());
  // Text2 now has only four digits. A tick checks both boxes before reading, so even the valid
  // first block is not read.
  box("Text2")->setText(QStringLiteral("2000"));
  {
    // A tick arriving while the refusal is shown neither reads nor refuses again.
    test::TickInsideFirstBox nested(rig->boxes, *rig->amp, [&] { w->Timer1_Timer(); });
    w->Timer1_Timer();
    // The nested tick runs while the refusal message is still open. It sends nothing, and only one
    // 0014 is recorded.
    EXPECT_EQ(nested.requests, 0);
  }
  EXPECT_EQ(rig->messages(), Strings{"0014"});
  EXPECT_FALSE(polling());
  EXPECT_TRUE(rig->takeRequests().empty());
  EXPECT_TRUE(rig->isOpen("debugmod_frm"));

  rig->boxes.clear();
  box("Text2")->setText(QStringLiteral("2000GGGG"));
  // ReadMemory returns an empty string when the other block's address is unusable, even for block
  // 1.
  EXPECT_EQ(w->ReadMemory(1), "");
  EXPECT_EQ(rig->messages(), Strings{"0014"});
  EXPECT_TRUE(rig->takeRequests().empty());
}

TEST_F(MemoryMonitorTest, FailedReadStopsPollingKeepsTheWindowAndTheOldContents) {
  open(5);
  enter("Text1", "20004E00");
  w->Timer1_Timer();
  // The third cell of block 1 covers 20004E08 to 20004E0B.
  EXPECT_EQ(rig->label(w, "Panel3D3(2)"), "08090A0B");
  rig->takeRequests();
  rig->amp->onCommand("DE", [](ampsim::Amplifier&, const ampsim::Request& r) {
    return r.data == "0120004E18" ? ampsim::Reply::Error('C') : ampsim::Reply::Data("FFFFFFFF");
  });
  enter("Text1", "20004E10");
  w->Timer1_Timer();
  Strings requests = rig->takeRequests();
  // Adjacent duplicates come from the link retrying the failing request, so only the distinct
  // requests are compared.
  requests.erase(std::unique(requests.begin(), requests.end()), requests.end());  // the link's retries
  // Reading stops at the request that failed, and the fourth address is never asked for.
  EXPECT_EQ(requests, (Strings{"DE 0120004E10", "DE 0120004E14", "DE 0120004E18"}));
  // The following addresses are new, the contents those of the last good read.
  EXPECT_EQ(block("Panel3D2", "Panel3D3"),
            (Strings{"20004E14", "20004E18", "20004E1C", "00010203", "04050607", "08090A0B", "0C0D0E0F"}));
  EXPECT_FALSE(polling());
  rig->settle();
  // The 0002 message appears only after settling, and the window stays open.
  EXPECT_EQ(rig->messages(), Strings{"0002"});
  EXPECT_TRUE(rig->isOpen("debugmod_frm"));
}

// request is "DE ", then 02, 03 or 04 for widths 1, 2 and 4, then the address, then the data.
struct WriteCase {
  int kind;
  int option;
  const char* address;
  const char* data;
  const char* request;
};
class WriteTest : public MemoryMonitorTest, public ::testing::WithParamInterface<WriteCase> {};
TEST_P(WriteTest, SendsAddressAndDataOfTheWidth) {
  const auto& c = GetParam();
  prepareWrite(c.kind, c.option, c.address, c.data);
  rig->find<QPushButton>(w, "Command3D1(0)")->click();
  EXPECT_EQ(rig->takeRequests(), Strings{c.request});
  EXPECT_TRUE(rig->messages().empty());
}
// Width 1 data are padded to four digits (5A becomes 005A), and lowercase is converted to
// uppercase. Kinds 9 and 13 align the address, while kind 2 keeps 1E0F. Kind 3 writes FFFFFFFC,
// whose four bytes end exactly at FFFFFFFF.
INSTANTIATE_TEST_SUITE_P(Cases, WriteTest,
                         ::testing::Values(WriteCase{1, 0, "20001E0E", "5A", "DE 0220001E0E005A"},
                                           WriteCase{5, 0, "20001E0F", "5a", "DE 0220001E0F005A"},
                                           WriteCase{9, 1, "20001e0f", "12ab", "DE 0320001E0E12AB"},
                                           WriteCase{2, 1, "20001E0F", "1234", "DE 0320001E0F1234"},
                                           WriteCase{13, 2, "20001E0F", "CAFEF00D", "DE 0420001E0CCAFEF00D"},
                                           WriteCase{3, 2, "FFFFFFFC", "00000001", "DE 04FFFFFFFC00000001"}),
                         test::CaseName());

TEST_F(MemoryMonitorTest, WrittenWordReadsBack) {
  open(11);
  width(1);
  box("Text3")->setText(QStringLiteral("20001E20"));
  box("Text4")->setText(QStringLiteral("BEEF"));
  // WriteMemory returns "0" and changes the simulated memory, so reading the same address
  // afterwards returns the written word.
  EXPECT_EQ(w->WriteMemory(), "0");
  box("Text1")->setText(QStringLiteral("20001E20"));
  ASSERT_EQ(w->ReadMemory(1), "0");
  EXPECT_EQ(rig->label(w, "Panel3D3(0)"), "BEEF");
}

struct RefusedWriteCase {
  int kind;
  int option;
  const char* address;
  const char* data;
  // Names the box expected to have all of its text selected after the refusal.
  const char* focused;
};
class RefusedWriteTest : public MemoryMonitorTest, public ::testing::WithParamInterface<RefusedWriteCase> {};
TEST_P(RefusedWriteTest, ShowsTheMessageAndSendsNothing) {
  const auto& c = GetParam();
  prepareWrite(c.kind, c.option, c.address, c.data);
  EXPECT_EQ(w->WriteMemory(), "");
  EXPECT_EQ(rig->messages(), Strings{"0014"});
  EXPECT_TRUE(rig->takeRequests().empty());
  EXPECT_EQ(box(c.focused)->selectedText(), box(c.focused)->text());
}
// FFFFFFFE is refused at width 4 on kind 2, which writes without aligning and would run past
// FFFFFFFF.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedWriteTest,
                         ::testing::Values(
                             // Width 4 needs 8 data digits; width 2 refuses the 8 digits left from width 4.
                             RefusedWriteCase{1, 2, "20001E0E", "5A", "Text4"},
                             RefusedWriteCase{1, 1, "20001E0E", "00000000", "Text4"},
                             RefusedWriteCase{5, 2, "20001E0", "00000000", "Text3"},
                             RefusedWriteCase{5, 2, "2000XYZ0", "00000000", "Text3"},
                             RefusedWriteCase{2, 2, "FFFFFFFE", "00000000", "Text3"},
                             // Data that are not hex digits would reach the amplifier as they stand.
                             RefusedWriteCase{1, 0, "20001E0E", "G1", "Text4"}),
                         test::CaseName());

TEST_F(MemoryMonitorTest, WidthChangeKeepsTheBoxesAndFailedWriteKeepsTheWindow) {
  open(7);
  width(0);
  EXPECT_EQ(w->DataWidth, 1);
  // Changing the width keeps Text4's eight zeros, even though width 1 would refuse them when
  // writing.
  EXPECT_EQ(box("Text4")->text().toStdString(), "00000000");
  width(1);
  EXPECT_EQ(w->DataWidth, 2);
  enter("Text1", "20001E00");
  ASSERT_TRUE(polling());
  rig->amp->injectFault(ampsim::Fault::ErrorLetter, 3, 'C');
  box("Text4")->setText(QStringLiteral("1234"));
  // The failed write returns an empty string, shows 0002 once settled and, unlike a failed read,
  // leaves the polling running.
  EXPECT_EQ(w->WriteMemory(), "");
  rig->settle();
  EXPECT_EQ(rig->messages(), Strings{"0002"});
  EXPECT_TRUE(rig->isOpen("debugmod_frm"));
  EXPECT_TRUE(polling());
}

TEST_F(MemoryMonitorTest, EnterInTheWriteBoxesChecksWithoutSending) {
  open(9);
  width(1);
  rig->takeRequests();
  enter("Text3", "20001e0f");
  // Enter in the write address box aligns and converts to uppercase, just as it does in Text1.
  EXPECT_EQ(box("Text3")->text().toStdString(), "20001E0E");
  enter("Text4", "ab");
  // At width 2 the data need four digits, so ab is refused. abcd is then accepted and converted to
  // uppercase, without any new message.
  EXPECT_EQ(rig->messages(), Strings{"0014"});
  enter("Text4", "abcd");
  EXPECT_EQ(box("Text4")->text().toStdString(), "ABCD");
  EXPECT_EQ(rig->messages(), Strings{"0014"});
  EXPECT_TRUE(rig->takeRequests().empty());
  EXPECT_FALSE(polling());
}

TEST_F(MemoryMonitorTest, CloseButtonStopsAndCloses) {
  open(1);
  enter("Text1", "20001E00");
  // The second button closes the window while polling is on. The close is complete only after
  // settling.
  rig->find<QPushButton>(w, "Command3D1(1)")->click();
  rig->settle();
  EXPECT_FALSE(rig->isOpen("debugmod_frm"));
}

}  // namespace
}  // namespace tavrin
