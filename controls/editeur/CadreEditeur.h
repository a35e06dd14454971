#pragma once
// The rich-text editor frame: a page of rich text (a QTextBrowser without
// frame or scroll bars of its own, white, margins 0) with two skinned bars
// of the frame in place of the editor's, read-only in display mode and
// editable in design mode, sized to the page it shows. The bars' rule is
// TDispositionCadreEditeur; they and the editor's offsets follow each other
// under guards. The page (TEntetePage) is kept in twips at the screen's
// pixels per inch.
//
// FichierRTF names a sheet of the RTF folder (a setting of the process, no
// default: unset, every name is missing); a name with a separator or ".."
// is refused. A link opens only when it is an http or https URL, through
// the desktop's URL handler, never a shell. Made with
// Fabriquer<TBRSkinCadreEditeur>(). Main thread only.

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <functional>

#include "controls/cadres/Cadre.h"
#include "controls/editeur/DispositionCadreEditeur.h"
#include "controls/enveloppes/BarreDefilementSkin.h"

enum class TBRModeEditeur { BRMVisualisation, BRMConception };
enum class TBRTypeEditeur { BRAucun, BRBoite, BRInformation, BRConfirmation, BRAide };

// The page: its size and margins in twips.
struct TEntetePage {
  Q_GADGET
  Q_PROPERTY(int Largeur MEMBER Largeur)
  Q_PROPERTY(int Hauteur MEMBER Hauteur)
  Q_PROPERTY(int MargeGauche MEMBER MargeGauche)
  Q_PROPERTY(int MargeHaut MEMBER MargeHaut)
  Q_PROPERTY(int MargeDroite MEMBER MargeDroite)
  Q_PROPERTY(int MargeBas MEMBER MargeBas)

 public:
  int Largeur = 0;
  int Hauteur = 0;
  int MargeGauche = 0;
  int MargeHaut = 0;
  int MargeDroite = 0;
  int MargeBas = 0;
  bool operator==(const TEntetePage&) const = default;
};

class TBRSkinCadreEditeur : public TBRFrame {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRSkinCadreEditeur";
  static constexpr int LargeurInitiale = 422;
  static constexpr int HauteurInitiale = 288;

  explicit TBRSkinCadreEditeur(QWidget* parent = nullptr);
  const char* ClassName() const override { return NomClasse; }
  void Construire() override;
  bool ChargerRessource() override;

  TBRModeEditeur Mode() const { return FMode; }
  void SetMode(TBRModeEditeur mode);
  TBRTypeEditeur TypeEditeur() const { return FTypeEditeur; }
  void SetTypeEditeur(TBRTypeEditeur type) { FTypeEditeur = type; }
  QString FichierRTF() const { return FFichierRTF; }
  void SetFichierRTF(const QString& nom);
  TEntetePage GetEntete() const { return FEntete; }
  // The page takes `entete`; the frame adjusts to it.
  void SetEntete(const TEntetePage& entete);
  QByteArray GetContenuRTF() const;
  // False (contents unchanged) when `rtf` cannot be read.
  bool SetContenuRTF(const QByteArray& rtf);

  // The frame's size in twips.
  int HauteurPage() const { return FHauteurPage; }
  int LargeurPage() const { return FLargeurPage; }
  int PointsParPouce() const;

  QTextBrowser* Editeur() const { return FEditeur; }
  TBRbsSkinScrollBar* ScrollBarVert() const { return FScrollBarVert; }
  TBRbsSkinScrollBar* ScrollBarHor() const { return FScrollBarHor; }

  // The folder of the RTF sheets (empty: none).
  static QString RepertoireRTF();
  static void SetRepertoireRTF(const QString& dossier);
  // Whether `nom` may name a sheet: not empty, no separator, no "..".
  static bool NomFichierValide(const QString& nom);
  // Whether `lien` is a URL to open (http or https with a host); its URL in `url`.
  static bool LienAOuvrir(const QString& lien, QUrl* url = nullptr);
  // How a link is opened (the desktop's URL handler; tests put theirs).
  static std::function<bool(const QUrl&)>& OuvreurLiens();

  // The frame's sizing: the bars hidden and placed, the page its size, the editor too.
  void DimensionnerAuCadre();
  void MAJBarres();
  // The frame (or the box that holds it) takes the page's size.
  void AjusterALaPage();

 protected:
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  void CreerControles();
  void InitialiserCadre();
  int HauteurDocument() const;
  void SuivreEditeur();
  void OuvrirLien(const QUrl& lien);

  QPointer<QTextBrowser> FEditeur;
  QPointer<TBRbsSkinScrollBar> FScrollBarHor;
  QPointer<TBRbsSkinScrollBar> FScrollBarVert;
  TBRModeEditeur FMode = TBRModeEditeur::BRMVisualisation;
  TBRTypeEditeur FTypeEditeur = TBRTypeEditeur::BRAucun;
  QString FFichierRTF;
  TEntetePage FEntete;
  int FHauteurDocument = 1;
  int FHauteurPage = 0;
  int FLargeurPage = 0;
  bool FMajVerticale = false;
  bool FMajHorizontale = false;
  bool FBarresVisibles = false;
  bool FInitialise = false;
};
