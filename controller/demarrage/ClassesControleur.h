#pragma once
// The classes that the controller's streams, files and orders name, declared
// lowest library first (serialisation, orders, invocation, the object
// database and its exceptions, the user-base services, the replication, the messaging
// services' calling side).
// Once, at start-up, on the main thread.

void EnregistrerClassesControleur();
