/*
 * Turns a freshly instantiated network base into a controller user base. ApresInstanciation checks
 * that it has tables and calls the virtual PersonnaliserBase, where each level adds its step to
 * that of its parent. The base numbered 0 receives services, publication and initial articles; the
 * others stop at the version.
 */
#include "userbase/instanciation/InstanciateursBaseUTI.h"

#include "serialisation/ordres/Interlocuteur.h"
#include "userbase/fichier/FormattersBaseUtilisateurs.h"
#include "userbase/fichier/NetBaseUtilisateurs.h"
#include "userbase/instanciation/ArticlesInitiauxUTI.h"
#include "userbase/proxies/ProxiesServicesLocauxUTI.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

TInstanciateurBaseUTI::TInstanciateurBaseUTI(int32_t genre, bool publie)
    : TPersonnalisationNetBase(publie,
                               IPtr<IListeNetFormatterClass>(::Creer<TListeNetFormatterClassBaseUtilisateurs>()),
                               QStringLiteral(".profils")),
      FGenre(genre) {}

void TInstanciateurBaseUTI::ApresInstanciation(TNetBase* base) {
  TPersonnalisationNetBase::ApresInstanciation(base);
  auto* net = dynamic_cast<TNetBaseUtilisateurs*>(base);
  // A base of another class, or one without its tables yet, is left as the parent class made it.
  if (net && net->BaseUtilisateurs()) PersonnaliserBase(*net, net->GetNumero() != 0);
}

void TInstanciateurBaseUTI::PersonnaliserBase(TNetBaseUtilisateurs&, bool) {}

IPtr<IInterlocuteur> TInstanciateurBaseUTIServeur::GetGestionProxies() {
  IPtr<IGestionnaireInterlocuteurs> gestionnaire = GetGestionnaireInterlocuteurs();
  return gestionnaire ? gestionnaire->GetInterlocuteur(InterlocuteurPublication) : IPtr<IInterlocuteur>();
}

void TInstanciateurBaseUTIServeur::PersonnaliserBase(TNetBaseUtilisateurs& base, bool separee) {
  TInstanciateurBaseUTI::PersonnaliserBase(base, separee);
  if (separee) return;
  // Once per base: the published list must stay the one the registry holds.
  auto* liste = dynamic_cast<TProxiesServicesLocauxUTI*>(base.GetListeProxiesLocaux());
  // A list built on other tables would serve the wrong data, so it is replaced; one on the same
  // tables is kept. Publication follows in both cases.
  if (!liste || liste->Base() != base.BaseUtilisateurs())
    base.SetProxiesServicesLocaux(new TProxiesServicesLocauxUTI(base.BaseUtilisateurs()));
  PublierBase(&base);
}

void TInstanciateurBaseUTIKVControleur::PersonnaliserBase(TNetBaseUtilisateurs& base, bool separee) {
  base.SetVersion(QStringLiteral("Korvane"), 0, {});
  TInstanciateurBaseUTIServeur::PersonnaliserBase(base, separee);
  // Declared after the server's step because these managers create their articles through the
  // services.
  if (!separee) DeclarerArticlesInitiauxBaseUtilisateurs(*base.BaseUtilisateurs());
}
