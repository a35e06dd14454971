/*
 * Calls a lock action after a period without input. The event filter hands events to
 * TraiterEvenement, where accepted input pushes the expiry back through Reinitialiser; the timer
 * leads to TraiterEcheance, which checks the clock before locking. Both paths do nothing while
 * FActif is false, so Demarrer has to be called first. The settings store holds the delay in
 * seconds, while FIntervalleMs is the length the count uses.
 */
#include "platform/graphique/ControleurActiviteUtilisateur.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>
#include <limits>

#include "foundation/dates/DateTime.h"
#include "foundation/texte/ConversionsTexte.h"
#include "platform/xml/XMLUtils.h"

namespace {
TControleurActiviteUtilisateur* GCourant = nullptr;
const QString NomDelai = QStringLiteral("Delai");

bool EstClavier(QEvent::Type t) { return t == QEvent::KeyPress || t == QEvent::KeyRelease; }
bool EstSouris(QEvent::Type t) {
  return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick ||
         t == QEvent::Wheel || t == QEvent::MouseMove;
}
}  // namespace

// Sees every event of the main thread before it is handled, and lets it go on.
class TControleurActiviteUtilisateur::TFiltre : public QObject {
 public:
  explicit TFiltre(TControleurActiviteUtilisateur* controleur) : FControleur(controleur) {}
  bool eventFilter(QObject*, QEvent* evenement) override {
    if (evenement) FControleur->TraiterEvenement(*evenement);
    return false;
  }

 private:
  TControleurActiviteUtilisateur* FControleur;
};

TControleurActiviteUtilisateur::TControleurActiviteUtilisateur(IPersistanceParametresApplicatif* parametres,
                                                               uint32_t delai)
    : TImplemente(true), FParametres(parametres) {
  GCourant = this;
  FHeureExpiration = Now();
  FFiltre = std::make_unique<TFiltre>(this);
  if (QCoreApplication* qt = QCoreApplication::instance()) qt->installEventFilter(FFiltre.get());
  FMinuterie = std::make_unique<QTimer>();
  FMinuterie->setSingleShot(true);
  // The filter is the connection's context object, so the lambda cannot run once the filter is
  // gone.
  QObject::connect(FMinuterie.get(), &QTimer::timeout, FFiltre.get(), [this] { TraiterEcheance(); });
  if (delai != 0) FDelai = delai;
  else InitialiserDelai();
  // Loaded last, so that a stored delay replaces the one chosen just above.
  ChargerDelai();
}

TControleurActiviteUtilisateur::~TControleurActiviteUtilisateur() {
  if (QCoreApplication* qt = QCoreApplication::instance()) qt->removeEventFilter(FFiltre.get());
  // A watch created later has already taken GCourant; destroying this one must leave it in place.
  if (GCourant == this) GCourant = nullptr;
  FMinuterie.reset();
  FFiltre.reset();
}

TControleurActiviteUtilisateur* TControleurActiviteUtilisateur::Courant() { return GCourant; }

bool TControleurActiviteUtilisateur::ApplicationActive() const {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
         QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void TControleurActiviteUtilisateur::Arreter() {
  FActif = false;
  FMinuterie->stop();
}

// On a watch already running, this changes the interval but not the current expiry: the new length
// applies from the next accepted input.
void TControleurActiviteUtilisateur::Demarrer() {
  if (FDelai == 0) {
    Arreter();
    return;
  }
  // Widened before multiplying: above 4,294,967 seconds the product no longer fits in 32 bits.
  FIntervalleMs = int64_t(FDelai) * 1000;
  if (!FActif) Reinitialiser();
}

void TControleurActiviteUtilisateur::SetDelai(uint32_t secondes) {
  FDelai = secondes;
  SauverDelai();
}

void TControleurActiviteUtilisateur::Reinitialiser() {
  FActif = true;
  // The ticks decide when to lock; the date below is what GetHeureExpiration reports. A TDateTime
  // counts days, hence the division.
  FExpirationTicks = HorlogeCourante().TicksMs() + FIntervalleMs;
  FHeureExpiration = Now() + double(FIntervalleMs) / MSecsParJour;
  Armer(FIntervalleMs);
}

// For 30 days (2,592,000,000 ms) the first wait is cut to 2,147,483,647 ms; TraiterEcheance then
// arms the remaining 444,516,353.
void TControleurActiviteUtilisateur::Armer(int64_t attenteMs) {
  // A Qt timer waits at most about 24 days; a longer delay wakes it more than once.
  FMinuterie->start(int(std::clamp<int64_t>(attenteMs, 0, std::numeric_limits<int>::max())));
}

int TControleurActiviteUtilisateur::AttenteMinuterie() const {
  return FMinuterie->isActive() ? FMinuterie->interval() : -1;
}

void TControleurActiviteUtilisateur::TraiterEcheance() {
  if (!FActif) return;
  const int64_t reste = FExpirationTicks - HorlogeCourante().TicksMs();
  if (reste > 0) {
    Armer(reste);
    return;
  }
  // FActif is still true during Verrouiller; stopping afterwards also cancels a count that input
  // restarted meanwhile.
  Verrouiller();
  Arreter();
}

void TControleurActiviteUtilisateur::TraiterEvenement(const QEvent& evenement) {
  if (!FActif) return;
  const QEvent::Type type = evenement.type();
  if (!EstClavier(type) && !EstSouris(type)) return;
  if (type == QEvent::MouseMove) {
    if (!ApplicationActive()) return;
    const QPoint position = static_cast<const QMouseEvent&>(evenement).globalPosition().toPoint();
    // A move event can arrive with the pointer at rest; counting it would keep the watch from
    // expiring.
    if (position == FDernierePosition) return;
    FDernierePosition = position;
  }
  Reinitialiser();
}

// Leaves FDelai as it is when the section is absent or the text is not a number from 0 to
// 4,294,967,295. A stored 0 is accepted, and Demarrer then stops the watch instead of starting it.
void TControleurActiviteUtilisateur::ChargerDelai() {
  if (!FParametres) return;
  TNoeudXML section;
  int version = 0;
  bool depuisCopie = false;
  if (!FParametres->LireNoeud(NomSection, section, version, depuisCopie)) return;
  int64_t delai = 0;
  if (TryStrToInt64(LireTexteNoeud(section, NomDelai, QString()), delai) && delai >= 0 &&
      delai <= std::numeric_limits<uint32_t>::max())
    FDelai = uint32_t(delai);
}

void TControleurActiviteUtilisateur::SauverDelai() {
  if (!FParametres) return;
  TNoeudXML section = FParametres->GetNoeud(NomSection, 1, true);
  AjouterElementTexte(section, NomDelai, QString::number(FDelai));
  FParametres->Sauver();
}
