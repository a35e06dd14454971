#pragma once
// The start-up declarations of the typed parameters, the serialisable arrays
// and the net exceptions, so that streams naming them can be read. Called
// once at start-up after EnregistrerClassesSerialisation; calling it again
// changes nothing.

void EnregistrerClassesParametres();
