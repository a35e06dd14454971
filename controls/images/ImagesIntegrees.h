#pragma once
// The program's own pictures and cursors, drawn at build time by
// controls/outils/GenererImages and compiled in as Qt resources
// (":/BMP/...", ":/PNG/...", ":/CUR/..."). Idempotent; any thread.
void InitialiserImagesIntegrees();
