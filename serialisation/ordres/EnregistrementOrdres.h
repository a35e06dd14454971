#pragma once
// Start-up declaration of the order, command and proxy classes, so that a
// peer's order is rebuilt by its class name.

void EnregistrerClassesOrdres();
