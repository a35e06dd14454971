#pragma once
// Help sheets. TBRTraductionEditeur describes a sheet (its page, its rich
// text, its title, its size, which kinds of box may show it with which
// buttons, the kind in use) and builds the box of the kind in use around a
// rich-text editor frame: the bare frame (BRAucun), a general dialog
// (BRBoite), an information box, a confirmation box, or the help-sheet
// dialog TBRMrFicheEditeur (BRAide, the only kind possible at creation).
// Unless autonomous, the box is placed inside the component and fills it;
// an autonomous one is a window of its own (the assistant service shows it).
//
// A sheet is the form text (controls/textefiche/TexteFiche.h) of a
// TBRTraductionEditeur, a Qt resource ":/DFM/<name>"; ChargerFiche reads one
// into the component, its setters running in the text's order, and raises
// EResNotFound when there is none. While it reads, the kinds are not made
// possible nor the frame's contents saved; at its end the kind in use is a
// possible one and the box is of that kind.
//
// Choosing a kind that is not possible changes nothing; making the kind in
// use impossible switches to the first possible kind in number order, else
// BRAucun. Changing kinds first saves what the frame holds (page, rich
// text, the title of a general or help-sheet dialog). Main thread only.

#include <QLineEdit>
#include <QPointer>
#include <array>
#include <optional>

#include "controls/cadres/Cadre.h"
#include "controls/dialogues/Messages.h"
#include "controls/dialogues/RangeeBoutons.h"
#include "controls/editeur/CadreEditeur.h"

// Whether a kind of box may be used, and its buttons.
struct TEditeurPossible {
  Q_GADGET
  Q_PROPERTY(bool Possible MEMBER Possible)
  Q_PROPERTY(TBRBDBoutons Boutons MEMBER Boutons)

 public:
  bool Possible = false;
  TBRBDBoutons Boutons;
  bool operator==(const TEditeurPossible&) const = default;
};

// The identifiers of form text for the kinds and the buttons.
QString NomTypeEditeur(TBRTypeEditeur type);
std::optional<TBRTypeEditeur> TypeEditeurParNom(const QString& nom);
QString NomBoutonDialogue(TBRBDBouton bouton);
std::optional<TBRBDBouton> BoutonDialogueParNom(const QString& nom);
// The form-text conversions of those types (a name, a list of names); idempotent.
void EnregistrerConversionsFichesAide();

class TBRMrFicheEditeur;

class TBRTraductionEditeur : public TBRSkinFrame {
  Q_OBJECT
  Q_PROPERTY(int Left READ Left WRITE SetLeft)
  Q_PROPERTY(int Top READ Top WRITE SetTop)
  Q_PROPERTY(int Width READ Width WRITE SetWidth)
  Q_PROPERTY(int Height READ Height WRITE SetHeight)
  Q_PROPERTY(TEntetePage Header READ Header WRITE SetHeader)
  Q_PROPERTY(QString TexteRiche READ TexteRiche WRITE SetTexteRiche)
  Q_PROPERTY(QString Titre READ Titre WRITE SetTitre)
  Q_PROPERTY(int LargeurEditeur READ LargeurEditeur WRITE SetLargeurEditeur)
  Q_PROPERTY(int HauteurEditeur READ HauteurEditeur WRITE SetHauteurEditeur)
  Q_PROPERTY(TEditeurPossible Aucun READ Aucun WRITE SetAucun)
  Q_PROPERTY(TEditeurPossible Boite READ Boite WRITE SetBoite)
  Q_PROPERTY(TEditeurPossible Information READ Information WRITE SetInformation)
  Q_PROPERTY(TEditeurPossible Confirmation READ Confirmation WRITE SetConfirmation)
  Q_PROPERTY(TEditeurPossible Aide READ Aide WRITE SetAide)
  Q_PROPERTY(TBRTypeEditeur TypeCourant READ TypeCourant WRITE SetTypeCourant)

 public:
  static constexpr const char* NomClasse = "TBRTraductionEditeur";
  static constexpr int NombreTypes = 5;

  // Made with Fabriquer<TBRTraductionEditeur>(...).
  explicit TBRTraductionEditeur(QWidget* parent = nullptr, TBRbsSkinData* skinData = nullptr, bool autonome = false);
  ~TBRTraductionEditeur() override;
  const char* ClassName() const override { return NomClasse; }
  void Construire() override;
  // The component has no builder of its own.
  bool ChargerRessource() override { return false; }

  // Reads the sheet ":/DFM/<nom>"; EResNotFound when there is none, EReadError when its text is wrong.
  void ChargerFiche(const QString& nom);
  bool EnChargement() const { return FChargement; }

  int Left() const { return x(); }
  void SetLeft(int valeur) { move(valeur, y()); }
  int Top() const { return y(); }
  void SetTop(int valeur) { move(x(), valeur); }
  int Width() const { return width(); }
  void SetWidth(int valeur) { resize(valeur, height()); }
  int Height() const { return height(); }
  void SetHeight(int valeur) { resize(width(), valeur); }

  TEntetePage Header() const { return FEntete; }
  void SetHeader(const TEntetePage& entete);
  // The RTF as text, one character per byte (Windows-1252).
  QString TexteRiche() const;
  // Characters outside Windows-1252 are kept as \u escapes; an RTF the
  // frame cannot read raises EConvertError, the contents untouched.
  void SetTexteRiche(const QString& texte);
  QByteArray ContenuRTF() const { return FContenu; }
  QString Titre() const { return FTitre; }
  void SetTitre(const QString& titre);
  int LargeurEditeur() const;
  void SetLargeurEditeur(int largeur);
  int HauteurEditeur() const;
  void SetHauteurEditeur(int hauteur);

  TEditeurPossible Possible(TBRTypeEditeur type) const { return FPossibles[size_t(type)]; }
  void SetPossible(TBRTypeEditeur type, const TEditeurPossible& possible);
  TEditeurPossible Aucun() const { return Possible(TBRTypeEditeur::BRAucun); }
  void SetAucun(const TEditeurPossible& p) { SetPossible(TBRTypeEditeur::BRAucun, p); }
  TEditeurPossible Boite() const { return Possible(TBRTypeEditeur::BRBoite); }
  void SetBoite(const TEditeurPossible& p) { SetPossible(TBRTypeEditeur::BRBoite, p); }
  TEditeurPossible Information() const { return Possible(TBRTypeEditeur::BRInformation); }
  void SetInformation(const TEditeurPossible& p) { SetPossible(TBRTypeEditeur::BRInformation, p); }
  TEditeurPossible Confirmation() const { return Possible(TBRTypeEditeur::BRConfirmation); }
  void SetConfirmation(const TEditeurPossible& p) { SetPossible(TBRTypeEditeur::BRConfirmation, p); }
  TEditeurPossible Aide() const { return Possible(TBRTypeEditeur::BRAide); }
  void SetAide(const TEditeurPossible& p) { SetPossible(TBRTypeEditeur::BRAide, p); }

  TBRTypeEditeur TypeCourant() const { return FTypeCourant; }
  void SetTypeCourant(TBRTypeEditeur type);
  TBRModeEditeur Mode() const { return FMode; }
  void SetMode(TBRModeEditeur mode);
  bool Autonome() const { return FAutonome; }

  // The frame in use and the box that holds it (null for BRAucun).
  TBRSkinCadreEditeur* CadreEditeur() const { return FCadre; }
  TBRCustomBoiteDeDialogue* BoiteDialogue() const { return FBoite; }
  TBRMrFicheEditeur* FicheAide() const;
  // Copies the frame's page and rich text (and the dialog's title) into the component.
  void EnregistrerContenu();

 protected:
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  void ChangerType(TBRTypeEditeur type);
  void RendrePossible();
  void ConstruireHote();
  void AppliquerEntete();
  QWidget* Hote() const;
  void Aligner(bool aligne);

  TEntetePage FEntete;
  QByteArray FContenu;
  TBRModeEditeur FMode = TBRModeEditeur::BRMVisualisation;
  std::array<TEditeurPossible, NombreTypes> FPossibles{};
  TBRTypeEditeur FTypeCourant = TBRTypeEditeur::BRAucun;
  std::optional<TBRTypeEditeur> FTypeHote;
  QPointer<TBRSkinCadreEditeur> FCadre;
  QPointer<TBRCustomBoiteDeDialogue> FBoite;
  QString FTitre;
  bool FEnConstruction = false;
  bool FAutonome = false;
  bool FChargement = false;
  bool FHoteAligne = false;
};

// The help-sheet dialog: the assistant box around a rich-text editor frame,
// its title edited in place over the band in design mode.
class TBRMrFicheEditeur : public TBRCustomMrFiche {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

 public:
  static constexpr const char* NomClasse = "TBRMrFicheEditeur";
  using TBRCustomMrFiche::TBRCustomMrFiche;
  const char* ClassName() const override { return NomClasse; }
  static TBRMrFicheEditeur* Creer(QWidget* editeur, const QString& fichierRTF, TBRbsSkinData* skinData,
                                  TBRModeEditeur mode);

  TBRSkinCadreEditeur* CadreEditeur() const;
  TBRModeEditeur Mode() const { return FMode; }
  void SetMode(TBRModeEditeur mode);
  QString Caption() const;
  void SetCaption(const QString& caption);
  QString FichierRTF() const { return FFichierRTF; }
  void SetFichierRTF(const QString& nom);
  // The title's edit box (design mode only).
  QLineEdit* EditionTitre() const { return FEditionTitre; }
  void Resize() override;

 protected:
  void showEvent(QShowEvent* evenement) override;

 private:
  void PlacerEditionTitre();

  QPointer<QLineEdit> FEditionTitre;
  QString FFichierRTF;
  TBRModeEditeur FMode = TBRModeEditeur::BRMVisualisation;
  bool FPlacement = false;
};
