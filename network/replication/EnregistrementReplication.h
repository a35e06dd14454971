#pragma once
// Start-up declaration of the replication orders and the base commands, so
// that a peer's order of these classes is rebuilt by its class name.

void EnregistrerClassesReplication();
