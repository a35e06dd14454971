#pragma once
// The main thread: the one that runs the event loop, shows messages and owns
// the registries. It is the thread that loaded the program, unless
// DefinirThreadPrincipal() names another one at start-up.

bool EstThreadPrincipal();
void DefinirThreadPrincipal();
