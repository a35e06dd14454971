#include "messaging/EnregistrementMessaging.h"

#include "messaging/profils/ServiceProfilsMessagerie.h"
#include "messaging/sms/GestionnaireSMS.h"

void EnregistrerMessaging() {
  EnregistrerAppelant<IServiceProfilsMessagerie, TAppelantServiceProfilsMessagerie>();
  // The SMS client is part of the program: the parameters dialog offers its test.
  DefinirModuleSMSPresent(true);
}
