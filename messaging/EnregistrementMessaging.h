#pragma once
// The messaging library's start-up declarations: the calling side of the
// messaging-profiles service, and the SMS client's presence. Called once by the program's start-up, after
// the libraries below. Main thread only.

void EnregistrerMessaging();
