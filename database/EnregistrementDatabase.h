#pragma once
// The registrations of the database library, called once at start-up after
// those of the serialisation library.
void EnregistrerClassesDatabase();
