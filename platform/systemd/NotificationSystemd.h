#pragma once
// The notification protocol of systemd.
//
// A message is lines "KEY=value" ("READY=1", "STOPPING=1", "STATUS=...") sent
// as one datagram to the Unix socket named by the environment variable
// NOTIFY_SOCKET: a path, or "@name" for the abstract namespace. Without that
// variable (not started by systemd) nothing is sent. Thread-safe.

#include <QByteArray>

// False when there is no socket to tell or the datagram could not be sent.
bool NotifierSystemd(const QByteArray& message);
