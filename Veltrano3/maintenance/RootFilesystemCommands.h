#pragma once

#include <chrono>

// What both maintenance widgets send while they install a root file system
// through the controller's rescue system.
namespace RootFilesystemCommands {

inline constexpr char REMOTE_PACKAGE[] = "/tmp/buildroot.swu";
inline constexpr char SET_RESCUE_BOOT[] = "/usr/sbin/fw_setenv rescueboot true";
inline constexpr char CLEAR_RESCUE_BOOT[] = "/usr/sbin/fw_setenv rescueboot";
inline constexpr char STOP_SWUPDATE_SERVICE[] = "/etc/init.d/S60swupdate stop";
inline constexpr char FIRMWARE_CONTROL_PROCESSES[] = "/bin/ps -ef | /bin/grep -v grep | /bin/grep fwctl";
// Tasks look at swupdate's output this often while it runs.
inline constexpr std::chrono::milliseconds OUTPUT_PASS{10};

} // namespace RootFilesystemCommands
