#pragma once
// The folders the program makes for its own files (the data folder of the
// user base and the event journal) are its user's alone, whatever the
// umask: while a TUmaskPrive lives, the process's umask is 077. Main
// thread, at start-up, while no other thread makes files.

#include <sys/types.h>

class TUmaskPrive {
 public:
  TUmaskPrive();
  ~TUmaskPrive();
  TUmaskPrive(const TUmaskPrive&) = delete;
  TUmaskPrive& operator=(const TUmaskPrive&) = delete;

 private:
  mode_t FAncien;
};
