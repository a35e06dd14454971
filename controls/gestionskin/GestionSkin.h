#pragma once
// The skin manager: one skin data per window kind, loaded from the skin
// file beside the program and furnished with the product's named glyphs,
// the colour set of each kind, the predefined sets by name, the forms'
// skin data and the pop-up menus' colours. Registered under IGestionSkin.
//
// Kind 1 is the default kind; TGestionSkinKV also creates kind 0.
// A missing, unreadable or corrupt skin file is reported once through the
// simple-message service; the skin data are then created empty and the
// program goes on unskinned. Skin data are QObjects held by the forms
// through QPointer: once the manager frees them, forms read none.
// Main thread only.

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/images/Graphique.h"
#include "controls/menus/BRPopupMenu.h"
#include "controls/skin/BRbsSkinData.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/MulticastEvent.h"
#include "foundation/noyau/ObjetInterfacable.h"

RESOURCESTRING(ImplGestionSkin_RS_FichierSkinAbsent, "Le fichier de skin n'est pas installé !");
RESOURCESTRING(ImplGestionSkin_RS_FichierSkinIllisible, "Le fichier de skin n'est pas installé ! (%s)");
RESOURCESTRING(ImplGestionSkin_RS_GenreHorsLimites, "Genre de fenêtre hors limites (%d).");
RESOURCESTRING(ImplGestionSkin_RS_GenreSansJeu, "Aucun jeu de couleurs pour le genre de fenêtre %d.");
RESOURCESTRING(ImplGestionSkin_RS_FicheNonSkinnable, "La fiche n'accepte pas de skin.");
RESOURCESTRING(ImplGestionSkin_RS_IndexJeuHorsLimites, "Index de jeu de couleurs hors limites (%d).");

inline constexpr const char* NomFichierSkinKV = "KVSkin2012.skn";

using TFabriqueFiche = std::function<QWidget*(QObject* proprietaire)>;

struct IGestionSkin : IInterface {
  static constexpr TGUID IID = "{963E875E-9014-4F46-8E76-BC030FBE1F9A}"_guid;
  using Parent = IInterface;
  virtual std::unique_ptr<TBRbsSkinData> CreerSkinData() = 0;
  virtual void RechargerImages() = 0;
  virtual TBRbsSkinData* GetSkinData(int index) = 0;
  virtual QWidget* CreerFiche(const TFabriqueFiche& fabrique, QObject* proprietaire, int index) = 0;
  // `creer` makes the form through the application (which owns it); then kind 1's skin data.
  virtual QWidget* CreateForm(const std::function<QWidget*()>& creer) = 0;
  virtual void AppliquerSkinData(QWidget* fiche, int index) = 0;
  virtual void AppliquerCouleursMenu(TBRPopupMenu* menu, int index) = 0;
  virtual void AppliquerCouleursMenuDegrade(TBRPopupMenu* menu, int index) = 0;
  virtual TGraphique* GetImageParNom(const QString& nom, int index) = 0;
  virtual void GetJeuxCouleursSkinData(int index, TJeuxCouleurs& jeux) = 0;
  virtual TBRbsSkinData* GetSkinDataDefaut() = 0;
  virtual void GetJeuxCouleursFenetre(int index, TJeuxCouleurs& jeux) = 0;
  virtual void SetJeuxCouleursFenetre(int index, const TJeuxCouleurs& jeux) = 0;
  virtual TGraphique ChargerImageRecoloree(const QString& nomRessource, int index, bool changeSeulement) = 0;
  virtual void AjouterImagesCommunes(TBRbsSkinData* skinData) = 0;
  virtual int GetNbJeuxCouleurs() = 0;
  virtual void GetNomJeuxCouleurs(int index, QString& nom) = 0;
  virtual bool GetJeuxCouleursParNom(const QString& nom, TJeuxCouleurs& jeux) = 0;
  virtual void GetJeuxCouleurs(int index, TJeuxCouleurs& jeux) = 0;

 protected:
  ~IGestionSkin() = default;
};

class TGestionSkin : public TImplemente<TObjetInterfacable, IGestionSkin> {
 public:
  static constexpr const char* NomClasse = "TGestionSkin";

  // `fichierSkin` is looked for in the program folder. Call Initialiser()
  // once constructed (it runs the subclass's CreerSkinDatas).
  TGestionSkin(const QString& fichierSkin, TMulticastEventsManager* evenements);
  ~TGestionSkin() override;
  void Initialiser();

  std::unique_ptr<TBRbsSkinData> CreerSkinData() override;
  void RechargerImages() override;
  TBRbsSkinData* GetSkinData(int index) override;
  QWidget* CreerFiche(const TFabriqueFiche& fabrique, QObject* proprietaire, int index) override;
  QWidget* CreateForm(const std::function<QWidget*()>& creer) override;
  void AppliquerSkinData(QWidget* fiche, int index) override;
  void AppliquerCouleursMenu(TBRPopupMenu* menu, int index) override;
  void AppliquerCouleursMenuDegrade(TBRPopupMenu* menu, int index) override;
  TGraphique* GetImageParNom(const QString& nom, int index) override;
  void GetJeuxCouleursSkinData(int index, TJeuxCouleurs& jeux) override;
  TBRbsSkinData* GetSkinDataDefaut() override { return GetSkinData(1); }
  void GetJeuxCouleursFenetre(int index, TJeuxCouleurs& jeux) override;
  void SetJeuxCouleursFenetre(int index, const TJeuxCouleurs& jeux) override;
  TGraphique ChargerImageRecoloree(const QString& nomRessource, int index, bool changeSeulement) override;
  void AjouterImagesCommunes(TBRbsSkinData* skinData) override;
  int GetNbJeuxCouleurs() override { return int(FJeux.size()); }
  void GetNomJeuxCouleurs(int index, QString& nom) override;
  bool GetJeuxCouleursParNom(const QString& nom, TJeuxCouleurs& jeux) override;
  void GetJeuxCouleurs(int index, TJeuxCouleurs& jeux) override;

  // The skin file's path, empty when it was missing or unreadable.
  const QString& CheminSkin() const { return FCheminSkin; }
  int NombreSkinDatas() const { return int(FSkinDatas.size()); }

 protected:
  virtual void CreerSkinDatas() = 0;
  // Replaces kind `index` (freeing the former one), with the common glyphs and "Olive" as first set.
  void SetSkinData(int index, std::unique_ptr<TBRbsSkinData> skinData);

 private:
  void SurChangementJeu(const TJeuxCouleurs& jeu);
  TBRbsSkinData* SkinDataOuNul(int index) const;

  QString FCheminSkin;
  std::optional<TContenuSkin> FContenu;
  std::vector<std::unique_ptr<TBRbsSkinData>> FSkinDatas;
  QList<TJeuxCouleurs> FJeux;
  QMap<int, TJeuxCouleurs> FJeuxFenetres;
  TMulticastEventsManager* FEvenements = nullptr;
};

// The product's manager: kinds 0 and 1 with their glyph tables.
class TGestionSkinKV : public TGestionSkin {
 public:
  static constexpr const char* NomClasse = "TGestionSkinKV";
  using TGestionSkin::TGestionSkin;

  struct TGlyphe {
    const char* Ressource;
    const char* Nom;
    bool Recolorer;
  };
  static const std::vector<TGlyphe>& GlyphesGenre(int genre);
  static const QStringList& GlyphesCommuns();

 protected:
  void CreerSkinDatas() override;
};

// A manager created, initialised and registered (the caller keeps a reference).
IPtr<TGestionSkinKV> CreerGestionSkinKV(const QString& fichierSkin = QString::fromLatin1(NomFichierSkinKV),
                                        TMulticastEventsManager* evenements = nullptr);
// The registered manager, or null.
IPtr<IGestionSkin> GetGestionSkin();
