/*
 * Ties the user base to its file: it creates the net tables, decides which files are accepted and
 * when changes are recorded as commands, and calls the interventions after a reading. FBaseUTI is
 * a typed view of the base and follows it in SetBaseXi.
 */
#include "userbase/fichier/NetBaseUtilisateurs.h"

#include "userbase/droits/InterventionsBaseUtilisateurs.h"
#include "userbase/fichier/ProduitBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

TNetBaseUtilisateurs::TNetBaseUtilisateurs(int32_t numero, TBaseXiUtilisateurs* baseXi, uint32_t options,
                                           IPersonnalisationNetBase* personnalisation,
                                           TMulticastEventsManager* evenements)
    : TNetBaseTrans(numero, baseXi, options, personnalisation, evenements),
      FBaseUTI(baseXi),
      FVersionUTI({3, 0, 2, ReleaseProduitBaseUtilisateurs()}, NomProduitBaseUtilisateurs()) {}

TNetBaseUtilisateurs::~TNetBaseUtilisateurs() = default;

void TNetBaseUtilisateurs::SetBaseXi(TBaseXi* baseXi) {
  TNetBaseTrans::SetBaseXi(baseXi);
  // Null for a base of another kind; CreerNetDonnees then adds no user tables and the older
  // formatter refuses to read.
  FBaseUTI = dynamic_cast<TBaseXiUtilisateurs*>(baseXi);
}

bool TNetBaseUtilisateurs::PeutEnregistrerCommandes() {
  // Changes made while a file is being read are not user commands, so none are recorded then.
  if (EnModification() || AEtat(EtatNetBase::LectureEnCours) || (GetOptions() & OptionNetBase::SansCommandes))
    return false;
  switch (GetModeOuverture()) {
    case TypeModeOuvertureFichier::GOF_LectureEcriture:
    case TypeModeOuvertureFichier::GOF_LectureEcritureExclusive: return EstChargee();
    default: return false;
  }
}

bool TNetBaseUtilisateurs::EstApplicationCompatible(const QString& nom) const {
  // The further names are stored upper-cased, so the lookup must upper-case too: "Abc" is found as
  // "ABC".
  return nom.compare(FVersionUTI.NomApplication, Qt::CaseInsensitive) == 0 || FAutresNoms.contains(nom.toUpper());
}

void TNetBaseUtilisateurs::SetVersion(const QString& nom, uint8_t release, const QStringList& autresNoms) {
  FVersionUTI = TypeVersion({3, 0, 2, release}, nom);
  // The new names replace the earlier ones; they are not added to them.
  FAutresNoms.clear();
  for (const QString& n : autresNoms) FAutresNoms.insert(n.toUpper());
}

TNetXiBaseUtilisateurs* TNetBaseUtilisateurs::NetTableUTI(const QString& nom) {
  return dynamic_cast<TNetXiBaseUtilisateurs*>(GetNetTableParNom(nom));
}

TNetProfilServeur* TNetBaseUtilisateurs::NetProfils() {
  return dynamic_cast<TNetProfilServeur*>(NetTableUTI(QString::fromLatin1(NetTablesBaseUtilisateurs::ProfilServeur)));
}

void TNetBaseUtilisateurs::CreerNetDonnees() {
  TNetBase::CreerNetDonnees();
  if (!FBaseUTI) return;
  // Created once and kept, so tables made by a later call receive the same object.
  if (!FInterventions)
    FInterventions = IPtr<IInterventionsBaseUtilisateurs>(::Creer<TInterventionsBaseUtilisateursKV>(*FBaseUTI));
  for (TNetXiBaseUtilisateurs* table :
       CreerNetTablesBaseUtilisateurs(static_cast<IInfosNetBase*>(this), FBaseUTI, FInterventions.get()))
    AjouterNetDonnee(table);
}

void TNetBaseUtilisateurs::TraiterApresLecture(IProgression* indicateur, IPtr<IResultat>& erreur) {
  TNetBase::TraiterApresLecture(indicateur, erreur);
  // TInterventionsBaseUtilisateursKV inherits an empty ApresLecture, so this does nothing with it.
  if (FInterventions) FInterventions->ApresLecture(GetVersion());
}

void TNetBaseUtilisateurs::Assigner(TNetBase* source) {
  TNetBase::Assigner(source);
  if (auto* autre = dynamic_cast<TNetBaseUtilisateurs*>(source)) {
    FVersionUTI = autre->FVersionUTI;
    FAutresNoms = autre->FAutresNoms;
  }
}

int TNetBaseUtilisateurs::ControlerVersionFichier(IListeNetFormatterClass* liste, int32_t retourSonde,
                                                  const TClasseNetFormatter* classe, const TypeVersion& version,
                                                  uint8_t code, QString& erreur) {
  const int reponse = TNetBase::ControlerVersionFichier(liste, retourSonde, classe, version, code, erreur);
  // Only 0 is changed, to 1; other answers, a refusal included, pass through. This lets an
  // older-format file be read.
  return reponse == 0 ? 1 : reponse;
}

TNetBase* TNetBaseUtilisateurs::CreerCopieSansFichier() {
  // The copy works on the same base but has no file and no events manager. The constructor sets
  // the default product version, so the version and names are copied afterwards. The caller
  // receives a bare pointer from `new`.
  auto* copie =
      new TNetBaseUtilisateurs(GetNumero(), FBaseUTI, OptionNetBase::SansFichier, GetPersonnalisation(), nullptr);
  copie->FVersionUTI = FVersionUTI;
  copie->FAutresNoms = FAutresNoms;
  return copie;
}
