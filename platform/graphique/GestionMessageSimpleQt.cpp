/*
 * Shows messages in Qt boxes and turns button bits into Qt buttons, then the pressed button into a
 * modal result. Both display methods ask PeutAfficher first and write to the standard error when
 * it refuses; otherwise ConstruireBoite makes the box. AfficherMessage waits for the answer, while
 * AfficherMessageAvecDelai returns at once and leaves the box to delete itself. The last two
 * functions add and remove the handler stack in the service dictionary.
 */
#include "platform/graphique/GestionMessageSimpleQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>

#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/noyau/ThreadPrincipal.h"

namespace {

// One row serves both directions: BoutonsQt reads it from bit to button, ResultatModalDe from
// button to result. Close and cancel are absent because their button depends on the two bits
// together.
struct TCorrespondance {
  uint8_t Bit;
  QMessageBox::StandardButton Bouton;
  int Resultat;
};

// In the order the buttons appear.
constexpr TCorrespondance Correspondances[] = {
    {BoutonsMessage::Oui, QMessageBox::Yes, ResultatModal::Oui},
    {BoutonsMessage::OuiATous, QMessageBox::YesToAll, ResultatModal::OuiATous},
    {BoutonsMessage::Non, QMessageBox::No, ResultatModal::Non},
    {BoutonsMessage::NonATous, QMessageBox::NoToAll, ResultatModal::NonATous},
    {BoutonsMessage::Reessayer, QMessageBox::Retry, ResultatModal::Reessayer},
};

void Journaliser(const QString& titre, const QString& message) {
  std::fprintf(stderr, "%s\n", qUtf8Printable(titre.isEmpty() ? message : titre + QStringLiteral(" : ") + message));
}

}  // namespace

TGestionMessageSimpleQt::TGestionMessageSimpleQt(bool option) : TImplemente(true), FOption(option) {}

bool TGestionMessageSimpleQt::PeutAfficher() {
  // A QApplication is required, not just a QGuiApplication, since message boxes are widgets.
  return qobject_cast<QApplication*>(QCoreApplication::instance()) && EstThreadPrincipal() &&
         QGuiApplication::platformName() != QLatin1String("offscreen") &&
         QGuiApplication::platformName() != QLatin1String("minimal");
}

QMessageBox::StandardButtons TGestionMessageSimpleQt::BoutonsQt(uint8_t boutons) {
  QMessageBox::StandardButtons resultat;
  for (const TCorrespondance& c : Correspondances)
    if (boutons & c.Bit) resultat |= c.Bouton;
  const bool fermer = boutons & BoutonsMessage::Fermer;
  const bool annuler = boutons & BoutonsMessage::Annuler;
  // Close with cancel merges into one OK button, whose answer is then Ok and neither Fermer nor
  // Annuler.
  if (fermer && annuler) resultat |= QMessageBox::Ok;
  else if (fermer) resultat |= QMessageBox::Close;
  else if (annuler) resultat |= QMessageBox::Cancel;
  // A box needs a button to be answered, so a mask with no known bit gets OK.
  if (!resultat) resultat = QMessageBox::Ok;
  return resultat;
}

int TGestionMessageSimpleQt::ResultatModalDe(QMessageBox::StandardButton bouton) {
  for (const TCorrespondance& c : Correspondances)
    if (c.Bouton == bouton) return c.Resultat;
  switch (bouton) {
    case QMessageBox::Ok: return ResultatModal::Ok;
    case QMessageBox::Close: return ResultatModal::Fermer;
    case QMessageBox::Cancel: return ResultatModal::Annuler;
    // Also reached with NoButton, when the box ended without a clicked standard button.
    default: return ResultatModal::Aucun;
  }
}

QMessageBox* TGestionMessageSimpleQt::ConstruireBoite(const QString& message, const QString& titre, int8_t genre,
                                                      uint8_t boutons) {
  auto* boite = new QMessageBox;
  boite->setObjectName(QStringLiteral("BoiteMessageSimple"));
  boite->setText(message);
  boite->setStandardButtons(BoutonsQt(boutons));
  switch (genre) {
    case GenreMessage::Information: boite->setIcon(QMessageBox::Information); break;
    case GenreMessage::Erreur: boite->setIcon(QMessageBox::Critical); break;
    case GenreMessage::Confirmation: boite->setIcon(QMessageBox::Question); break;
    // This kind keeps its title even when empty; the others fall back on the application name
    // below.
    case GenreMessage::Assistant: boite->setWindowTitle(titre); break;
    default: break;
  }
  if (genre != GenreMessage::Assistant)
    boite->setWindowTitle(titre.isEmpty() ? QCoreApplication::applicationName() : titre);
  return boite;
}

int TGestionMessageSimpleQt::AfficherMessage(bool afficher, const QString& message, const QString& titre, int8_t genre,
                                             uint8_t boutons, QWidget*, bool, bool) {
  // Tested before PeutAfficher, so a suppressed message is not written to the standard error
  // either.
  if (!afficher)
    return (genre == GenreMessage::Erreur || genre == GenreMessage::Assistant) ? ResultatModal::Ok : ResultatModal::Oui;
  if (!PeutAfficher()) {
    Journaliser(titre, message);
    return ReponseSansInterlocuteur(boutons);
  }
  // exec() blocks, and the box has to outlive it for clickedButton to be read; the pointer then
  // frees it.
  std::unique_ptr<QMessageBox> boite(ConstruireBoite(message, titre, genre, boutons));
  boite->exec();
  return ResultatModalDe(boite->standardButton(boite->clickedButton()));
}

void TGestionMessageSimpleQt::AfficherMessageAvecDelai(const QString& message, const QString& titre, int delaiMs,
                                                       int8_t genre, uint8_t boutons, bool) {
  if (!PeutAfficher()) {
    Journaliser(titre, message);
    return;
  }
  QMessageBox* boite = ConstruireBoite(message, titre, genre, boutons);
  // Nobody holds the box after this method returns, so closing it, by the user or by the timer,
  // must free it.
  boite->setAttribute(Qt::WA_DeleteOnClose);
  // With the box as context, the timer does nothing if the user closed it earlier. A delay of 0 or
  // less leaves it open until then.
  if (delaiMs > 0) QTimer::singleShot(delaiMs, boite, &QWidget::close);
  boite->show();
}

void EnregistrerGestionMessageSimpleQt() {
  // A stack already registered is kept, so a second call changes nothing.
  if (GetService<IPileGestionMessageSimple>()) return;
  auto* pile = Creer<TPileGestionMessageSimple>(Creer<TGestionMessageSimpleQt>(true));
  AjouterService<IPileGestionMessageSimple>(pile);
}

void RetirerGestionMessageSimple() {
  TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
}
