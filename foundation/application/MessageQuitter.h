#pragma once
// The quit message of the main thread.
//
// PosterMessageQuitter() may be called from any thread: it marks the request
// and wakes the main thread's event loop, whose main loop then ends (the
// application's finalisation follows). Posting twice before the loop sees it
// is one request.

// Thread-safe.
void PosterMessageQuitter();
// Main thread: takes the pending request, if any.
bool PrendreMessageQuitter();
// Whether a request is pending (any thread).
bool MessageQuitterEnAttente();
