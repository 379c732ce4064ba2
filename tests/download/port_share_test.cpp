/*
 * Tests PortShare, through which the communication window and the download share one FakeLink. A
 * failed open yields a message naming the port and leaves no holder. A second user joins an open
 * port only with the same device and settings, and it never reopens it. While the download holds
 * the port, only the download may write. The link closes on the last release, and a port that
 * faulted is opened again by the next Acquire.
 */
#include "download/port_share.h"

#include <gtest/gtest.h>

#include "download/fake_link.h"

namespace t7366 {
namespace {

using test::FakeLink;

const SerialPortId kCom1{1, "/dev/ttyUSB0"};
const LinkSettings k19200{19200, FlowControl::kNone};

TEST(PortShareTest, EachOpenFailureHasItsOwnMessageNamingThePort) {
  struct Case {
    LinkFault fault;
    std::string detail;
    std::string message;
  };
  const Case cases[] = {
      {LinkFault::kMissing, "No such file or directory",
       "The serial port COM1 (/dev/ttyUSB0) was not found. Check that the cable or USB adapter "
       "is plugged in and that COM1 is the right port."},
      {LinkFault::kBusy, "",
       "The serial port COM1 (/dev/ttyUSB0) is in use by another program. Close that program "
       "and try again."},
      {LinkFault::kPermission, "Permission denied",
       "Permission denied for the serial port COM1 (/dev/ttyUSB0). Add your user to the dialout "
       "group (sudo usermod -aG dialout $USER) and log in again."},
      {LinkFault::kNotSerialPort, "", "COM1 (/dev/ttyUSB0) is not a serial port."},
      {LinkFault::kSettings, "Unsupported operation",
       "The serial port COM1 (/dev/ttyUSB0) cannot be set to 19200 baud 8N1, no flow control: "
       "Unsupported operation."},
      {LinkFault::kIo, "Input/output error",
       "The serial port COM1 (/dev/ttyUSB0) could not be opened: Input/output error."},
  };
  // Each case uses a fresh link and share, so no hold or open state carries into the next case.
  for (const Case& c : cases) {
    FakeLink link;
    link.open_error = LinkError{c.fault, c.detail};
    PortShare share(link);
    const PortOpenResult result = share.Acquire(PortUser::kDownload, kCom1, k19200);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(c.message, result.message);
    EXPECT_FALSE(share.Holds(PortUser::kDownload));
    EXPECT_EQ(std::nullopt, share.OpenPort());
  }
  // A device given as a path has no COM number to name.
  FakeLink link;
  link.open_error = LinkError{LinkFault::kMissing, ""};
  PortShare share(link);
  EXPECT_EQ(
      "The serial port /dev/ttyACM0 was not found. Check that the cable or USB adapter is "
      "plugged in.",
      share.Acquire(PortUser::kDownload, {0, "/dev/ttyACM0"}, k19200).message);
}

TEST(PortShareTest, TheDownloadUsesThePortTheCommunicationWindowHolds) {
  FakeLink link;
  PortShare share(link);
  ASSERT_TRUE(share.Acquire(PortUser::kCommWindow, kCom1, k19200).ok());
  EXPECT_TRUE(share.MayWrite(PortUser::kCommWindow));

  ASSERT_TRUE(share.Acquire(PortUser::kDownload, kCom1, k19200).ok());
  // Joining the window's port does not open the link a second time.
  EXPECT_EQ(1, link.open_calls);
  EXPECT_TRUE(share.MayWrite(PortUser::kDownload));
  EXPECT_FALSE(share.MayWrite(PortUser::kCommWindow));  // no typing into a download

  share.Release(PortUser::kDownload);
  // The window still holds the port, so releasing the download leaves the link open and hands
  // writing back to the window.
  EXPECT_TRUE(link.open);
  EXPECT_TRUE(share.MayWrite(PortUser::kCommWindow));
  EXPECT_EQ(kCom1, share.OpenPort());

  share.Release(PortUser::kCommWindow);
  EXPECT_FALSE(link.open);
  // The link is closed only when its last holder releases it.
  EXPECT_EQ(1, link.close_calls);
}

TEST(PortShareTest, AnotherDeviceOrOtherSettingsWhileTheWindowHoldsThePortAreRefused) {
  FakeLink link;
  PortShare share(link);
  ASSERT_TRUE(share.Acquire(PortUser::kCommWindow, kCom1, k19200).ok());

  const PortOpenResult other_device =
      share.Acquire(PortUser::kDownload, {2, "/dev/ttyUSB1"}, k19200);
  // A refused acquire reports kBusy, and its message names both ports.
  EXPECT_EQ(LinkFault::kBusy, other_device.error->fault);
  EXPECT_EQ(
      "The serial port COM2 (/dev/ttyUSB1) cannot be opened while the communication window uses "
      "COM1 (/dev/ttyUSB0).",
      other_device.message);

  const PortOpenResult other_settings =
      share.Acquire(PortUser::kDownload, kCom1, {9600, FlowControl::kHardware});
  EXPECT_EQ(
      "The serial port COM1 (/dev/ttyUSB0) is open in the communication window with 19200 baud "
      "8N1, no flow control, not with 9600 baud 8N1, hardware flow control (RTS/CTS).",
      other_settings.message);

  EXPECT_FALSE(share.Holds(PortUser::kDownload));
  // Neither refused acquire touched the link, and the window keeps the right to write.
  EXPECT_EQ(1, link.open_calls);
  EXPECT_TRUE(share.MayWrite(PortUser::kCommWindow));
}

TEST(PortShareTest, APortThatFailedIsOpenedAgain) {
  FakeLink link;
  PortShare share(link);
  ASSERT_TRUE(share.Acquire(PortUser::kCommWindow, kCom1, k19200).ok());
  // Unplug sets a fault and closes the link, so OpenPort reports nothing and the window may no
  // longer write.
  link.Unplug();
  EXPECT_EQ(std::nullopt, share.OpenPort());
  EXPECT_FALSE(share.MayWrite(PortUser::kCommWindow));
  ASSERT_TRUE(share.Acquire(PortUser::kDownload, kCom1, k19200).ok());
  // The faulted link is reopened (a second open), and the window's hold survives the reopen.
  EXPECT_EQ(2, link.open_calls);
  EXPECT_TRUE(share.Holds(PortUser::kCommWindow));
}

TEST(PortShareTest, TheOnlyUserMayReopenWithNewSettings) {
  FakeLink link;
  PortShare share(link);
  ASSERT_TRUE(share.Acquire(PortUser::kCommWindow, kCom1, k19200).ok());
  ASSERT_TRUE(share.Acquire(PortUser::kCommWindow, kCom1, k19200).ok());
  EXPECT_EQ(1, link.open_calls);  // the same again: nothing to do
  ASSERT_TRUE(share.Acquire(PortUser::kCommWindow, kCom1, {4800, FlowControl::kNone}).ok());
  // With new settings and no other holder, the port is reopened, and the link gets the new 4800
  // baud.
  EXPECT_EQ(2, link.open_calls);
  EXPECT_EQ(4800, link.settings.baud_rate);
}

}  // namespace
}  // namespace t7366
