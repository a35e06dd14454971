/*
 * Routes messages and questions to the handler on top of a stack, and supplies an answer itself
 * when nobody can be asked. The free functions look up the registered stack, which passes the call
 * on to its last handler. A missing stack, an empty one and a call from another thread all end in
 * the same fallback, so callers need no check of their own.
 */
#include "foundation/application/MessageSimple.h"

#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/noyau/ThreadPrincipal.h"

// Tests the refusing buttons first, in a fixed order: OuiNon (0x03) gives Non (7), while Fermer
// alone (0x08) reaches the end and gives Oui (6).
int ReponseSansInterlocuteur(uint8_t boutons) {
  if (boutons & BoutonsMessage::Non) return ResultatModal::Non;
  if (boutons & BoutonsMessage::Annuler) return ResultatModal::Annuler;
  if (boutons & BoutonsMessage::NonATous) return ResultatModal::NonATous;
  return ResultatModal::Oui;
}

TPileGestionMessageSimple::TPileGestionMessageSimple(IGestionMessageSimple* premier) : TImplemente(true) {
  if (premier) Empiler(premier);
}

// No check for null or duplicates is made here: a handler pushed twice must be popped twice.
void TPileGestionMessageSimple::Empiler(IGestionMessageSimple* gestionnaire) {
  FPile.append(IPtr<IGestionMessageSimple>(gestionnaire));
}

void TPileGestionMessageSimple::Depiler() {
  if (!FPile.isEmpty()) FPile.removeLast();
}

int TPileGestionMessageSimple::AfficherMessage(bool afficher, const QString& message, const QString& titre,
                                               int8_t genre, uint8_t boutons, QWidget* controle, bool ajusterLargeur,
                                               bool libererApres) {
  if (FPile.isEmpty()) return ReponseSansInterlocuteur(boutons);
  // The local reference keeps the handler alive if it is popped while its message is still
  // showing.
  const IPtr<IGestionMessageSimple> dessus = FPile.last();
  return dessus->AfficherMessage(afficher, message, titre, genre, boutons, controle, ajusterLargeur, libererApres);
}

void TPileGestionMessageSimple::AfficherMessageAvecDelai(const QString& message, const QString& titre, int delaiMs,
                                                         int8_t genre, uint8_t boutons, bool libererApres) {
  // Without a handler the message is dropped, as there is no answer to give back.
  if (FPile.isEmpty()) return;
  const IPtr<IGestionMessageSimple> dessus = FPile.last();
  dessus->AfficherMessageAvecDelai(message, titre, delaiMs, genre, boutons, libererApres);
}

IPtr<IPileGestionMessageSimple> GetPileGestionMessageSimple() {
  // The thread is tested before the registry is asked, so other threads never get hold of the
  // stack.
  if (!EstThreadPrincipal()) return nullptr;
  return GetService<IPileGestionMessageSimple>();
}

int AfficherMessageSimple(bool afficher, const QString& message, const QString& titre, int8_t genre, uint8_t boutons,
                          QWidget* controle, bool ajusterLargeur, bool libererApres) {
  const IPtr<IPileGestionMessageSimple> pile = GetPileGestionMessageSimple();
  if (!pile) return ReponseSansInterlocuteur(boutons);
  return pile->AfficherMessage(afficher, message, titre, genre, boutons, controle, ajusterLargeur, libererApres);
}

void AfficherMessageSimpleAvecDelai(const QString& message, const QString& titre, int delaiMs, int8_t genre,
                                    uint8_t boutons, bool libererApres) {
  const IPtr<IPileGestionMessageSimple> pile = GetPileGestionMessageSimple();
  if (pile) pile->AfficherMessageAvecDelai(message, titre, delaiMs, genre, boutons, libererApres);
}

void AfficherInformation(const QString& message, const QString& titre) {
  AfficherMessageSimple(true, message, titre, GenreMessage::Information, BoutonsMessage::Fermer);
}

void AfficherErreur(const QString& message, const QString& titre) {
  AfficherMessageSimple(true, message, titre, GenreMessage::Erreur, BoutonsMessage::Fermer);
}

// Any answer other than Oui counts as a refusal, including a cancel. With nobody to ask, OuiNon
// yields Non, hence false.
bool PoserQuestion(const QString& message, const QString& titre) {
  return AfficherMessageSimple(true, message, titre, GenreMessage::Confirmation, BoutonsMessage::OuiNon) ==
         ResultatModal::Oui;
}
