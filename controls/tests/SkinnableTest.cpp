/*
 * Checks how a skin set on one control spreads through a widget tree and how it is lost again. The
 * fixture puts a panel inside a plain container and a button beside it, all under one window, so a
 * skin has to cross a widget that cannot hold one. Descendants without a skin take the one handed
 * down, while those that have one keep it. Controls added later find theirs through their
 * ancestors, and a counter in the initialise callback shows how often a control was told.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "controls/skin/Skinnable.h"
#include "controls/tests/OutilsControles.h"

namespace {

// A product control and a skin-engine control, each counting its announcements.
class TPanneauSkinnable : public QWidget, public TImplementeSkinnable<TBRCustomSkinnable> {
 public:
  // QWidget comes first in the base list, so the widget is already built when the skinnable part
  // receives it.
  explicit TPanneauSkinnable(QWidget* parent = nullptr) : QWidget(parent), TImplementeSkinnable(this) {
    SetOnInitialiseSkinData([this](TBRbsSkinData*) { ++Annonces; });
  }
  int Annonces = 0;
};

class TBoutonPack : public QWidget, public TBaseControleSkinPack, public TImplementeSkinnable<TBRBSCustomSkinnable> {
 public:
  explicit TBoutonPack(QWidget* parent = nullptr) : QWidget(parent), TImplementeSkinnable(this) {
    // An index other than -1, so that a reset of it can be seen.
    SetIndexElement(3);
    SetOnInitialiseSkinData([this](TBRbsSkinData*) { ++Annonces; });
  }
  int Annonces = 0;
};

// A skinnable widget of no engine kind.
class TAutre : public QWidget, public TImplementeSkinnable<TBRBSCustomSkinnable> {
 public:
  explicit TAutre(QWidget* parent = nullptr) : QWidget(parent), TImplementeSkinnable(this) {}
};

// A window, a plain container, and skinnable controls inside both.
class Skinnable : public testing::Test {
 protected:
  Skinnable()
      : Fenetre(new TPanneauSkinnable),
        Conteneur(new QWidget(Fenetre.get())),
        Panneau(new TPanneauSkinnable(Conteneur)),
        SousPanneau(new TPanneauSkinnable(Panneau)),
        Bouton(new TBoutonPack(Fenetre.get())) {}
  // The smart pointer owns only the window, which deletes the others as its children. The skins
  // are declared after it and so are destroyed first, while controls may still refer to them.
  std::unique_ptr<TPanneauSkinnable> Fenetre;
  QWidget* Conteneur;
  TPanneauSkinnable* Panneau;
  TPanneauSkinnable* SousPanneau;
  TBoutonPack* Bouton;
  TBRbsSkinData A, B;
};

TEST_F(Skinnable, LaFenetreTransmetASesDescendants) {
  EXPECT_NE(dynamic_cast<ISkinnable*>(static_cast<QWidget*>(Panneau)), nullptr);
  EXPECT_EQ(dynamic_cast<ISkinnable*>(Conteneur), nullptr);
  Fenetre->SetBRSkinData(&A);
  for (ISkinnable* s : std::initializer_list<ISkinnable*>{Fenetre.get(), Panneau, SousPanneau, Bouton})
    EXPECT_EQ(s->GetBRSkinData(), &A);
  EXPECT_EQ(Panneau->Annonces, 1);
  TBRbsSkinData* trouvee = nullptr;
  // The search can start from a widget that is not skinnable and climbs to the window to find the
  // skin.
  EXPECT_TRUE(TOutilSkinnable::ChercherSkinData(Conteneur, trouvee));
  EXPECT_EQ(trouvee, &A);
}

TEST_F(Skinnable, UnEnfantQuiADejaASaSkinLaGarde) {
  Panneau->SetBRSkinData(&A);
  Fenetre->SetBRSkinData(&B);
  EXPECT_EQ(Panneau->GetBRSkinData(), &A);
  // The inner panel got A from its parent, not directly, and that is enough to keep B out.
  EXPECT_EQ(SousPanneau->GetBRSkinData(), &A);
  EXPECT_EQ(Bouton->GetBRSkinData(), &B);
}

TEST_F(Skinnable, LaMemeSkinDeuxFois) {
  Fenetre->SetBRSkinData(&A);
  Fenetre->SetBRSkinData(&A);
  // A panel ignores a skin it already has and does not hand it down again. The button announces
  // each direct call, hence its count of 3.
  EXPECT_EQ(Fenetre->Annonces, 1);
  Bouton->SetBRSkinData(&A);
  Bouton->SetBRSkinData(&A);
  EXPECT_EQ(Bouton->Annonces, 3);  // handed down once, then twice directly
}

TEST_F(Skinnable, ResetSkinData) {
  Fenetre->SetBRSkinData(&A);
  // With true the reset also clears the descendants; with false, further down, the window loses
  // its skin but the button keeps A.
  Panneau->ResetSkinData(true);
  EXPECT_EQ(Panneau->GetBRSkinData(), nullptr);
  EXPECT_EQ(SousPanneau->GetBRSkinData(), nullptr);
  Fenetre->ResetSkinData(false);
  EXPECT_FALSE(Fenetre->IsInitialized());
  EXPECT_EQ(Bouton->GetBRSkinData(), &A);
  Bouton->ResetSkinData(true);
  EXPECT_EQ(Bouton->GetBRSkinData(), nullptr);
  EXPECT_EQ(Bouton->IndexElement(), -1);
  TAutre autre;
  autre.SetBRSkinData(&A);
  // A control of neither engine kind does not take the skin, even when it is set directly.
  EXPECT_EQ(autre.GetBRSkinData(), nullptr);
}

TEST_F(Skinnable, UnControleCreeOuDeplacePlusTardPrendLaSkinDeSonAncetre) {
  Fenetre->SetBRSkinData(&A);
  auto* tardif = new TPanneauSkinnable(Conteneur);
  EXPECT_FALSE(tardif->IsInitialized());
  Fenetre->show();
  // Construction alone does not look for a skin; the control has its ancestor's once shown.
  tardif->show();
  EXPECT_EQ(tardif->GetBRSkinData(), &A);

  TPanneauSkinnable ailleurs;
  ailleurs.SetBRSkinData(&B);
  auto* deplace = new TPanneauSkinnable;
  EXPECT_FALSE(deplace->Skinnable()->Init());
  // Changing parent is enough here, with no show. Before it, Init() returned false because there
  // was no ancestor to search.
  deplace->setParent(&ailleurs);
  EXPECT_EQ(deplace->GetBRSkinData(), &B);
}

TEST_F(Skinnable, UneSkinLibereeSeLitCommeAucune) {
  auto* volatile_ = new TBRbsSkinData;
  Fenetre->SetBRSkinData(volatile_);
  delete volatile_;
  // Controls may outlive their skin: both the window and those it was handed down to then read
  // null, not a dangling pointer.
  EXPECT_EQ(Fenetre->GetBRSkinData(), nullptr);
  EXPECT_EQ(Bouton->GetBRSkinData(), nullptr);
  EXPECT_FALSE(Panneau->IsInitialized());
}

// Calls `action` while its parent is being destroyed.
class TEspion : public QWidget {
 public:
  TEspion(QWidget* parent, std::function<void()> action) : QWidget(parent), FAction(std::move(action)) {}
  ~TEspion() override { FAction(); }

 private:
  std::function<void()> FAction;
};

TEST_F(Skinnable, UnWidgetEnDestructionNEstPlusAtteint) {
  Fenetre->SetBRSkinData(&A);
  // Without this reset the panel would keep A as its own, and the test would pass without proving
  // anything about destruction.
  Panneau->ResetSkinData(true);
  int recues = 0;
  // Qt deletes children in creation order, so the spy hands down B while the control after it is
  // still alive, without a skin, under a parent being destroyed.
  new TEspion(Panneau, [&] { Fenetre->SetBRSkinData(&B); });
  auto* apres = new TPanneauSkinnable(Panneau);  // destroyed after the spy
  apres->SetOnInitialiseSkinData([&](TBRbsSkinData*) { ++recues; });
  delete Panneau;
  EXPECT_EQ(recues, 0);
  EXPECT_EQ(Bouton->GetBRSkinData(), &A);  // kept its own
  EXPECT_EQ(Fenetre->GetBRSkinData(), &B);
}

}  // namespace
