#pragma once
// The start-up declarations of the serialisation library: the class entries
// of the serialisation formats, the serialisable exceptions and results
// with their instanciators, and the typed parameters and arrays, so that a
// stream naming them can be read before any of them was written. The program calls it once at start-up, after the
// foundation and before the libraries above; calling it again changes nothing.

void EnregistrerClassesSerialisation();
