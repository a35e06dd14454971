#pragma once
// Start-up declaration of the remote-invocation classes: the parameter
// serialisers, the generic proxies and the invocation orders, so that a
// peer's proxies and orders are rebuilt by class name.

void EnregistrerClassesInvocation();
