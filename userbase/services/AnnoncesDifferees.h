#pragma once
// Announcements of user-base changes held until the change is for good:
// inside a transaction of the base they wait for the outermost commit (a
// simulation never commits, so they are dropped with it); a rollback drops
// them. Outside a transaction they are made at once. Main thread only.

#include <functional>

#include "database/base/BaseXi.h"

// Calls `annonce` now, or at the outermost commit of the base's current transaction.
void AnnoncerApresCommit(TBaseXi& base, std::function<void()> annonce);
