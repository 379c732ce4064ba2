/*
 * Maps an operating system error number to the LinkFault it stands for, so that open and device
 * checks can say why they failed; any number not listed here counts as kIo.
 */
#include "download/byte_link.h"

#include <cerrno>

namespace t7366 {

LinkFault FaultOfErrno(int error_number) {
  switch (error_number) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return LinkFault::kMissing;
    case EBUSY:
      return LinkFault::kBusy;
    case EACCES:
    case EPERM:
      return LinkFault::kPermission;
    case ENOTTY:
    case ENOTDIR:
      return LinkFault::kNotSerialPort;
    case EINVAL:
      return LinkFault::kSettings;
    default:
      return LinkFault::kIo;
  }
}

}  // namespace t7366
