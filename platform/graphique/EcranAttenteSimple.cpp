/*
 * Keeps a text, a value and a maximum, and copies them to a progress dialog when a QApplication
 * exists. The setters and Avancer bound the numbers first, then call Actualiser, which does
 * nothing without a dialog.
 */
#include "platform/graphique/EcranAttenteSimple.h"

#include <QApplication>
#include <QProgressDialog>
#include <limits>

TEcranAttenteSimple::TEcranAttenteSimple(const QString& titre) : TImplemente(true) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    FDialogue = std::make_unique<QProgressDialog>();
    FDialogue->setObjectName(QStringLiteral("EcranAttenteSimple"));
    FDialogue->setWindowTitle(titre.isEmpty() ? QCoreApplication::applicationName() : titre);
    FDialogue->setCancelButton(nullptr);
    // Without these two settings the dialog would reset and hide itself on reaching the maximum.
    FDialogue->setAutoClose(false);
    FDialogue->setAutoReset(false);
    FDialogue->setMinimumDuration(std::numeric_limits<int>::max());  // shown only by Afficher
    FDialogue->hide();
  }
}

TEcranAttenteSimple::~TEcranAttenteSimple() = default;

void TEcranAttenteSimple::SetTexte(const QString& texte) {
  FTexte = texte;
  Actualiser();
}

namespace {
int EntierBorne(uint32_t valeur) { return int(qMin<uint32_t>(valeur, uint32_t(std::numeric_limits<int>::max()))); }
}  // namespace

void TEcranAttenteSimple::SetValeur(uint32_t valeur) {
  // With a maximum of 100, 150 becomes 100; while the maximum is 0 the result is 0, so
  // SetValeurMax goes first.
  FValeur = qBound(0, EntierBorne(valeur), qMax(FValeurMax, 0));
  Actualiser();
}

void TEcranAttenteSimple::SetValeurMax(uint32_t valeur) {
  FValeurMax = EntierBorne(valeur);
  if (FValeur > FValeurMax) FValeur = FValeurMax;
  Actualiser();
}

void TEcranAttenteSimple::Avancer(uint32_t pas) {
  const int64_t suivante = int64_t(FValeur) + int64_t(pas);
  // Unlike SetValeur, a maximum of 0 means no ceiling here but that of int.
  const int64_t plafond = FValeurMax > 0 ? FValeurMax : std::numeric_limits<int>::max();
  FValeur = int(qBound<int64_t>(0, suivante, plafond));
  Actualiser();
}

void TEcranAttenteSimple::Afficher() {
  if (FDialogue) FDialogue->show();
}

void TEcranAttenteSimple::Masquer() {
  if (FDialogue) FDialogue->hide();
}

void TEcranAttenteSimple::Actualiser() {
  if (!FDialogue) return;
  FDialogue->setLabelText(FTexte);
  // The maximum precedes the value, which the dialog could otherwise refuse as out of range.
  FDialogue->setMaximum(FValeurMax);
  FDialogue->setValue(FValeur);
}
