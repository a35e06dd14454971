/*
 * Sets up, starts and takes down the services that other code asks the extension dictionary for.
 * Initialiser registers them, Demarrer relies on them to declare journal categories and pictures
 * and to install the hints, and Finaliser removes them, so the three run in that order.
 * Initialiser and Finaliser do their own part at initialisation level 1, while the inherited steps
 * run at each call. Enregistrer and Retirer change the dictionary and note what they did in two
 * lists. The tables at the top feed DeclarerImagesKV, which Demarrer calls.
 */
#include "controller/application/ApplicationKV.h"

#include <QRandomGenerator>

#include "controller/application/InformationApplicationKV.h"
#include "controller/application/MonsieurFicheKV.h"
#include "controller/demarrage/CategoriesJournal.h"
#include "controls/cache/GestionCacheImages.h"
#include "controls/couleurs/UtilitairesCouleur.h"
#include "controls/hints/GestionnaireHints.h"
#include "controls/images/RessourcesImages.h"
#include "controls/images/TraitementImage.h"
#include "controls/patience/MerePatience.h"
#include "controls/patience/Patienter.h"
#include "foundation/application/InformationApplication.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/journal/JournalEvenements.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/registre/Registre.h"
#include "lists/liste/ListeTessel.h"
#include "platform/graphique/GestionMessageSimpleQt.h"
#include "platform/journaux/Journaux.h"
#include "userbase/gestion/GestionUtilisateurConnecte.h"

// One string per picture, even where the letters coincide: "H" stands in four of them and "J" in
// three. A translation can then change the letter of one picture without touching the others.
RESOURCESTRING(ApplicationKV_RS_ImageLettreCoursCumulable, "C");
RESOURCESTRING(ApplicationKV_RS_ImageLettreCoursFixe, "F");
RESOURCESTRING(ApplicationKV_RS_ImageLettreCoursMobile, "M");
RESOURCESTRING(ApplicationKV_RS_ImageLettreCoursVariable, "V");
RESOURCESTRING(ApplicationKV_RS_ImageLettreJoursFeries, "F");
RESOURCESTRING(Chaines_KV_RS_ImageLettrePauseDejeuner, "D");
RESOURCESTRING(ApplicationKV_RS_ImageLettrePauses, "P");
RESOURCESTRING(ApplicationKV_RS_ImageLettreIncompatibiliteMatiere, "M");
RESOURCESTRING(Chaines_KV_RS_ImageLettreIntercours, "I");
RESOURCESTRING(Chaines_KV_RS_ImageLettreIncompatibiliteSite, "S");
RESOURCESTRING(ApplicationKV_RS_ImageLettreMaximumHoraireRessourceJour, "J");
RESOURCESTRING(ApplicationKV_RS_ImageLettreMaximumHoraireMatiereJour, "J");
RESOURCESTRING(ApplicationKV_RS_ImageLettreMaximumHoraireRessourceHebdo, "H");
RESOURCESTRING(ApplicationKV_RS_ImageLettreMaximumHoraireMatiereHebdo, "H");
RESOURCESTRING(ApplicationKV_RS_ImageLettreMaximumJoursParAn, "A");
RESOURCESTRING(ApplicationKV_RS_ImageLettreMaximumJoursParSemaine, "H");
RESOURCESTRING(ApplicationKV_RS_ImageLettreMaximumDemiJourParSemaine, "H");
RESOURCESTRING(ApplicationKV_RS_ImageLettreGroupeSalle, "G");
RESOURCESTRING(ApplicationKV_RS_ImageLettreCoursCumulable12Encadrer, "C");
RESOURCESTRING(ApplicationKV_RS_ImageLettreCoursFixe12Encadrer, "F");
RESOURCESTRING(ApplicationKV_RS_ImageLettreCoursMobile12Encadrer, "M");
RESOURCESTRING(ApplicationKV_RS_ImageLettreCoursVariable12Encadrer, "V");
RESOURCESTRING(ApplicationKV_RS_ImageLettreMotifAbsenceJustifie, "J");
RESOURCESTRING(ApplicationKV_RS_ImageLettreMotifAbsenceInjustifie, "I");

namespace {

// A TColor keeps red in its low byte, so 0x0000FF is red here and not blue as it would be in an
// RGB value.
constexpr TColor RougeWindows = 0x0000FF;

// Names of PNG pictures that have a colour-blind variant. They are read as Latin-1, so an entry
// must stay within that character set and match the picture's name exactly, signs such as "&" and
// "+" included.
const char* const ImagesDaltonien[] = {
    "AbsProfMotifAdministratif", "AbsProfMotifPersonnel", "CoursExportLMCours", "CoursExportLMCours&Service",
    "CoursExportLMCours&ServiceRouge", "CoursExportLMCoursRouge", "CoursExportSTSExportable",
    "CoursExportSTSNonExportable", "CoursPerso", "CoursPersoFils", "CoursPersoFilsMalPrecise", "CoursPersoMalPrecise",
    "DiagFicheCoursDemiIndispo", "DiagFicheCoursDemiIndispoOptionnelle", "DiagFicheCoursDemiVoeu",
    "DiagFicheCoursIndispo", "DiagFicheCoursIndispoOptionnelle", "DiagFicheCoursVoeu", "EtatEnEchec", "i+Rouge",
    "i+Vert", "PinceauBleu", "PinceauBleuClair", "PinceauMagenta", "PinceauOrange", "PinceauRouge", "PinceauVert",
    "PinceauViolet", "RencontrePasDeRencontre", "RencontrePrioritaire", "RencontreSouhaitee", "VerrouRouge",
    "VerrouRougeBarre", "VerrouRougePetit", "VerrouVert"};

// One picture composed of a base picture and a letter: Nom is the name it is declared under, Base
// the picture written on, Taille and Couleur those of the letter. Lettre holds the address of the
// resource string and not its text, so the table itself fixes no language.
struct TImageLettre {
  const char* Nom;
  const char* Base;
  const TChaineRessource* Lettre;
  unsigned Taille;
  TColor Couleur;
};

// For example CoursFixe is CarreOrange16 with a white "F" of size 9, while JoursFeries has the
// same letter in red, size 7, on DiagFicheCoursBlanc. Where two pictures share a letter, size and
// colour, as the two daily maximums do, the base picture tells them apart.
const TImageLettre ImagesLettres[] = {
    {"CoursCumulable", "CarreBlanc16", &ApplicationKV_RS_ImageLettreCoursCumulable, 9, clBlack},
    {"CoursFixe", "CarreOrange16", &ApplicationKV_RS_ImageLettreCoursFixe, 9, clWhite},
    {"CoursMobile", "CarreBlanc16", &ApplicationKV_RS_ImageLettreCoursMobile, 9, clBlack},
    {"CoursVariable", "CarreMarron16", &ApplicationKV_RS_ImageLettreCoursVariable, 9, clWhite},
    {"JoursFeries", "DiagFicheCoursBlanc", &ApplicationKV_RS_ImageLettreJoursFeries, 7, RougeWindows},
    {"PauseDejeuner", "DiagFicheCoursMarron", &Chaines_KV_RS_ImageLettrePauseDejeuner, 7, clWhite},
    {"Pauses", "DiagFicheCoursMarron", &ApplicationKV_RS_ImageLettrePauses, 7, clWhite},
    {"IncompatibiliteMatiere", "DiagFicheCoursBleuClair", &ApplicationKV_RS_ImageLettreIncompatibiliteMatiere, 7,
     clBlack},
    {"Intercours", "DiagFicheCoursMarron", &Chaines_KV_RS_ImageLettreIntercours, 7, clWhite},
    {"IncompatibiliteSite", "DiagFicheCoursRose", &Chaines_KV_RS_ImageLettreIncompatibiliteSite, 7, clWhite},
    {"MaximumHoraireRessourceJour", "DiagFicheCoursJaune", &ApplicationKV_RS_ImageLettreMaximumHoraireRessourceJour, 7,
     clBlack},
    {"MaximumHoraireMatiereJour", "DiagFicheCoursBleuClair", &ApplicationKV_RS_ImageLettreMaximumHoraireMatiereJour,
     7, clBlack},
    {"MaximumHoraireRessourceHebdo", "DiagFicheCoursJaune",
     &ApplicationKV_RS_ImageLettreMaximumHoraireRessourceHebdo, 7, clBlack},
    {"MaximumHoraireMatiereHebdo", "DiagFicheCoursBleuClair", &ApplicationKV_RS_ImageLettreMaximumHoraireMatiereHebdo,
     7, clBlack},
    {"MaximumJoursParAn", "DiagFicheCoursMauve", &ApplicationKV_RS_ImageLettreMaximumJoursParAn, 7, clBlack},
    {"MaximumJoursParSemaine", "DiagFicheCoursMauve", &ApplicationKV_RS_ImageLettreMaximumJoursParSemaine, 7, clBlack},
    {"MaximumDemiJourParSemaine", "DiagFicheCoursMauveDemi", &ApplicationKV_RS_ImageLettreMaximumDemiJourParSemaine, 7,
     clBlack},
    {"GroupeSalle", "DiagFicheCoursBlanc", &ApplicationKV_RS_ImageLettreGroupeSalle, 9, clBlack},
    {"CoursCumulable12Encadrer", "CarreBlanc12", &ApplicationKV_RS_ImageLettreCoursCumulable12Encadrer, 8, clBlack},
    {"CoursFixe12Encadrer", "CarreOrange12", &ApplicationKV_RS_ImageLettreCoursFixe12Encadrer, 8, clWhite},
    {"CoursMobile12Encadrer", "CarreBlanc12", &ApplicationKV_RS_ImageLettreCoursMobile12Encadrer, 8, clBlack},
    {"CoursVariable12Encadrer", "CarreMarron12", &ApplicationKV_RS_ImageLettreCoursVariable12Encadrer, 8, clWhite},
    {"MotifAbsenceJustifie", "AbsProfMotifVert", &ApplicationKV_RS_ImageLettreMotifAbsenceJustifie, 7, clWhite},
    {"MotifAbsenceInjustifie", "AbsProfMotifPersonnel", &ApplicationKV_RS_ImageLettreMotifAbsenceInjustifie, 7,
     clWhite},
};

// The wait window of ExecuterAvecPatience: skinned, shown at once, hidden whatever happens.
void ExecuterAvecPatienceSkinnee(const QString& texte, const TTraitementPatience& traitement) {
  // The window may be null; the treatment runs all the same, and both calls to Masquer test for
  // it.
  const IPtr<IProgression> patience = CreerFichePatienceSkinnee(texte, 2, true);
  try {
    traitement();
  } catch (...) {
    // The window is hidden before the exception goes on, so that it is not left open over whatever
    // the caller does about the error. The bare throw passes on the same exception with its type.
    if (patience) patience->Masquer();
    throw;
  }
  if (patience) patience->Masquer();
}

}  // namespace

// The colour-blind variants do not need the picture cache and are declared first; without a cache
// the function stops there and the letter pictures are not declared.
void DeclarerImagesKV() {
  for (const char* nom : ImagesDaltonien) EnregistrerVarianteDaltonien(TClasseGraphique::Png, QString::fromLatin1(nom));
  const IPtr<IGestionCacheImages> cache = GetService<IGestionCacheImages>();
  if (!cache) return;
  for (const TImageLettre& image : ImagesLettres) {
    QString cle;
    // The cache computes its own key from the name and the class. The treatment is filed under the
    // key of the composed name, such as CoursFixe, although it draws on the picture named by Base;
    // the cache takes ownership of it.
    cache->CalculerCle(QString::fromLatin1(image.Nom), TClasseGraphique::Png, cle);
    cache->AjouterTraitement(cle, std::make_unique<TTraitementImageEcriture>(
                                      TClasseGraphique::Png, QString::fromLatin1(image.Base), *image.Lettre,
                                      QStringLiteral("Arial"), image.Taille, image.Couleur, fsBold));
  }
}

// The feature flags exist from construction, so GetFonctionnalite can dereference them even before
// Initialiser.
TApplicationKV::TApplicationKV() : FFonctionnalite(std::make_unique<TFonctionnaliteKV>()) {}

// Defined here because the header only forward-declares THintManager, and a unique_ptr needs the
// complete type to destroy it.
TApplicationKV::~TApplicationKV() = default;

// A service registered under several identifiers makes one entry in the list, holding them all.
void TApplicationKV::Enregistrer(std::initializer_list<TGUID> guids, IInterface* service) {
  TSingletonDictionnaireExtensions::AjouterExtension(guids, service);
  FEnregistrements.append(QList<TGUID>(guids));
}

// The identifier is noted whether or not a service was registered under it.
void TApplicationKV::Retirer(const TGUID& guid) {
  TSingletonDictionnaireExtensions::SupprimerExtension(guid);
  FRetraits.append(guid);
}

// Null at this level: Initialiser then registers no application information and leaves the
// registry root alone. A derived program overrides this to give its own.
IPtr<IInformationApplication> TApplicationKV::CreerInformationApplication() { return nullptr; }

void TApplicationKV::Initialiser() {
  TApplicationCommuneGraphique::Initialiser();
  // The level is read after the inherited step. At any value other than 1 the rest is skipped, so
  // a nested call does not register the services a second time.
  if (NiveauInitialisation() != 1) return;
  // Where nobody can answer a box, the messages go to the standard error.
  if (!TGestionMessageSimpleQt::PeutAfficher())
    if (const IPtr<IPileGestionMessageSimple> pile = GetPileGestionMessageSimple())
      pile->Empiler(Creer<TGestionMessageSimpleQt>(true));
  // This replaces a process-wide procedure, which Finaliser sets back to the default.
  ProcExecuterAvecPatience() = &ExecuterAvecPatienceSkinnee;
  FHintManager = std::make_unique<THintManager>();
  (void)QRandomGenerator::global()->generate();
  // The program may have registered its journals before the run: the start-up is journalled then.
  IPtr<IJournauxEvenements> journaux;
  // True when no journal service is registered or the one found is null. Demarrer reads it to
  // initialise just the journals made here.
  FJournauxCrees = !TryGetJournauxEvenements(journaux) || !journaux;
  // Journals that were already registered are taken out of the dictionary and put back through
  // Enregistrer, so that they appear first in the list like new ones. The local pointer keeps them
  // alive in between.
  if (FJournauxCrees) journaux = IPtr<IJournauxEvenements>(Creer<TJournaux>());
  else TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
  Enregistrer({IJournauxEvenements::IID}, VersIInterface(journaux.get()));
  Enregistrer({IGestionCacheImages::IID}, VersIInterface(static_cast<IGestionCacheImages*>(Creer<TGestionCacheImages>())));
  Enregistrer({IMonsieurFiche::IID}, VersIInterface(static_cast<IMonsieurFiche*>(Creer<TMonsieurFicheKV>())));
  const IPtr<IInformationApplication> information = CreerInformationApplication();
  if (information) {
    Enregistrer({IInformationApplication::IID}, VersIInterface(information.get()));
    InitialiserRegistreApplication(information->GetVersion(), 10);
  }
}

// Categories are declared for both kinds of journals, those made here and those the program
// brought. DeclarerImagesKV comes after Initialiser has registered the cache, without which it
// would skip the letter pictures.
void TApplicationKV::Demarrer() {
  TApplicationCommuneGraphique::Demarrer();
  if (IPtr<IJournauxEvenements> journaux; TryGetJournauxEvenements(journaux) && journaux) {
    if (FJournauxCrees) journaux->Initialiser();
    DeclarerCategoriesJournalControleur();
  }
  DeclarerImagesKV();
  InitialiserBulles();
}

void TApplicationKV::InitialiserBulles() {
  // There is no hint manager before Initialiser or after Finaliser, and the method then does
  // nothing.
  if (!FHintManager) return;
  FHintManager->SetDefautTypeHint(&TBRHintBulle::staticMetaObject);
  // Hints of TTesselStringList get the white rounded form, and the default set above serves the
  // classes with no association. Both are settled before the manager is installed.
  FHintManager->AjouterAssociationClasseHint(&TTesselStringList::staticMetaObject,
                                             &TBRHintArrondiBlanc::staticMetaObject);
  FHintManager->Installer();
}

void TApplicationKV::Finaliser() {
  // The level is read before the inherited step, the mirror of Initialiser, so that the set-up and
  // its removal happen at the same level.
  if (NiveauInitialisation() == 1) {
    FHintManager.reset();
    Retirer(IGestionCacheImages::IID);
    Retirer(IInformationApplication::IID);
    // This service is not registered at this level, but it is removed here with the others, before
    // the inherited steps run.
    Retirer(IGestionUtilisateurConnecte::IID);
    Retirer(IMonsieurFiche::IID);
    Retirer(IJournauxEvenements::IID);
    ProcExecuterAvecPatience() = &ExecuterAvecPatienceParDefaut;
  }
  TApplicationCommuneGraphique::Finaliser();
}

TApplicationKV& ApplicationKV() {
  // The pointer form of dynamic_cast gives null for an object of another class, which lets the
  // function raise the program's own Exception with a message instead of std::bad_cast.
  auto* application = dynamic_cast<TApplicationKV*>(&ApplicationBrenmoor());
  if (!application) throw Exception(QStringLiteral("Brenmoor : Application non initialisée"));
  return *application;
}
