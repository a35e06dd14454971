#pragma once
// What the controls library registers at start-up (the program calls it
// after the lower libraries): the loading of the named cursors in the
// application's initialisation hook.
void EnregistrerControles();
