/*
 * Reads one skin file, builds from it a skin data object per window kind, and hands those objects
 * to forms, menus and callers that want pictures or colours. Initialiser loads the file and calls
 * CreerSkinDatas, where the product's manager adds its glyphs and stores each kind through
 * SetSkinData. The kind is the index into FSkinDatas, which owns the objects; FJeuxFenetres
 * separately remembers the scheme chosen for each kind, and FJeux lists the schemes that can be
 * looked up by position or name. CreerGestionSkinKV runs these steps in the required order.
 */
#include "controls/gestionskin/GestionSkin.h"

#include <QFile>
#include <algorithm>

#include "controls/images/RessourcesImages.h"
#include "controls/skin/Skinnable.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/dates/Format.h"
#include "foundation/fichiers/RepertoireProgramme.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/noyau/ExceptionsTranstypage.h"

// Only the file name is kept here; the loading waits for Initialiser, because CreerSkinDatas is
// supplied by the derived class and could not be reached from this constructor. The sorted order
// of FJeux is the one that GetNomJeuxCouleurs and GetJeuxCouleurs index.
TGestionSkin::TGestionSkin(const QString& fichierSkin, TMulticastEventsManager* evenements)
    : TImplemente(true), FCheminSkin(fichierSkin), FJeux(JeuxCouleursPredefinis()), FEvenements(evenements) {
  std::stable_sort(FJeux.begin(), FJeux.end(), TComparerJeuxCouleurs());
}

// To be called once: it puts the program's directory in front of the stored name, and a second
// call would do so again.
void TGestionSkin::Initialiser() {
  // The skin file is read once here; a missing or unreadable one is reported and the skin left out.
  FCheminSkin = AvecSeparateurFinal(RepertoireExecutable()) + FCheminSkin;
  QString message;
  QFile fichier(FCheminSkin);
  if (!fichier.exists()) {
    message = ChargerChaine(ImplGestionSkin_RS_FichierSkinAbsent);
  } else if (!fichier.open(QIODevice::ReadOnly)) {
    message = Format(ChargerChaine(ImplGestionSkin_RS_FichierSkinIllisible), {fichier.errorString()});
  } else {
    // The read is capped one byte above the largest valid size, which bounds the memory used while
    // an oversized file still shows as too long.
    try {
      // No skin file is larger than its largest body.
      FContenu = LireFichierSkin(fichier.read(TailleEnTeteSkin + TailleMaxCorpsSkin + 1));
    } catch (const Exception& e) {
      message = Format(ChargerChaine(ImplGestionSkin_RS_FichierSkinIllisible), {e.Message()});
    }
  }
  // Every failure above ends here with an empty path and no contents. CreerSkinData then returns
  // objects without the file's contents, and the start continues with the glyphs from the
  // resources.
  if (!message.isEmpty()) {
    FCheminSkin.clear();
    FContenu.reset();
    AfficherMessageSimple(true, message, QString(), GenreMessage::Erreur, BoutonsMessage::Fermer);
  }
  CreerSkinDatas();
  if (FEvenements) EvenementJeuCouleursFenetre(*FEvenements).Add(this, &TGestionSkin::SurChangementJeu);
}

// The events manager is used again here, so one given to the constructor must outlive this object.
TGestionSkin::~TGestionSkin() {
  if (FEvenements) EvenementJeuCouleursFenetre(*FEvenements).Remove(this, &TGestionSkin::SurChangementJeu);
}

// Only kind 1 follows the event; kind 0 keeps its scheme. The lookup that may return null lets an
// event pass when that kind does not exist.
void TGestionSkin::SurChangementJeu(const TJeuxCouleurs& jeu) {
  if (TBRbsSkinData* skin = SkinDataOuNul(1)) skin->SetSkinJeuxCouleurs(jeu);
}

// Each call makes a separate object from the contents already parsed, so several kinds share one
// reading of the file but can take different schemes.
std::unique_ptr<TBRbsSkinData> TGestionSkin::CreerSkinData() {
  auto skin = std::make_unique<TBRbsSkinData>();
  if (!FCheminSkin.isEmpty() && FContenu) skin->ChargerContenu(*FContenu);
  return skin;
}

void TGestionSkin::RechargerImages() {
  for (const auto& skin : FSkinDatas)
    if (skin) skin->RechargerImages();
}

// Null stands both for an index outside the list and for an empty slot left by SetSkinData, so
// callers need a single test.
TBRbsSkinData* TGestionSkin::SkinDataOuNul(int index) const {
  return index >= 0 && index < int(FSkinDatas.size()) ? FSkinDatas[std::size_t(index)].get() : nullptr;
}

// The strict lookup: with two kinds, index 2 throws. A slot inside the list that was never filled
// still comes back as null.
TBRbsSkinData* TGestionSkin::GetSkinData(int index) {
  if (index < 0 || index >= int(FSkinDatas.size()))
    throw EListError(Format(ChargerChaine(ImplGestionSkin_RS_GenreHorsLimites), {index}));
  return FSkinDatas[std::size_t(index)].get();
}

// Takes ownership of a non-null object and restarts it in the olive scheme, so a window scheme has
// to be set after this call, not before. Pointers obtained earlier for the same kind no longer
// hold once it is replaced.
void TGestionSkin::SetSkinData(int index, std::unique_ptr<TBRbsSkinData> skinData) {
  if (index < 0) throw EListError(Format(ChargerChaine(ImplGestionSkin_RS_GenreHorsLimites), {index}));
  AjouterImagesCommunes(skinData.get());
  skinData->SetSkinJeuxCouleurs(JeuCouleursOlive());
  // The list grows but never shrinks: storing kind 3 when there are two makes four slots, with
  // slot 2 null.
  if (index >= int(FSkinDatas.size())) FSkinDatas.resize(std::size_t(index) + 1);
  FSkinDatas[std::size_t(index)] = std::move(skinData);  // the former one is freed
}

QWidget* TGestionSkin::CreerFiche(const TFabriqueFiche& fabrique, QObject* proprietaire, int index) {
  QWidget* fiche = fabrique(proprietaire);
  AppliquerSkinData(fiche, index);
  return fiche;
}

QWidget* TGestionSkin::CreateForm(const std::function<QWidget*()>& creer) {
  QWidget* fiche = creer();
  AppliquerSkinData(fiche, 1);
  return fiche;
}

// The cast goes sideways from QWidget to the skin interface, so it depends on the form's real
// class. A null form fails it too and raises the same exception.
void TGestionSkin::AppliquerSkinData(QWidget* fiche, int index) {
  auto* skinnable = dynamic_cast<ISkinnable*>(fiche);
  if (!skinnable) throw EIntfCastError(ChargerChaine(ImplGestionSkin_RS_FicheNonSkinnable));
  skinnable->SetBRSkinData(GetSkinData(index));
}

// Copies the colours of the kind's present scheme into the menu, so a later scheme change needs
// another call. An unknown kind or a null menu changes nothing.
void TGestionSkin::AppliquerCouleursMenu(TBRPopupMenu* menu, int index) {
  TBRbsSkinData* skin = SkinDataOuNul(index);
  if (!skin || !menu) return;
  const TCouleursMenuSkin c = TBRSkinPopupMenu::CouleursSkin(skin->SkinJeuxCouleurs(), false);
  menu->SetDegrade(false);
  menu->Color = c.Color, menu->BarColor = c.BarColor;
  menu->SelectedColor = c.SelectedColor, menu->SelectedBorderColor = c.SelectedBorderColor;
  menu->SeparatorColor = c.SeparatorColor;
}

void TGestionSkin::AppliquerCouleursMenuDegrade(TBRPopupMenu* menu, int index) {
  TBRbsSkinData* skin = SkinDataOuNul(index);
  if (!skin || !menu) return;
  const TJeuxCouleurs& jeu = skin->SkinJeuxCouleurs();
  const TCouleursMenuSkin c = TBRSkinPopupMenu::CouleursSkin(jeu, true);
  menu->SetDegrade(true);
  menu->EndGradientColor = c.EndGradientColor;
  menu->Color = c.Color;
  menu->SetBarWidth(10);
  // The gradient version takes its bar colour straight from the scheme's CouleurMoyen1, not from
  // the computed menu colours as the plain version does.
  menu->BarColor = jeu.CouleurMoyen1;
  menu->SelectedColor = c.SelectedColor, menu->SelectedBorderColor = c.SelectedBorderColor;
  menu->SeparatorColor = c.SeparatorColor;
}

TGraphique* TGestionSkin::GetImageParNom(const QString& nom, int index) {
  TBRbsSkinData* skin = SkinDataOuNul(index);
  return skin ? skin->GetImageParNom(nom) : nullptr;
}

void TGestionSkin::GetJeuxCouleursSkinData(int index, TJeuxCouleurs& jeux) {
  jeux = GetSkinData(index)->SkinJeuxCouleurs();
}

// Gives the scheme recorded by SetJeuxCouleursFenetre, and throws when none was recorded even if
// the kind has skin data. GetJeuxCouleursSkinData reads the scheme from the skin data instead.
void TGestionSkin::GetJeuxCouleursFenetre(int index, TJeuxCouleurs& jeux) {
  const auto i = FJeuxFenetres.constFind(index);
  if (i == FJeuxFenetres.cend()) throw EListError(Format(ChargerChaine(ImplGestionSkin_RS_GenreSansJeu), {index}));
  jeux = *i;
}

void TGestionSkin::SetJeuxCouleursFenetre(int index, const TJeuxCouleurs& jeux) {
  // Looked up first so that a kind outside the list throws before anything is recorded.
  TBRbsSkinData* skin = GetSkinData(index);
  FJeuxFenetres.insert(index, jeux);
  skin->SetSkinJeuxCouleurs(jeux);
}

// The picture is loaded afresh and returned by value; it is not added to the kind's skin data.
TGraphique TGestionSkin::ChargerImageRecoloree(const QString& nomRessource, int index, bool changeSeulement) {
  TGraphique image = ChargerGraphiqueRessource(TClasseGraphique::Bitmap, nomRessource);
  GetSkinData(index)->ChangerCouleursImages(image, JeuCouleursOlive(), nullptr, changeSeulement);
  return image;
}

// Called from SetSkinData, so these glyphs reach every kind stored, whichever class built it. The
// last argument is the one CreerSkinDatas fills from Recolorer.
void TGestionSkin::AjouterImagesCommunes(TBRbsSkinData* skinData) {
  if (!skinData) return;
  for (const QString& nom : TGestionSkinKV::GlyphesCommuns())
    skinData->AjouterImage(ChargerGraphiqueRessource(TClasseGraphique::Bitmap, nom), nom, false);
}

// A position past the end gives an empty name and no exception, so a caller can count up from 0
// until the name is empty. Only a negative one throws.
void TGestionSkin::GetNomJeuxCouleurs(int index, QString& nom) {
  if (index < 0) throw ERangeError(Format(ChargerChaine(ImplGestionSkin_RS_IndexJeuHorsLimites), {index}));
  nom = index < FJeux.size() ? FJeux[index].Nom : QString();
}

// Case is ignored by lowering both names before the comparison. On false, the caller's scheme is
// left as it was.
bool TGestionSkin::GetJeuxCouleursParNom(const QString& nom, TJeuxCouleurs& jeux) {
  for (const TJeuxCouleurs& jeu : FJeux)
    if (QString::localeAwareCompare(jeu.Nom.toLower(), nom.toLower()) == 0) {
      jeux = jeu;
      return true;
    }
  return false;
}

// Past the end this gives the Souris scheme, so the end of the list can be recognised only through
// GetNomJeuxCouleurs.
void TGestionSkin::GetJeuxCouleurs(int index, TJeuxCouleurs& jeux) {
  if (index < 0) throw ERangeError(Format(ChargerChaine(ImplGestionSkin_RS_IndexJeuHorsLimites), {index}));
  jeux = index < FJeux.size() ? FJeux[index] : JeuCouleursSouris();
}

// ---- The product's manager ----

const std::vector<TGestionSkinKV::TGlyphe>& TGestionSkinKV::GlyphesGenre(int genre) {
  // The two strings of an entry are the same except in the DeployerPourListe and DeployerPourLigne
  // pair, which is why both are written out. The flag is true for five course glyphs and is passed
  // on to AjouterImage.
  static const std::vector<TGlyphe> genre0 = {
      {"+AjoutItem", "+AjoutItem", false},
      {"+RetraitItem", "+RetraitItem", false},
      {"BtnVide", "BtnVide", false},
      {"Btn3Points", "Btn3Points", false},
      {"Btn3PointsPetit", "Btn3PointsPetit", false},
      {"ModifEnMultiSelection", "ModifEnMultiSelection", false},
      {"FlecheVersLeHautPourListe", "FlecheVersLeHautPourListe", false},
      {"FlecheVersLeBasPourListe", "FlecheVersLeBasPourListe", false},
      {"crayon", "crayon", false},
      {"DeployerDetailLigne", "DeployerDetailLigne", false},
      {"choixFamille", "choixFamille", false},
      {"IntervertirColonne", "IntervertirColonne", false},
      {"CumulSombre", "CumulSombre", false},
      {"CumulFonce", "CumulFonce", false},
      {"CumulMoyen", "CumulMoyen", false},
      {"CumulClair", "CumulClair", false},
      {"CumulLight", "CumulLight", false},
      {"CumulerListe", "CumulerListe", false},
      {"BtnPeriodeSkine", "BtnPeriodeSkine", false},
      {"DeployerPourListe", "DeployerPourLigne", false},
      {"DeployerDetailLigneFerme", "DeployerDetailLigneFerme", false},
      {"DeployerDetailLigneOuvert", "DeployerDetailLigneOuvert", false},
      {"InsererImage", "InsererImage", false},
      {"CorrecteurOrthographe", "CorrecteurOrthographe", false},
      {"AfficherCoursPromo+TD", "AfficherCoursPromo+TD", true},
      {"AfficherCoursTD+Promo", "AfficherCoursTD+Promo", true},
      {"AfficherCoursTD+TD", "AfficherCoursTD+TD", true},
      {"AfficherCoursGroupe+Promo+TD", "AfficherCoursGroupe+Promo+TD", true},
      {"BtnCoursNonPlaces", "BtnCoursNonPlaces", true},
      {"Corbeille", "Corbeille", false},
      {"Duplication", "Duplication", false},
      {"AfficherCours+DemandeReservation", "AfficherCours+DemandeReservation", false},
      {"OeilPourScrollInactif", "OeilPourScrollInactif", false},
      {"PortraitSilhouette", "PortraitSilhouette", false},
      {"CumulSombre1Etat", "CumulSombre1Etat", false},
      {"CumulFonce1Etat", "CumulFonce1Etat", false},
      {"CumulMoyen1Etat", "CumulMoyen1Etat", false},
      {"CumulClair1Etat", "CumulClair1Etat", false},
      {"MasquerCoursAnnules", "MasquerCoursAnnules", false},
      {"PassageAuPrecedent", "PassageAuPrecedent", false},
      {"PassageAuSuivant", "PassageAuSuivant", false},
  };
  // For this kind each glyph has the same name as its resource and none sets the flag, so a plain
  // list of names is expanded once, on first use.
  static const std::vector<TGlyphe> genre1 = [] {
    std::vector<TGlyphe> g;
    for (const char* nom : {"+AjoutItem",
                            "+RetraitItem",
                            "BtnVide",
                            "BtnListeVide",
                            "Btn3Points",
                            "Btn3PointsPetit",
                            "ModifEnMultiSelection",
                            "TriCurseur",
                            "FlecheVersLeHautPourListe",
                            "FlecheVersLeBasPourListe",
                            "AgrandissementFicheCours",
                            "crayon",
                            "DeployerDetailLigne",
                            "CumulFonce",
                            "CumulMoyen",
                            "CumulClair",
                            "CumulLight",
                            "CumulerListe",
                            "BtnPeriodeSkine",
                            "choixFamille",
                            "IntervertirColonne",
                            "IntervertirLigneDerriere",
                            "IntervertirLigneDevant",
                            "DeployerDetailLigneFerme",
                            "DeployerDetailLigneOuvert",
                            "TriPourParametres",
                            "TexteCentre",
                            "TexteFerGauche",
                            "TexteFerDroite",
                            "OeilPourScrollInactif",
                            "Rotation+90",
                            "Rotation-90",
                            "PortraitSilhouette"})
      g.push_back({nom, nom, false});
    return g;
  }();
  // Any kind other than 0 gets the second list.
  return genre == 0 ? genre0 : genre1;
}

const QStringList& TGestionSkinKV::GlyphesCommuns() {
  static const QStringList communs = {
      QStringLiteral("CroixPourFermetureFenetre"),   QStringLiteral("MonsieurFiche"),
      QStringLiteral("OutilsPourBandeauTitre"),      QStringLiteral("PhotoPourBandeauTitre"),
      QStringLiteral("ContactPourBandeauTitre"),     QStringLiteral("PunaisePourBandeauTitre"),
      QStringLiteral("AssistantSaisieAppreciation"), QStringLiteral("PleinEcranPourBandeauTitre")};
  return communs;
}

// Each object takes the file's contents first, then its own glyphs, and SetSkinData adds the
// common ones last. It must be complete before the move, which leaves the local pointer null.
void TGestionSkinKV::CreerSkinDatas() {
  for (int genre : {0, 1}) {
    std::unique_ptr<TBRbsSkinData> skin = CreerSkinData();
    for (const TGlyphe& g : GlyphesGenre(genre))
      skin->AjouterImage(ChargerGraphiqueRessource(TClasseGraphique::Bitmap, QString::fromLatin1(g.Ressource)),
                         QString::fromLatin1(g.Nom), g.Recolorer);
    SetSkinData(genre, std::move(skin));
  }
}

IPtr<TGestionSkinKV> CreerGestionSkinKV(const QString& fichierSkin, TMulticastEventsManager* evenements) {
  IPtr<TGestionSkinKV> gestion(Creer<TGestionSkinKV>(fichierSkin, evenements));
  // Initialised before it is published, so a manager found through the service already has its
  // kinds. The registration lasts until it is removed by its IID, as ArreterSkinControleur does.
  gestion->Initialiser();
  AjouterService<IGestionSkin>(gestion.get());
  return gestion;
}

IPtr<IGestionSkin> GetGestionSkin() { return GetService<IGestionSkin>(); }
