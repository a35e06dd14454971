/*
 * Reads a user base from a stream into a separate pair, then carries its groups, users and
 * assignments into the process's base within one transaction. Groups are matched by name and users
 * by login, since an article's number in one base means nothing in the other. The number pairs
 * found on the way are kept so that assignments, handled last, can be translated. New articles are
 * made through the services of the list, then overwritten with the source's fields. An exception
 * on one article is caught and the import goes on; one that escapes rolls the transaction back.
 */
#include "userbase/import/ServiceImportBaseUtilisateurs.h"

#include <functional>

#include "foundation/dates/Format.h"
#include "foundation/journal/JournalEvenements.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/texte/Encodages.h"
#include "serialisation/formatters/BinaryFormatterWithSize.h"
#include "serialisation/invocation/AppelService.h"
#include "userbase/fichier/NetBaseUtilisateurs.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"
#include "userbase/notification/GlobalesNotificationBaseUtilisateurs.h"
#include "userbase/services/AnnoncesDifferees.h"
#include "userbase/services/ServiceAffectationUtilisateur.h"
#include "userbase/services/ServiceGroupeUtilisateurs.h"
#include "userbase/services/ServiceUtilisateur.h"
#include "userbase/services/TranslateurCle.h"

RESOURCESTRING(ImportUTI_RS_SansGestion, "Aucune base utilisateurs pour lire la base à importer");
RESOURCESTRING(ImportUTI_RS_GroupeNonImporte, "Import de la base utilisateurs : groupe \"%s\" non importé");
RESOURCESTRING(ImportUTI_RS_UtilisateurNonImporte, "Import de la base utilisateurs : utilisateur \"%s\" non importé");
RESOURCESTRING(ImportUTI_RS_AffectationNonImportee,
               "Import de la base utilisateurs : affectation de l'utilisateur \"%s\" non importée");

const TTypeInfo* IServiceImportBaseUtilisateurs::InfoType() {
  using I = IServiceImportBaseUtilisateurs;
  // The entries follow the parameter order of RecupererDonnees and must change with it. The four
  // counters are pfOut because they carry results back to the caller.
  static const TTypeInfo info = TDeclarationInterface<I>(QStringLiteral("IServiceImportBaseUtilisateurs"))
                                    .Methode<&I::RecupererDonnees>("RecupererDonnees", TConventionAppel::ccStdCall,
                                                                   {{"AFluxBaseUtilisateurs", 0},
                                                                    {"ACreer", 0},
                                                                    {"AMettreAJour", 0},
                                                                    {"ANbGroupesUtilisateursCrees", pfOut},
                                                                    {"ANbGroupesUtilisateursModifies", pfOut},
                                                                    {"ANbUtilisateursCrees", pfOut},
                                                                    {"ANbUtilisateursModifies", pfOut}})
                                    .Terminer();
  return &info;
}

namespace {

class TAppelantServiceImportBaseUtilisateurs : public TAppelantService<IServiceImportBaseUtilisateurs> {
 public:
  using I = IServiceImportBaseUtilisateurs;
  using TAppelantService::TAppelantService;
  // The caller's side of the service: the arguments go to AppelDistant in the declared order, and
  // the counters are passed as references so that the answer lands in the caller's variables.
  IPtr<IResultat> RecupererDonnees(TFluxSerialisable* flux, bool creer, bool mettreAJour, uint32_t& groupesCrees,
                                   uint32_t& groupesModifies, uint32_t& utilisateursCrees,
                                   uint32_t& utilisateursModifies) override {
    return AppelDistant<&I::RecupererDonnees>(flux, creer, mettreAJour, groupesCrees, groupesModifies,
                                              utilisateursCrees, utilisateursModifies);
  }
};

// The separate pair the source is read into, freed whatever happens.
class TBaseSourceImportUTI {
 public:
  explicit TBaseSourceImportUTI(IGestionNetBaseUtilisateurs& gestion) { gestion.InstancierBase(FBase, FNetBase); }
  ~TBaseSourceImportUTI() {
    if (FNetBase) {
      // The network base is unloaded and freed while the tables still exist; InstancierBase asks
      // for this order.
      FNetBase->Decharger();
      FNetBase->Liberer();
    }
    delete FBase;
  }
  // A copy would free the same pair a second time.
  TBaseSourceImportUTI(const TBaseSourceImportUTI&) = delete;
  TBaseSourceImportUTI& operator=(const TBaseSourceImportUTI&) = delete;

  // Reads the stream from its start; raises when it cannot be read.
  void Lire(QIODevice& flux) { LireBaseSepareeDepuisFlux(*FNetBase, flux); }
  TBaseXiUtilisateurs& Base() const { return *FBase; }

 private:
  TBaseXiUtilisateurs* FBase = nullptr;
  TNetBaseUtilisateurs* FNetBase = nullptr;
};

// The articles of a table in ascending number order.
template <class F>
void ParcourirImportUTI(const TXi& table, F&& traiter) {
  // Numbers can have gaps, hence the test of each record: with articles 1, 2 and 4, `traiter` gets
  // 1, 2, 4 and number 3 is passed over.
  for (uint32_t n = 1; n <= table.NumeroMaximum(); ++n)
    if (table.EnregistrementDe(n)) traiter(n);
}

// The target's Palvex account of the same identity as the source's `numero`; 0 when none.
uint32_t TraduirePalvexImportUTI(TXiPalvex& source, TXiPalvex& cible, uint32_t numero) {
  if (!numero) return 0;
  // The number is local to its base, the Ident is what both share. Source account 3 with Ident 70
  // becomes 5 if the target holds Ident 70 at number 5, and 0 if it holds none.
  const uint32_t ident = source.IdentParNumero(numero);
  return ident ? cible.NumeroParIdent(ident) : 0;
}

// True when the transaction already open on the base is a simulation; false without controller or
// current transaction.
bool EnSimulationImportUTI(TBaseXi& base) {
  IBaseTrans* controleur = base.Controleur();
  IPtr<ITransactionBase> courante = controleur ? controleur->GetTransactionCourante() : IPtr<ITransactionBase>();
  return courante && courante->EstSimulation();
}

// One run of the import. It keeps references to both bases and to the service list, which must
// outlive it, and its counters are read once Importer has returned.
class TImportBaseUtilisateurs {
 public:
  TImportBaseUtilisateurs(TBaseXiUtilisateurs& source, TBaseXiUtilisateurs& cible, TListeProxiesServicesInvocables& liste,
                          bool creer, bool mettreAJour, bool journaliser)
      : S(source), C(cible), FListe(liste), FCreer(creer), FMettreAJour(mettreAJour), FJournaliser(journaliser) {}

  void Importer() {
    // Each base has its single profile, so the two are paired without comparing anything. Groups
    // and users come before assignments because they fill the pairs that ImporterAffectation
    // needs; in another order the assignments would find no translation and be skipped.
    T.AjouterParClasse(C.Profils(), S.Profils().NumeroProfilUnique(), C.Profils().NumeroProfilUnique());
    ParcourirImportUTI(S.Groupes(), [this](uint32_t n) { ImporterGroupe(n); });
    ParcourirImportUTI(S.Utilisateurs(), [this](uint32_t n) { ImporterUtilisateur(n); });
    ParcourirImportUTI(S.Affectations(), [this](uint32_t n) { ImporterAffectation(n); });
  }

  uint32_t GroupesCrees = 0;
  uint32_t GroupesModifies = 0;
  uint32_t UtilisateursCrees = 0;
  uint32_t UtilisateursModifies = 0;

 private:
  // A group missing here is wanted when one of its source assignments names a user this base knows.
  bool GroupeUtileIci(uint32_t groupeSource) {
    for (uint32_t a : S.Affectations().ListerAffectationsDuGroupe(groupeSource)) {
      const uint32_t u = S.Affectations().Ref(a).NumeroUtilisateur;
      // The record is tested before Ref reads it, in case the assignment names a user number that
      // has none.
      if (S.Utilisateurs().EnregistrementDe(u) &&
          C.Utilisateurs().RechercherParLogin(S.Utilisateurs().Ref(u).LoginUtilisateur))
        return true;
    }
    return false;
  }

  // The source group as it replaces target group `numero`.
  TypeGroupeUtilisateurs GroupeRemplacant(const TypeGroupeUtilisateurs& source, uint32_t numero) {
    const TypeGroupeUtilisateurs actuel = C.Groupes().Lire(numero);
    TypeGroupeUtilisateurs g = source;
    // The target keeps its own Ident, by which other code finds the article, while NumeroPalvex is
    // a number of the source base and has to be translated. A source group of kind GA_Admin
    // landing on an ordinary group gives it its other fields, but the ordinary kind stays.
    g.Ident = actuel.Ident;
    g.NumeroPalvex = TraduirePalvexImportUTI(S.Palvex(), C.Palvex(), source.NumeroPalvex);
    // The one group of kind GA_Admin stays the only one.
    if (g.Autorisations == TypeGenreAutorisation::GA_Admin && actuel.Autorisations != TypeGenreAutorisation::GA_Admin)
      g.Autorisations = actuel.Autorisations;
    return g;
  }

  // The source user as it replaces target user `numero`.
  TypeUtilisateur UtilisateurRemplacant(const TypeUtilisateur& source, uint32_t numero) {
    const TypeUtilisateur actuel = C.Utilisateurs().Lire(numero);
    TypeUtilisateur u = source;
    u.Ident = actuel.Ident;
    u.NumeroPalvex = TraduirePalvexImportUTI(S.Palvex(), C.Palvex(), source.NumeroPalvex);
    // A unique kind held by another user is not given to this one.
    if (u.GenreUtilisateur != actuel.GenreUtilisateur && u.GenreUtilisateur != TypeGenreUtilisateur::GU_Standard) {
      // The index is searched by kind, so the model needs no other field. If the source user has a
      // unique kind and target user 2 holds it, replacing user 7 leaves 7 with its present kind;
      // if nobody holds it, 7 takes it.
      TypeUtilisateur modele;
      modele.GenreUtilisateur = u.GenreUtilisateur;
      const uint32_t detenteur = C.Utilisateurs().IndexGenre()->ChercherNumero(&modele);
      if (detenteur && detenteur != numero) u.GenreUtilisateur = actuel.GenreUtilisateur;
    }
    return u;
  }

  // The client/server modification, announced once committed.
  template <class Table, class R>
  void Remplacer(Table& table, uint32_t numero, const R& enregistrement,
                 void (*notifier)(Table*, TypeGenreModif, uint32_t)) {
    // The record is changed inside the transaction, but the notice waits for the commit: after a
    // rollback, listeners would have been told of a change that did not take place.
    table.ModifierVerifie(numero, enregistrement);
    Table* t = &table;
    // Copied out because the notice runs later, when `enregistrement`, a temporary in both
    // callers, no longer exists.
    const uint32_t ident = enregistrement.Ident;
    AnnoncerApresCommit(C, [t, ident, notifier] { notifier(t, TypeGenreModif::GM_Modification, ident); });
  }
  void RemplacerGroupe(const TypeGroupeUtilisateurs& source, uint32_t numero) {
    Remplacer(C.Groupes(), numero, GroupeRemplacant(source, numero), &NotifierChangementGroupesUtilisateurs);
  }
  void RemplacerUtilisateur(const TypeUtilisateur& source, uint32_t numero) {
    Remplacer(C.Utilisateurs(), numero, UtilisateurRemplacant(source, numero), &NotifierChangementUtilisateurs);
  }

  void ImporterGroupe(uint32_t n) {
    const TypeGroupeUtilisateurs source = S.Groupes().Lire(n);
    try {
      const uint32_t cible = C.Groupes().RechercherParNom(source.Nom);
      if (!cible) {
        // Creation can happen even with FCreer false: a missing group is still made when one of
        // its source assignments names a login known here, so that this user's assignment has a
        // group to point to.
        if (!FCreer && !GroupeUtileIci(n)) return;
        uint32_t cree = 0;
        ServiceDeLaListe<IServiceGroupeUtilisateurs>(FListe)->Creer(source.Autorisations, source.Nom, source.Droits,
                                                                    source.DroitsTessel, cree);
        ++GroupesCrees;
        // Counted and paired before the replacement, so that if RemplacerGroupe raises, the count
        // and the pair still stand. Creer received the kind, name and rights; the replacement
        // brings the remaining fields.
        T.AjouterParClasse(C.Groupes(), n, cree);
        RemplacerGroupe(source, cree);
      } else if (FMettreAJour) {
        // Paired before the GA_Admin test: the administrators' group is neither changed nor
        // counted as modified, yet assignments to it can still be translated.
        T.AjouterParClasse(C.Groupes(), n, cible);
        if (C.Groupes().Ref(cible).Autorisations == TypeGenreAutorisation::GA_Admin) return;
        RemplacerGroupe(source, cible);
        ++GroupesModifies;
      }
    } catch (const Exception& e) {
      // Stopping the exception here limits the failure to this group; the loop goes on with the
      // next one.
      Journaliser(Format(ChargerChaine(ImportUTI_RS_GroupeNonImporte), {source.Nom}), e.Message());
    }
  }

  void ImporterUtilisateur(uint32_t n) {
    const TypeUtilisateur source = S.Utilisateurs().Lire(n);
    try {
      TXiUtilisateur& table = C.Utilisateurs();
      const uint32_t cible = table.RechercherParLogin(source.LoginUtilisateur);
      if (cible) {
        // The supervisor and the guest of this base keep their records whatever the source says.
        // The return comes before the pairing, so the source's assignments for them are skipped
        // too.
        if (!FMettreAJour || cible == table.NumeroSuperviseur() || cible == table.NumeroInvite()) return;
        T.AjouterParClasse(table, n, cible);
        RemplacerUtilisateur(source, cible);
        ++UtilisateursModifies;
      } else if (FCreer) {
        uint32_t cree = 0;
        ServiceDeLaListe<IServiceUtilisateur>(FListe)->Creer(source.Civilite, source.Nom, source.Prenom,
                                                             source.LoginUtilisateur, source.GenreUtilisateur, cree);
        ++UtilisateursCrees;
        // If source user 8 was created as 15, the pair 8 to 15 lets its assignments follow. The
        // replacement then brings what Creer was not given, among it the password, stored as the
        // source had it.
        T.AjouterParClasse(table, n, cree);
        RemplacerUtilisateur(source, cree);
      }
    } catch (const Exception& e) {
      Journaliser(Format(ChargerChaine(ImportUTI_RS_UtilisateurNonImporte), {source.LoginUtilisateur.GetValeur()}),
                  e.Message());
    }
  }

  void ImporterAffectation(uint32_t n) {
    const TypeAffectationUtilisateur source = S.Affectations().Lire(n);
    uint32_t profil = source.NumeroProfilServeur;
    uint32_t groupe = source.NumeroGroupeUtilisateurs;
    uint32_t utilisateur = source.NumeroUtilisateur;
    // Each call turns the source number into the target's in place and fails when no pair was
    // recorded, as for a user left out above. With pairs 8 to 15 for users and 4 to 6 for groups,
    // an assignment of user 8 to group 4 is looked up as user 15, group 6.
    if (!T.TraduireParClasse(C.Profils(), profil) || !T.TraduireParClasse(C.Groupes(), groupe) ||
        !T.TraduireParClasse(C.Utilisateurs(), utilisateur))
      return;
    try {
      // Profile and user form the key; the group is left out of it. An existing assignment is
      // therefore moved to the new group and not doubled.
      TypeAffectationUtilisateur modele;
      modele.NumeroProfilServeur = profil;
      modele.NumeroUtilisateur = utilisateur;
      const uint32_t existante = C.Affectations().IndexProfilUtilisateur()->ChercherNumero(&modele);
      if (existante) {
        // An assignment already on the right group is left alone, which spares a service call and
        // a needless change.
        if (FMettreAJour && C.Affectations().Ref(existante).NumeroGroupeUtilisateurs != groupe)
          ServiceDeLaListe<IServiceAffectationUtilisateur>(FListe)->ModifierGroupe(existante, groupe);
      } else if (FCreer) {
        uint32_t cree = 0;
        ServiceDeLaListe<IServiceAffectationUtilisateur>(FListe)->Creer(profil, utilisateur, groupe, cree);
      }
    } catch (const Exception& e) {
      // The message names the source user by login; the empty text covers a source number without
      // record.
      const QString login = S.Utilisateurs().EnregistrementDe(source.NumeroUtilisateur)
                                ? S.Utilisateurs().Ref(source.NumeroUtilisateur).LoginUtilisateur.GetValeur()
                                : QString();
      Journaliser(Format(ChargerChaine(ImportUTI_RS_AffectationNonImportee), {login}), e.Message());
    }
  }

  void Journaliser(const QString& texte, const QString& detail) {
    // False during a simulation, whose failures concern changes that will not be kept. A missing
    // journal is also accepted silently.
    if (!FJournaliser) return;
    if (IPtr<IJournauxEvenements> journal = GetJournauxEvenements())
      journal->Ecrire(QStringLiteral("Base"), PrioriteJournal::Avertissement(), texte, detail, 1);
  }

  TBaseXiUtilisateurs& S;
  TBaseXiUtilisateurs& C;
  TListeProxiesServicesInvocables& FListe;
  bool FCreer;
  bool FMettreAJour;
  bool FJournaliser;
  // Pairs of source and target numbers, kept by table: filled while groups and users are imported,
  // read by ImporterAffectation.
  TTranslateurCle T;
};

}  // namespace

void EnregistrerAppelantServiceImportBaseUtilisateurs() {
  EnregistrerAppelant<IServiceImportBaseUtilisateurs, TAppelantServiceImportBaseUtilisateurs>();
}


void TServiceImportBaseUtilisateurs::DeclarerProxy() {
  DeclarerProxyAvecNumeros(IServiceImportBaseUtilisateurs::IID, IServiceImportBaseUtilisateurs::InfoType(), {},
                           MasqueServicesBaseUtilisateurs);
}

IPtr<IResultat> TServiceImportBaseUtilisateurs::RecupererDonnees(TFluxSerialisable* AFluxBaseUtilisateurs, bool ACreer,
                                                                 bool AMettreAJour,
                                                                 uint32_t& ANbGroupesUtilisateursCrees,
                                                                 uint32_t& ANbGroupesUtilisateursModifies,
                                                                 uint32_t& ANbUtilisateursCrees,
                                                                 uint32_t& ANbUtilisateursModifies) {
  // Comes before the stream is read or the base touched.
  VerifierAppelant();
  // Cleared before the first step that may raise; they are filled after the commit, so a failed
  // import leaves them at 0.
  ANbGroupesUtilisateursCrees = 0;
  ANbGroupesUtilisateursModifies = 0;
  ANbUtilisateursCrees = 0;
  ANbUtilisateursModifies = 0;
  IPtr<IGestionNetBaseUtilisateurs> gestion = GetService<IGestionNetBaseUtilisateurs>();
  if (!gestion || !AFluxBaseUtilisateurs) throw Exception(ChargerChaine(ImportUTI_RS_SansGestion));
  TBaseSourceImportUTI source(*gestion);
  // Read before the transaction begins: a stream that cannot be read raises while there is nothing
  // to roll back, and the pair is freed by the destructor of `source`.
  source.Lire(AFluxBaseUtilisateurs->Flux());

  // Asked before DebuterTransaction, so that it looks at the transaction the caller may have
  // opened and not at the one begun below.
  const bool journaliser = !EnSimulationImportUTI(BaseUTI());
  TImportBaseUtilisateurs import(source.Base(), BaseUTI(), *Liste(), ACreer, AMettreAJour, journaliser);
  IPtr<ITransactionBase> transaction = DebuterTransaction(false);
  try {
    import.Importer();
    // Articles that failed one by one were already caught, so the commit keeps the others. The
    // transaction pointer may be null and is tested on both paths.
    if (transaction) transaction->Commit();
  } catch (...) {
    if (transaction) transaction->Rollback();
    // Passed on after the rollback so that the caller learns of the failure.
    throw;
  }
  ANbGroupesUtilisateursCrees = import.GroupesCrees;
  ANbGroupesUtilisateursModifies = import.GroupesModifies;
  ANbUtilisateursCrees = import.UtilisateursCrees;
  ANbUtilisateursModifies = import.UtilisateursModifies;
  return {};
}
