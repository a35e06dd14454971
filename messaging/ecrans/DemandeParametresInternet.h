#pragma once
// Asking for the SMTP settings: EditerParametres shows the internet-parameters
// dialog over a record (with the messaging profiles of interlocutor 8 when
// it is registered) and gives back what was validated; ObtenirParametresSmtp
// gives the senders settings fit for sending, asking for them when the saved
// ones are incomplete (EAbort when the dialog is refused);
// EditerParametresMessagerie is the main menu's mail settings command. The
// dialog never saves; these callers do. Main thread only.

#include "messaging/parametres/ParametresInternet.h"
#include "messaging/profils/ServiceProfilsMessagerie.h"

class TCustomTraceur;
class TFicheParametresInternet;

// True when validated (the record then holds the validated settings).
bool EditerParametres(TypeParametresSmtp& parametres, TCustomTraceur* traceur);
// Loaded, or asked for and saved; raises EAbort "Les paramètres d'envoi des e-mails sont incomplets." when refused.
void ObtenirParametresSmtp(TypeParametresSmtp& parametres);
// Loads, edits and, when validated, saves the settings; true when validated.
bool EditerParametresMessagerie();
// The service registered in the list under IServiceProfilsMessagerie's GUID (raises as GetService does).
IPtr<IServiceProfilsMessagerie> GetServiceProfilsMessagerie(TListeProxiesServicesInvocables* liste);
// Called with each dialog before it is shown modally (tests answer there).
std::function<void(TFicheParametresInternet*)>& CrochetEditionParametres();
