#include "messaging/EnregistrementMessaging.h"

#include "messaging/profils/ServiceProfilsMessagerie.h"

void EnregistrerMessaging() { EnregistrerAppelant<IServiceProfilsMessagerie, TAppelantServiceProfilsMessagerie>(); }
