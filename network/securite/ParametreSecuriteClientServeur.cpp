/*
 * Loads, saves and applies the client/server security settings. Stored values go into the fields
 * first; the parameter text is then decoded into rules, flags and a level, which are pushed to the
 * attached blacklist and limiter and set the pace of the report timer. Construction loads the text
 * without decoding it, so the level and rules it holds take effect through Recharger or
 * SetParametres. The blacklist and limiter may be absent at any time, and the fields keep the
 * settings until they are attached.
 */
#include "network/securite/ParametreSecuriteClientServeur.h"

#include <QTimer>
#include <vector>

#include "foundation/journal/JournalEvenements.h"
#include "network/securite/BlackListageClientServeur.h"
#include "network/securite/LimitationDemandeDePresence.h"
#include "network/securite/TexteParametresSecurite.h"
#include "platform/xml/XMLUtils.h"

namespace {
// This name and the next two are the element names in the saved section, so changing one makes
// existing settings unreadable. The two after them are names inside the parameter text and are
// matched with exact case.
const QString TousParametres = QStringLiteral("TOUSPARAMETRES");
const QString NomModePasDeBlacklistage = QStringLiteral("MODEPASDEBLACKLISTAGE");
const QString NomModeMachine = QStringLiteral("MODEMACHINE");
const QString NomGererParInterdiction = QStringLiteral("GererParInterdiction");
const QString NomFiltrageDesApplications = QStringLiteral("FiltrageDesApplications");
// Milliseconds: 30 minutes here, and 10 minutes for level 4 below.
constexpr int IntervalleNormal = 1800000;
constexpr int IntervalleNiveau4 = 600000;

// A local static is built at first use, so it does not depend on the initialisation order of other
// files.
IPtr<TParametreSecuriteClientServeur>& Instance() {
  static IPtr<TParametreSecuriteClientServeur> instance;
  return instance;
}
}  // namespace

TParametreSecuriteClientServeur* GetParametresSecuriteClientServeur() { return Instance().get(); }
void DefinirParametresSecuriteClientServeur(TParametreSecuriteClientServeur* parametres) { Instance() = parametres; }

TParametreSecuriteClientServeur::TParametreSecuriteClientServeur(IPersistanceParametresApplicatif* persistance,
                                                                 bool connexionPenaliteReduite)
    : TImplemente(true), FPersistance(persistance), FConnexionPenaliteReduite(connexionPenaliteReduite) {
  // Must come before ChargerParametres, which falls back on this text and may save it at once. It
  // encodes the default field values: level 3, interdiction on, filtering off.
  FTexteParametres = CoderParametres();
  FTimerRapport = std::make_unique<QTimer>();
  FTimerRapport->setInterval(IntervalleNormal);
  // The lambda captures this without a context object. That holds because the timer belongs to
  // this object and is destroyed with it.
  QObject::connect(FTimerRapport.get(), &QTimer::timeout, [this] { SurTimerRapport(); });
  ChargerParametres();
}

TParametreSecuriteClientServeur::~TParametreSecuriteClientServeur() {
  // The timer goes first, so no tick can reach an object that is being taken apart.
  FTimerRapport.reset();
  FPersistance.reset();
}

QString TParametreSecuriteClientServeur::CoderParametres() const {
  return CoderTexteParametres(FNiveauSecurite, FGererParInterdiction, FFiltrageDesApplications);
}

// Applies the current fields at once; either pointer may be null. Address rules and application
// bans are not replayed here: they reach the blacklist when a text is decoded, so Recharger or
// SetParametres has to follow.
void TParametreSecuriteClientServeur::AttacherBlackListes(TClassBlackListageClientServeur* blackListe,
                                                          TClassLimitationDemandeDePresence* limitation) {
  FBlackListe = blackListe;
  FLimitationPresence = limitation;
  AppliquerNiveauBlackListe();
  AppliquerNiveauLimitation();
}

// Reads the stored values into the fields and leaves the text undecoded. A missing section or a
// version other than 1 changes nothing, and an absent element keeps the current value of its
// field.
void TParametreSecuriteClientServeur::ChargerParametres() {
  if (!FPersistance) return;
  TNoeudXML section;
  int version = 0;
  bool depuisCopie = false;
  if (!FPersistance->LireNoeud(NomSection, section, version, depuisCopie) || version != 1) return;
  if (NoeudExiste(section, TousParametres))
    FTexteParametres = LireTexteNoeud(section, TousParametres, FTexteParametres);
  if (NoeudExiste(section, NomModePasDeBlacklistage))
    FModePasDeBlacklistage = LireBooleenNoeud(section, NomModePasDeBlacklistage, FModePasDeBlacklistage);
  if (NoeudExiste(section, NomModeMachine)) {
    FModeMachine = LireBooleenNoeud(section, NomModeMachine, FModeMachine);
    // Skipped during construction, when no blacklist is attached yet. On a later reload the list
    // is emptied before the limits for the mode just read are applied.
    if (FBlackListe) {
      FBlackListe->EffacerBlacklist();
      AppliquerNiveauBlackListe();
    }
  }
  // Values that came from a copy are written back to the settings store.
  if (depuisCopie) EnregistrerParametres();
}

void TParametreSecuriteClientServeur::EnregistrerParametres() {
  if (!FPersistance) return;
  TNoeudXML section = FPersistance->GetNoeud(NomSection, 1, true);
  AjouterElementTexte(section, TousParametres, FTexteParametres);
  AjouterElementBooleen(section, NomModePasDeBlacklistage, FModePasDeBlacklistage);
  AjouterElementBooleen(section, NomModeMachine, FModeMachine);
  FPersistance->Sauver();
}

void TParametreSecuriteClientServeur::Recharger() {
  ChargerParametres();
  // On success DecoderParametres has already applied everything, so the handler repeats the three
  // final steps for the failure case alone. They then run on the level and flags held before,
  // since a bad text is refused before any field changes.
  try {
    DecoderParametres(FTexteParametres);
  } catch (const EConvertError& e) {
    IPtr<IJournauxEvenements> journaux;
    // The journal may not be available; the error is then dropped and the current settings are
    // still applied.
    if (TryGetJournauxEvenements(journaux))
      journaux->Ecrire(QStringLiteral("Sécurité"), PrioriteJournal::Anomalie(), NomSection, e.Message(), 1);
    AppliquerNiveauBlackListe();
    AppliquerNiveauLimitation();
    ReglerTimerRapport();
  }
}

void TParametreSecuriteClientServeur::DecoderParametres(const QString& texte) {
  std::vector<TSectionParametreSecurite> sections;
  QString erreur;
  // Nothing above this line touches the object, which is what lets a bad text leave the settings
  // as they were.
  if (!LireTexteParametres(texte, sections, erreur)) throw EConvertError(erreur);
  FTexteParametres = texte;
  EnregistrerParametres();
  // The loop below adds rules one by one, so those of the previous text are cleared first;
  // otherwise they would remain beside the new ones.
  if (FBlackListe) FBlackListe->EffacerIP();
  for (const TSectionParametreSecurite& s : sections) {
    switch (s.Type) {
      case TSectionParametreSecurite::Genre::RegleIP:
        if (!FBlackListe) break;
        // An empty end means a single address; otherwise the rule covers the range from start to
        // end.
        if (s.Fin.isEmpty()) FBlackListe->AutorisationIP(s.Debut, s.Privilege);
        else FBlackListe->AutorisationPlageIP(s.Debut, s.Fin, s.Privilege);
        break;
      case TSectionParametreSecurite::Genre::ApplicationInterdite:
        if (FBlackListe) FBlackListe->InterdictionApplication(s.Privilege, s.Interdiction);
        break;
      // A flag missing from the text keeps its present value, and an unknown name is ignored.
      case TSectionParametreSecurite::Genre::Booleen:
        if (s.Nom == NomGererParInterdiction) {
          FGererParInterdiction = s.Valeur != 0;
          if (FBlackListe) FBlackListe->SetGererParInterdiction(FGererParInterdiction);
        } else if (s.Nom == NomFiltrageDesApplications) {
          FFiltrageDesApplications = s.Valeur != 0;
          if (FBlackListe) FBlackListe->SetFiltrageDesApplications(FFiltrageDesApplications);
        }
        break;
      case TSectionParametreSecurite::Genre::NiveauSecurite:
        FNiveauSecurite = NiveauValide(s.Valeur);
        AppliquerNiveauLimitation();
        break;
    }
  }
  // Applied once more after the loop, so the result uses the final flags and level whatever the
  // order of the sections.
  AppliquerNiveauBlackListe();
  AppliquerNiveauLimitation();
  ReglerTimerRapport();
}

// The field is set before AppliquerNiveauBlackListe, which reads it to choose the limits. The
// choice is saved even when no blacklist is attached.
void TParametreSecuriteClientServeur::SetModePasDeBlacklistage(bool valeur) {
  FModePasDeBlacklistage = valeur;
  if (FBlackListe) {
    FBlackListe->EffacerBlacklist();
    AppliquerNiveauBlackListe();
  }
  EnregistrerParametres();
}

void TParametreSecuriteClientServeur::SetModeMachine(bool valeur) {
  FModeMachine = valeur;
  if (FBlackListe) {
    FBlackListe->EffacerBlacklist();
    AppliquerNiveauBlackListe();
  }
  EnregistrerParametres();
}

bool TParametreSecuriteClientServeur::RapportActif() const { return FTimerRapport->isActive(); }
int TParametreSecuriteClientServeur::IntervalleRapport() const { return FTimerRapport->interval(); }

// Levels 2 to 4 run the report and level 1 stops it. Calling this on a running timer restarts its
// countdown, so the next snapshot comes a full interval later.
void TParametreSecuriteClientServeur::ReglerTimerRapport() {
  FTimerRapport->setInterval(FNiveauSecurite == 4 ? IntervalleNiveau4 : IntervalleNormal);
  if (FNiveauSecurite >= 2 && FNiveauSecurite <= 4) FTimerRapport->start();
  else FTimerRapport->stop();
}

void TParametreSecuriteClientServeur::ProduireChainePourAffichageBlackListIP(QString& texte) {
  texte.clear();
  if (FBlackListe) FBlackListe->ProduireChainePourAffichageBlackListIP(texte);
}

void TParametreSecuriteClientServeur::ProduireChainePourAffichageLimitationDemandeDePresence(QString& texte) {
  texte.clear();
  if (FLimitationPresence) FLimitationPresence->ProduireChainePourAffichageEvenementLimitationDemandeDePresence(texte);
}

void TParametreSecuriteClientServeur::GetEtatSecurite(QString& texte) {
  QString liste, limitation;
  ProduireChainePourAffichageBlackListIP(liste);
  ProduireChainePourAffichageLimitationDemandeDePresence(limitation);
  texte = QStringLiteral("IPPosteConnecte?") + liste + QStringLiteral("?PosteConnecteIdentifie??DateHeureSaturation?") +
          limitation + QLatin1Char('?');
}
