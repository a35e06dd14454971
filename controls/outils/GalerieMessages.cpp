/*
 * Opens a title window holding the check box corner, then three message boxes below it as separate
 * windows. The boxes are filled first and shown afterwards, because each position is computed from
 * the frame of a window already on screen. The callback is only handed on to the check box corner.
 */
#include "controls/outils/GalerieMessages.h"

#include <QLabel>
#include <QVBoxLayout>

#include "controls/gestionskin/GestionSkin.h"
#include "controls/messages/MessagesNCheckBox.h"
#include "controls/outils/GalerieCases.h"

QWidget* CreerPageMessagesGalerie(std::function<void()>& apresAffichage) {
  auto* page = new QWidget;
  auto* colonne = new QVBoxLayout(page);
  colonne->addWidget(new QLabel(QStringLiteral("<b>Cases à cocher et boutons radio</b> ; <b>boîtes de messages et "
                                               "de choix</b> (niveaux, bouton, case en bas, défilement)"),
                                page));
  colonne->addWidget(CreerCoinCases(page, apresAffichage));
  page->move(0, 0);
  page->show();
  // Stays null when there is no skin manager, and the boxes are then created with a null skin.
  TBRbsSkinData* skin = nullptr;
  if (const IPtr<IGestionSkin> gestion = GetGestionSkin()) skin = gestion->GetSkinData(1);
  // frameGeometry() takes in the title bar only once the window is shown, hence show() before this
  // line. A frame 100 high at the top has its bottom at 99, so the boxes start at 109.
  const int haut = page->frameGeometry().bottom() + 10;

  auto* options =
      TBRSkinBoiteDeDialogueNCheckBox::Creer(page, {BRBOK, BRBCancel}, QStringLiteral("Options d'export"), skin);
  options->SetTitreMessage(QStringLiteral("Export des emplois du temps"));
  options->SetTexteMessage(
      QStringLiteral("Les emplois du temps des classes sélectionnées seront exportés vers le "
                     "serveur de l'établissement."));
  options->SetTitreQuestion(QStringLiteral("Que faut-il exporter ?"));
  options->AjouterUneCheckBox(QStringLiteral("Les classes"), 0, QStringLiteral("Classes"), -1, true, nullptr);
  // The number after the caption is the level: this choice at 1 reads as a detail of the classes
  // at 0, so the order of these calls matters.
  options->AjouterUneCheckBox(QStringLiteral("Avec les groupes de chaque classe"), 1, QStringLiteral("Groupes"), -1,
                              false, nullptr);
  options->AjouterUneCheckBox(QStringLiteral("Les professeurs"), 0, QStringLiteral("Profs"), -1, true, nullptr);
  // The two radio buttons share a level, and just one of them starts checked.
  options->AjouterUnRadioButton(QStringLiteral("Semaine en cours"), 1, QStringLiteral("Semaine"), -1, true, nullptr);
  options->AjouterUnRadioButton(QStringLiteral("Toute l'année, semaine par semaine, avec les absences"), 1,
                                QStringLiteral("Annee"), -1, false, nullptr);
  options->AjouterUnBouton(QStringLiteral("Choisir le dossier..."), QStringLiteral("Dossier"), -1, nullptr);
  options->SetTexteCheckBoxBas(QStringLiteral("Ne plus poser la question"));

  auto* longue = TBRSkinBoiteDeDialogueNCheckBox::Creer(page, {BRBFermer}, QStringLiteral("Compte rendu"), skin);
  longue->SetTitreMessage(QStringLiteral("Vérification de la base"));
  QStringList lignes;
  // Thirty lines, for rooms 101 to 130, make the text long enough for the content to scroll.
  for (int i = 1; i <= 30; ++i)
    lignes << QStringLiteral("Salle %1 : occupation vérifiée, aucun conflit entre les cours.").arg(100 + i);
  longue->SetTexteMessage(lignes.join(QLatin1Char('\n')));
  longue->AjouterUneCheckBox(QStringLiteral("Corriger les conflits"), 0, QString(), -1, false, nullptr);

  auto* confirmation = TBRConfirmationNCheckBox::Creer(page, {BRBYes, BRBNo}, skin);
  confirmation->SetTitreMessage(QStringLiteral("Suppression"));
  confirmation->SetTexteMessage(QStringLiteral("Supprimer les 3 comptes sélectionnés ?"));
  confirmation->SetTexteCheckBoxBas(QStringLiteral("Supprimer aussi leurs dossiers"));

  options->move(0, haut);
  options->show();
  // Placed from the real frame of the first box: if its right edge is at 399, this one starts at
  // 411.
  longue->move(options->frameGeometry().right() + 12, haut);
  longue->show();
  // Goes under the first box, whose height depends on its choices, so that box must be shown
  // before.
  confirmation->move(0, options->frameGeometry().bottom() + 12);
  confirmation->show();
  return page;
}
