#pragma once

#include <chrono>

// Every fixed wait and attempt count of the maintenance flows, with the
// values the controllers need; tests shorten them.
struct CMaintenanceTiming
{
    using milliseconds = std::chrono::milliseconds;

    // Information refresh while the Information tab is shown.
    milliseconds infoRefreshInterval{1000};
    milliseconds webServicesInfoRefreshInterval{500};
    // Upload progress is read this often.
    milliseconds uploadPollInterval{500};
    // Pause before swupdate starts on an uploaded package.
    milliseconds installPause{5000};
    // Pass of the support-information wait.
    milliseconds supportInfoPollPause{10};
    // Reconnection after a reboot: the first wait, then the waits between
    // further attempts, and the number of attempts.
    milliseconds rebootFirstWait{30000};
    milliseconds rebootRetryWait{5000};
    int rebootAttempts = 61;
    int webServicesRebootAttempts = 25;
    // One step of the counted waits (progress texts once a second).
    milliseconds countdownStep{1000};
    // Waiting for the firmware control after an update: the pause between
    // failed polls and the pause once it answers.
    milliseconds firmwareControlPollPause{1000};
    milliseconds firmwareControlSettlePause{5000};
    // Polls for the firmware control after a root file system was written.
    int firmwareControlPolls = 120;
    // Countdowns of the rescue boot, in steps.
    int rescueRebootCountdown = 60;
    int rescueReconnectCountdown = 59;
    // The TCP connect and the SSH handshake of one attempt.
    milliseconds connectTimeout{10000};
    milliseconds handshakeTimeout{30000};
    // How long the controller may stay silent in any later SSH step (login,
    // opening a channel, a command, a transfer) before the session is ended.
    milliseconds responseTimeout{30000};
};
