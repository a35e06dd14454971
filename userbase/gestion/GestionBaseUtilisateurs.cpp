/*
 * Manages one user base through its life: builds the article tables and the network base over
 * them, opens or creates the file, saves it, replaces it and exchanges its content as a stream.
 * CreerBase has to come before OuvrirBase, which fails without a network base, and LibererBase
 * undoes both. The methods share the pair FBaseXi and FNetBase, while a merge reads into a second,
 * temporary pair. A failed opening gives false and a kept message; a stream that does not read or
 * a failed replacement raises an Exception.
 */
#include "userbase/gestion/GestionBaseUtilisateurs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "database/basereseau/PersonnalisationNetBase.h"
#include "database/exceptions/ExceptionsNetBase.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "serialisation/formatters/BinaryFormatterWithSize.h"
#include "serialisation/objets/Resultat.h"
#include "userbase/fichier/FormattersBaseUtilisateurs.h"
#include "userbase/fichier/NetBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"
#include "userbase/tables/FusionBaseUtilisateurs.h"

RESOURCESTRING(GestionUTI_RS_LectureImpossible, "Lecture de la base utilisateurs %s impossible");
RESOURCESTRING(GestionUTI_RS_Relecture, "Erreur relecture fichier profils suite à remplacement");
RESOURCESTRING(GestionUTI_RS_LectureSeule, "Le fichier %s est en lecture seule.");
RESOURCESTRING(GestionUTI_RS_EnCours, "Le fichier %s est en cours d'utilisation.");
RESOURCESTRING(GestionUTI_RS_Droits, "Vous ne possédez pas les droits permettant d'écrire le fichier %s");
RESOURCESTRING(GestionUTI_RS_Copie, "Copie de la base utilisateurs vers %s impossible");

namespace {

// Cuts after the last slash or colon, whichever is further right: "/data/a.profils" gives
// "a.profils". With neither, both searches give -1 and mid(0) returns the whole name.
QString NomSansDossierUTI(const QString& nom) {
  const qsizetype i = std::max(nom.lastIndexOf(u'/'), nom.lastIndexOf(u':'));
  return nom.mid(i + 1);
}

QString MessageExceptionUTI(EExceptionNet& e) {
  const IPtr<IResultat> r = e.GetResultat();
  return r ? r->GetMessage() : e.Message();
}

// A null result counts as success, so a pointer that a call leaves empty is no error.
bool EnErreurUTI(const IPtr<IResultat>& r) { return r && r->EstErreur(); }

class TPersonnalisationBaseUtilisateurs : public TPersonnalisationNetBase {
 public:
  TPersonnalisationBaseUtilisateurs()
      : TPersonnalisationNetBase(false,
                                 IPtr<IListeNetFormatterClass>(::Creer<TListeNetFormatterClassBaseUtilisateurs>()),
                                 QStringLiteral(".profils")) {}
  IPtr<IBasePubliable> Instancier() override { return {}; }
  IPtr<IInterlocuteur> GetGestionProxies() override { return {}; }
};

}  // namespace

IPersonnalisationNetBase* CreerPersonnalisationBaseUtilisateurs() {
  return ::Creer<TPersonnalisationBaseUtilisateurs>();
}

// --- Lock handler ---------------------------------------------------------------------

void TGestionnaireResultatVerrouillageFichierUTI::EchecOuverture(TNetBase*, TypeModeOuvertureFichier,
                                                                 TypeModeOuvertureFichier suivant,
                                                                 IFichierNetBase* fichier) {
  // Any other value means another mode is still to be tried, so the failure is passed over; only
  // the last one raises.
  if (suivant != TypeModeOuvertureFichier::GOF_Aucun || !fichier) return;
  const QFileInfo info(fichier->GetNomFichier());
  // The order matters: permissions mean nothing for a file that does not exist, and "in use" is
  // what remains once the file exists and its owner may write it.
  const TChaineRessource& texte = !info.exists()                                    ? GestionUTI_RS_Droits
                                  : !(info.permissions() & QFileDevice::WriteOwner) ? GestionUTI_RS_LectureSeule
                                                                                    : GestionUTI_RS_EnCours;
  throw EExceptionVerrouillageFichier(
      IPtr<IResultat>(NouvelleErreur(Format(ChargerChaine(texte), {NomSansDossierUTI(info.filePath())})).get()));
}

// --- Manager ------------------------------------------------------------------------------

TGestionBaseUtilisateurs::TGestionBaseUtilisateurs(IPersonnalisationNetBase* personnalisation,
                                                   const QString& nomFichier, TMulticastEventsManager* evenements)
    : TImplemente(true),
      FPersonnalisation(personnalisation),
      FNomFichier(nomFichier.isEmpty() ? QString() : QDir(QCoreApplication::applicationDirPath()).filePath(nomFichier)),
      FEvenements(evenements) {}

TGestionBaseUtilisateurs::~TGestionBaseUtilisateurs() { LibererBase(); }

// Releases the previous pair first, so a repeated call starts from new tables and leaks nothing.
// No file is opened here.
void TGestionBaseUtilisateurs::CreerBase() {
  LibererBase();
  FBaseXi = TBaseXiUtilisateurs::CreerBase(FGenreBase).release();
  FNetBase = new TNetBaseUtilisateurs(0, FBaseXi, 0, FPersonnalisation.get(), FEvenements);
  // Set before any opening, because LireFichier, OuvrirBase and Enregistrer fetch this handler
  // back from FNetBase to pass it on.
  FNetBase->SetGestionnaireVerrou(::Creer<TGestionnaireResultatVerrouillageFichierUTI>());
  // Its changes reach the file as commands appended at each commit.
  FNetBase->SetMarque(true);
  FNetBase->SetMarqueModification(true);
}

// The network base goes first because it was built over FBaseXi. Both pointers are nulled, so a
// second call, such as the destructor's after an explicit release, does nothing.
void TGestionBaseUtilisateurs::LibererBase() {
  if (FNetBase) {
    FNetBase->Decharger();
    FNetBase->Liberer();
    FNetBase = nullptr;
  }
  delete FBaseXi;
  FBaseXi = nullptr;
}

// Builds a pair that the caller must release itself. Unlike CreerBase, it sets neither a lock
// handler nor the marks that record changes.
void TGestionBaseUtilisateurs::InstancierBase(TBaseXiUtilisateurs*& base, TNetBaseUtilisateurs*& netBase) {
  base = TBaseXiUtilisateurs::CreerBase(FGenreBase).release();
  netBase = new TNetBaseUtilisateurs(1, base, 0, FPersonnalisation.get(), FEvenements);
}

// Returns whether the base is loaded. A lock failure keeps its own text, while other exceptions
// give the general reading message. When Ouvrir returns without raising but loads nothing, the
// result is false and the message stays empty.
bool TGestionBaseUtilisateurs::LireFichier(const QString& nom, const QList<TypeModeOuvertureFichier>& modes,
                                           QString& message) {
  message.clear();
  try {
    IPtr<IResultat> erreur;
    FNetBase->Ouvrir(nom, modes, nullptr, 0, 0, FNetBase->GetGestionnaireVerrou(), erreur);
    return FNetBase->EstChargee();
  } catch (EExceptionVerrouillageFichier& e) {
    message = MessageExceptionUTI(e);
  } catch (const Exception&) {
    message = Format(ChargerChaine(GestionUTI_RS_LectureImpossible), {NomSansDossierUTI(FNomFichier)});
  }
  return false;
}

bool TGestionBaseUtilisateurs::OuvrirBase(bool enregistrer) {
  FDernierMessage.clear();
  // Fails silently here: no file name or no network base leaves FDernierMessage empty.
  if (FNomFichier.isEmpty() || !FNetBase) return false;
  bool resultat = false;
  QString message;
  if (QFileInfo::exists(FNomFichier)) {
    resultat = LireFichier(FNomFichier, {}, message);
  } else {
    try {
      IPtr<IResultat> erreur;
      FNetBase->CreerNouvelleBase(FNomFichier, {TypeModeOuvertureFichier::GOF_LectureEcritureExclusive}, {}, nullptr, 0,
                                  0, FNetBase->GetGestionnaireVerrou(), erreur);
      // A new base must be both loaded and free of error; the result's text is kept only when this
      // fails.
      resultat = FNetBase->EstChargee() && !EnErreurUTI(erreur);
      if (!resultat && erreur) message = erreur->GetMessage();
    } catch (EExceptionVerrouillageFichier& e) {
      message = MessageExceptionUTI(e);
    } catch (const Exception&) {
      message = Format(ChargerChaine(GestionUTI_RS_LectureImpossible), {FNomFichier});
    }
  }
  if (!resultat && !message.isEmpty()) {
    FDernierMessage = message;
    AfficherMessageSimple(true, message, QString(), 0, 8);  // information, one button
  }
  // Runs after the message step, so a failed save turns the result to false without showing or
  // keeping a message.
  if (resultat && enregistrer) resultat = Enregistrer();
  return resultat;
}

// With no file open, or one open only for reading, there is nothing to write and the answer is
// true; true therefore does not prove that a write took place.
bool TGestionBaseUtilisateurs::Enregistrer() {
  if (!FNetBase) return false;
  switch (FNetBase->GetModeOuverture()) {
    case TypeModeOuvertureFichier::GOF_Aucun:
    case TypeModeOuvertureFichier::GOF_LectureSeule:
    case TypeModeOuvertureFichier::GOF_LectureSeuleExclusive: return true;
    default: break;
  }
  try {
    IPtr<IResultat> erreur;
    FNetBase->Enregistrer(0, 0, nullptr, 0, FNetBase->GetGestionnaireVerrou(), erreur);
    return !EnErreurUTI(erreur);
  } catch (const Exception&) {
    return false;
  }
}

// Reads the given file into a new base, copies it over FNomFichier, then rebuilds and reopens the
// base whatever happened. Errors are held until the end for that reason. Pointers to the former
// base are dead after this call.
bool TGestionBaseUtilisateurs::RemplacerFichierBase(const QString& nom) {
  CreerBase();
  QString message;
  const bool lu = LireFichier(nom, {TypeModeOuvertureFichier::GOF_LectureEcritureExclusive}, message);
  QString erreurCopie;
  if (lu) {
    // Written beside the target, then renamed over it: the old file stays on failure.
    const QFileInfo cible(FNomFichier);
    // Same folder as the target, so that the rename stays within one file system: "a.profils" is
    // prepared as ".a.profils.nouveau".
    const QString temporaire =
        cible.dir().filePath(QStringLiteral(".") + cible.fileName() + QStringLiteral(".nouveau"));
    QFile::remove(temporaire);
    try {
      IPtr<IResultat> erreur;
      FNetBase->EnregistrerCopie(temporaire, true, erreur);
      // The tests stop at the first failure, so the rename is reached only with a copy that exists
      // and reported no error.
      if (EnErreurUTI(erreur) || !QFileInfo::exists(temporaire) ||
          std::rename(QFile::encodeName(temporaire).constData(), QFile::encodeName(FNomFichier).constData()) != 0)
        erreurCopie = Format(ChargerChaine(GestionUTI_RS_Copie), {NomSansDossierUTI(FNomFichier)});
    } catch (const Exception& e) {
      erreurCopie = e.Message();
    }
    // Clears what a failed copy left behind; after a successful rename the name is gone and this
    // does nothing.
    QFile::remove(temporaire);
  }
  // Drops the base read from the source file before the target is opened in its place.
  CreerBase();
  const bool rouvert = OuvrirBase(false);
  // The earliest failure is the one raised, since a later one may only follow from it. The return
  // value is therefore true whenever the method returns.
  if (!lu) throw Exception(message);
  if (!erreurCopie.isEmpty()) throw Exception(erreurCopie);
  if (!rouvert) throw Exception(ChargerChaine(GestionUTI_RS_Relecture));
  return lu;
}

void TGestionBaseUtilisateurs::EcrireDansFlux(QIODevice* flux, bool) {
  // The partial copy (four tables) is the whole file here, as when the
  // formatter cannot write it: the peer reads both alike.
  TObjetPossede<TBinaryFormatterWithSize> formatter =
      CreerPossede<TBinaryFormatterWithSize>(TEncodage::UTF8().get(), true, flux, false);
  FNetBase->EcrireFichierDansFlux(formatter.get(), true);
  // The profile states directly follow the base in the stream, and LireDepuisFlux relies on this
  // order.
  FNetBase->NetProfils()->EcrireEtatProfils(formatter.get());
}

void TGestionBaseUtilisateurs::LireDepuisFlux(QIODevice* flux, bool remplacer) {
  // Reads from the start wherever the stream was left, for instance at its end after a write.
  flux->seek(0);
  TObjetPossede<TBinaryFormatterWithSize> formatter =
      CreerPossede<TBinaryFormatterWithSize>(TEncodage::UTF8().get(), true, flux, false);
  if (remplacer) {
    IPtr<IResultat> erreur;
    FNetBase->LireDepuisFlux(formatter.get(), nullptr, erreur);
    // A stream that does not read leaves the file as it was.
    if (erreur && erreur->EstErreur()) throw Exception(erreur->GetMessage());
    // Needs the same formatter, now placed just after the base. If this raises, the save below is
    // not reached and the file is not rewritten.
    FNetBase->NetProfils()->LireEtatProfils(formatter.get());
    // What was read is no command: once the whole stream is read, the file is written whole to hold it.
    Enregistrer();
  } else {
    FusionnerSansEnregistrer(formatter.get());
    // Comes after the merge so that profiles it added can be found; a state naming no profile is
    // ignored.
    FNetBase->NetProfils()->LireEtatProfils(formatter.get());
    Enregistrer();
  }
}

// Reads from the formatter's current position, without rewinding and without taking profile
// states, unlike LireDepuisFlux.
void TGestionBaseUtilisateurs::FusionnerDepuisFormatter(TBinaryFormatterWithSize* formatter) {
  FusionnerSansEnregistrer(formatter);
  // The merge makes no command: the file is written whole to hold it.
  Enregistrer();
}

void TGestionBaseUtilisateurs::FusionnerSansEnregistrer(TBinaryFormatterWithSize* formatter) {
  TBaseXiUtilisateurs* base = nullptr;
  TNetBaseUtilisateurs* netBase = nullptr;
  InstancierBase(base, netBase);
  // Releases the temporary pair on every way out, including the exceptions below, with the network
  // base before the tables it uses.
  struct TLiberation {
    TBaseXiUtilisateurs*& Base;
    TNetBaseUtilisateurs*& Net;
    ~TLiberation() {
      Net->Decharger();
      Net->Liberer();
      delete Base;
    }
  } liberation{base, netBase};
  IPtr<IResultat> erreur;
  netBase->LireDepuisFlux(formatter, nullptr, erreur);
  // Nothing of a stream that does not read is merged.
  if (erreur && erreur->EstErreur()) throw Exception(erreur->GetMessage());
  FusionnerBaseUtilisateurs(*FBaseXi, *base);
}

// Gives null when the base, its file or the underlying network file is absent. Ask again after
// CreerBase or LibererBase rather than keeping the pointer.
QIODevice* TGestionBaseUtilisateurs::GetFluxFichier() {
  if (!FNetBase || !FNetBase->GetFichier()) return nullptr;
  TFichierReseau* fichier = FNetBase->GetFichier()->GetFichierReseau();
  return fichier ? fichier->Flux() : nullptr;
}

// Reads into a network base supplied by the caller and hands back the formatter, so that reading
// can go on with what follows the base, such as the profile states. The stream must outlive the
// formatter, which works on it by pointer.
TObjetPossede<TBinaryFormatterWithSize> LireBaseSepareeDepuisFlux(TNetBaseUtilisateurs& netBase, QIODevice& flux) {
  flux.seek(0);
  TObjetPossede<TBinaryFormatterWithSize> formatter =
      CreerPossede<TBinaryFormatterWithSize>(TEncodage::UTF8().get(), true, &flux, false);
  IPtr<IResultat> erreur;
  netBase.LireDepuisFlux(formatter.get(), nullptr, erreur);
  if (erreur && erreur->EstErreur()) throw Exception(erreur->GetMessage());
  return formatter;
}
