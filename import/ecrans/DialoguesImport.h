#pragma once
// What the import windows share: their file dialogs (through one hook that
// tests answer), the small skinned controls they lay out, and the format
// files' filter.

#include <QLabel>
#include <QString>
#include <functional>

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/cases/BRCheckBox.h"
#include "controls/cases/BRRadioButton.h"

enum class TDialogueImport : uint8_t { FichierSource, OuvrirFormat, EnregistrerFormat };

// `chemin` in (the start) and out (the choice); true when confirmed.
using TCrochetDialogueImport = std::function<bool(TDialogueImport dialogue, QString& chemin)>;
void DefinirCrochetDialogueImport(TCrochetDialogueImport crochet);
bool ChoisirFichierImport(TDialogueImport dialogue, QString& chemin, const QString& filtre, const QString& extension,
                          const QString& titre, QWidget* proprietaire);
// "Fichiers de format d'import (*.xml)|*.xml".
QString FiltreFormatsImport();

// Controls sized to their text (the skinned ones have no size of their own).
TBRbsSkinButton* CreerBoutonImport(const QString& caption, QWidget* parent, int largeur = 90);
TBRSkinCheckBox* CreerCaseImport(const QString& caption, QWidget* parent);
TBRSkinRadioButton* CreerRadioImport(const QString& caption, int tag, QWidget* parent);
QLabel* CreerLibelleImport(const QString& texte, QWidget* parent, bool gras = false);
