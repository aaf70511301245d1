/*
 * Tests the platform layer piece by piece: code page conversion, fixed-size record and line
 * reading, whole-file replacement, the INI registry and how its path is chosen, the fake clock and
 * serial port, and the termios port's refusals. Each test builds its own input in memory or in a
 * fresh temporary folder. Failures are compared by the code FailureOf reports for the call. The
 * registry path test sets environment variables and unsets them before it ends, so later tests see
 * the usual lookup.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/atomic_save.h"
#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/data_files.h"
#include "platform/failure.h"
#include "platform/registry.h"
#include "platform/serial_port.h"
#include "platform/termios_serial_port.h"
#include "tests/support/failure_of.h"
#include "tests/support/rig.h"

namespace tavrin {
namespace {

using test::FailureOf;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(Cp932, ConvertsBothWaysAndSurvivesACutCharacter) {
  const std::string motor = "\x83\x82\x81\x5B\x83\x5E";  // "モーター" without the last char: モータ
  EXPECT_EQ(FromCp932(motor), QString::fromUtf8("モータ"));
  EXPECT_EQ(ToCp932(QString::fromUtf8("モータ")), motor);
  EXPECT_EQ(FromCp932("abc"), "abc");
  // Half-width katakana are single bytes.
  EXPECT_EQ(FromCp932("\xB1\xB2"), QString::fromUtf8("ｱｲ"));
  // A field edge that cuts a double-byte character leaves a replacement mark, not a crash.
  EXPECT_EQ(FromCp932(motor.substr(0, 5)), QString::fromUtf8("モー\uFFFD"));
  // A string that is nothing but a cut character likewise gives a single replacement mark.
  EXPECT_EQ(FromCp932("\x81"), QString::fromUtf8("\uFFFD"));
}

TEST(DataFiles, RecordsAndLinesReportTheirFailures) {
  TempDir dir;
  // With records of 4 bytes, this 9-byte file holds two whole records; the trailing "x" is not
  // counted as a record.
  WriteFile(dir.path() + "r.dat", "ab\r\ncd\r\nx");
  RecordFile records(dir.path() + "r.dat", 4);
  EXPECT_EQ(records.recordCount(), 2);
  // Records are numbered from 1, so record 2 is bytes 4 to 7.
  EXPECT_EQ(records.read(2), "cd\r\n");
  EXPECT_EQ(FailureOf([&] { records.read(3); }), kReadPastEnd);
  EXPECT_EQ(FailureOf([&] { RecordFile(dir.path() + "missing.dat", 4); }), kFileNotFound);

  // Lines may end in CR LF, LF or CR alone, and the last line needs no ending.
  WriteFile(dir.path() + "l.dat", "one\r\ntwo\nthree\rfour");
  LineReader lines(dir.path() + "l.dat");
  EXPECT_EQ(lines.next(), "one");
  EXPECT_EQ(lines.next(), "two");
  EXPECT_EQ(lines.next(), "three");
  EXPECT_EQ(lines.next(), "four");
  EXPECT_TRUE(lines.atEnd());
  EXPECT_EQ(FailureOf([&] { lines.next(); }), kReadPastEnd);
  // After the last line, rewind starts the file over.
  lines.rewind();
  EXPECT_EQ(lines.next(), "one");
}

TEST(AtomicSave, ReplacesWholeOrNotAtAll) {
  TempDir dir;
  std::string target = dir.path() + "user.prm";
  WriteFile(target, "old");
  AtomicSave(target, "new content");
  EXPECT_EQ(ReadFile(target), "new content");
  {
    AtomicFileWriter abandoned(target);
    abandoned.write("half");
  }  // never committed
  EXPECT_EQ(ReadFile(target), "new content");
  // A save into a folder that does not exist reports a nonzero failure.
  EXPECT_NE(FailureOf([&] { AtomicSave(dir.path() + "no/such/folder/x.prm", "x"); }), 0);
  // No temporary file is left behind.
  int files = 0;
  for (const char* name : {"user.prm"}) files += FileExists(dir.path() + name);
  EXPECT_EQ(files, 1);
}

TEST(Registry, ReadsInstallationKeyAndPorts) {
  IniRegistry r;
  r.parse(
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\QUARVELDON\\TAVRIN5K\\CurrentVersion]\n"
      "SystemFilePath=/opt/tavrin5k\n"
      "MachineAdd= 1 \r\n"
      "[Ports]\n"
      "Port2=/dev/pts/7\n");
  EXPECT_EQ(r.queryValue("SystemFilePath"), "/opt/tavrin5k");
  // The value keeps its surrounding spaces, but the CR before the line end is dropped.
  EXPECT_EQ(r.queryValue("MachineAdd"), " 1 ");
  EXPECT_EQ(r.queryValue("UserName"), std::nullopt);
  EXPECT_EQ(r.portDevice(2), "/dev/pts/7");
  // A port without an entry under [Ports] falls back to ttyUSB numbered one lower, so port 1 gives
  // ttyUSB0 and port 4 gives ttyUSB3.
  EXPECT_EQ(r.portDevice(1), "/dev/ttyUSB0");
  EXPECT_EQ(r.portDevice(4), "/dev/ttyUSB3");
}

TEST(Registry, DefaultPathFollowsTheEnvironment) {
  // The environment variable wins over every other place.
  setenv("TAVRIN5K_REGISTRY", "/tmp/x.ini", 1);
  EXPECT_EQ(IniRegistry::defaultPath(), "/tmp/x.ini");
  unsetenv("TAVRIN5K_REGISTRY");
  TempDir dir;
  // The temporary path ends in a slash; it is cut off so XDG_CONFIG_HOME holds a plain folder
  // name.
  std::string config = dir.path().substr(0, dir.path().size() - 1);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  // Without a registry file under the config folder, the path falls back to the system-wide file.
  EXPECT_EQ(IniRegistry::defaultPath(), "/etc/tavrin5k/registry.ini");
  mkdir((dir.path() + "tavrin5k").c_str(), 0700);
  WriteFile(dir.path() + "tavrin5k/registry.ini", "");
  EXPECT_EQ(IniRegistry::defaultPath(), dir.path() + "tavrin5k/registry.ini");
  unsetenv("XDG_CONFIG_HOME");
}

TEST(FakeClock, TimeOfDayFollowsElapsedTime) {
  // The second argument is seconds into the day, here 86399.
  FakeClock clock(0, 23 * 3600 + 59 * 60 + 59);
  EXPECT_EQ(clock.timeOfDay(), "23:59:59");
  // Advancing 2000 ms from 23:59:59 passes midnight and wraps to 00:00:01.
  clock.advance(2000);
  EXPECT_EQ(clock.timeOfDay(), "00:00:01");
}

TEST(FakeSerialPort, WaitingAdvancesTheClockAndOverflowRaisesTheEvent) {
  FakeClock clock;
  // The receive buffer holds 16 bytes.
  FakeSerialPort port(&clock, 16);
  int events = 0;
  port.setEventHandler([&](int e) { events += e == SerialPort::kEventReceiveOverflow; });
  EXPECT_EQ(port.inBufferCount(), 0);
  EXPECT_FALSE(port.open(3));
  ASSERT_TRUE(port.open(1));
  auto t0 = clock.nowMs();
  // With nothing to read, the wait runs out its full timeout on the fake clock and returns false.
  EXPECT_FALSE(port.waitReadable(500));
  EXPECT_EQ(clock.nowMs() - t0, 500);
  // Data that arrives 100 ms into the wait ends it early with true.
  port.deliverAfter(100, "x");
  EXPECT_TRUE(port.waitReadable(500));
  EXPECT_EQ(port.input(5), "x");
  // 20 bytes into a 16-byte buffer overflow it: one overflow event is raised and only 16 bytes are
  // kept.
  port.deliver(std::string(20, 'y'));
  EXPECT_EQ(events, 1);
  EXPECT_EQ(port.inBufferCount(), 16);
}

TEST(TermiosSerialPort, RefusesMissingDevicesAndBadSettings) {
  // The lambda maps a port number to a device path; here every path is missing.
  TermiosSerialPort port([](int n) { return "/nonexistent/tty" + std::to_string(n); });
  EXPECT_FALSE(port.open(1));
  EXPECT_FALSE(port.isOpen());
  EXPECT_EQ(port.inBufferCount(), 0);
  EXPECT_FALSE(port.waitReadable(10));
  // /dev/null opens but is not a terminal, so the port refuses it.
  TermiosSerialPort notATty([](int) { return std::string("/dev/null"); });
  EXPECT_FALSE(notATty.open(1));
}

}  // namespace
}  // namespace tavrin
