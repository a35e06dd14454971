/*
 * Checks how a skinned list and the inner list it contains pass events to each other. Handlers are
 * set on the outer list with a sender argument, then the matching sender-less event is raised on
 * the inner list, its columns or its grid model, and the handler's trace shows who was named as
 * sender. Other tests cover the answers given when no handler is set, the context menu, drags that
 * land on child widgets, and the recolouring of button and cursor pictures when a skin is
 * attached. They share one fixture, whose list must be sized, shown and filled before cell
 * positions mean anything.
 */
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QMimeData>
#include <QTest>

#include "controls/images/RessourcesImages.h"
#include "lists/skinliste/SkinListe.h"
#include "lists/tests/OutilsListes.h"

namespace {

// A skinned list of 300 × 200, three columns of 64, five data rows.
struct TListeEvenements {
  // Must stay declared before L: members are built in declaration order, and L is initialised from
  // this list.
  TBRSkinListe Liste;
  TTesselStringList* L;
  QStringList Traces;
  TListeEvenements() : L(Liste.Liste()) {
    Liste.resize(300, 200);
    Liste.show();
    for (const char* nom : {"A", "B", "C"}) Liste.Colonnes().AjouterColonne(nom, 64, nullptr, nullptr, nullptr, nullptr);
    // The count leaves out the title row, so row 0 holds the titles and the data rows are 1 to 5.
    L->MettreAJourNombreLignes(5, 0);
  }
  // Records the event's name with whether its sender is the skinned list ("liste") or the inner one ("interne").
  void Noter(const char* nom, QObject* sender) {
    // The address alone decides the suffix, so a null or foreign sender ends up as ":autre" and
    // fails the comparison with the expected trace.
    Traces << QString::fromLatin1(nom) + (sender == &Liste ? ":liste" : sender == L ? ":interne" : ":autre");
  }
};

// Every inner event comes to the skinned list's handler with the skinned
// list as sender, except the edition's continuation and ends (the inner list).
TEST(SkinListeEvenements, ReleveesAvecLaListeCommeEmetteur) {
  TListeEvenements e;
  TBRSkinListe& s = e.Liste;
  TTesselStringList* l = e.L;
  // The generic lambda names the sender and swallows whatever arguments follow, so one helper fits
  // the void events whatever their signature. The fixture is captured by reference and the name by
  // copy, as the name is a parameter that is gone once the helper returns.
  auto noter = [&e](const char* nom) { return [&e, nom](QObject* sender, auto&&...) { e.Noter(nom, sender); }; };
  // Answers false because an unhandled request answers true (see ReponsesParDefaut): a false seen
  // on the inner side can then come only from this handler.
  auto requete = [&e](const char* nom) {
    return [&e, nom](QObject* sender, TListCoord) {
      e.Noter(nom, sender);
      return false;
    };
  };
  s.SurSauverPointeurs = noter("SurSauverPointeurs");
  s.SurAccederAuPremier = noter("SurAccederAuPremier");
  s.SurAvancer = noter("SurAvancer");
  s.SurRestaurerPointeurs = noter("SurRestaurerPointeurs");
  s.OnDrawCell = noter("OnDrawCell");
  s.OnPreTopLeftChanged = noter("OnPreTopLeftChanged");
  s.OnTopLeftChanged = noter("OnTopLeftChanged");
  s.SurDecalageHorizontal = noter("SurDecalageHorizontal");
  s.OnRowMoved = noter("OnRowMoved");
  s.OnColumnMoved = noter("OnColumnMoved");
  s.SurTailleColonneChangee = noter("SurTailleColonneChangee");
  s.OnColWidthsChanged = noter("OnColWidthsChanged");
  s.OnRowHeightsChanged = noter("OnRowHeightsChanged");
  s.OnRowCountChanged = noter("OnRowCountChanged");
  s.SurSelection = noter("SurSelection");
  s.SurSuppression = noter("SurSuppression");
  s.OnClick = noter("OnClick");
  s.OnDblClick = noter("OnDblClick");
  s.OnMouseDown = noter("OnMouseDown");
  s.OnMouseUp = noter("OnMouseUp");
  s.SurDeplacement = noter("SurDeplacement");
  s.OnMouseEnter = noter("OnMouseEnter");
  s.OnMouseLeave = noter("OnMouseLeave");
  s.SurModification = noter("SurModification");
  s.SurAccederCouleursFantome = noter("SurAccederCouleursFantome");
  s.SurTerminerEdition = noter("SurTerminerEdition");
  s.SurContinuerEdition = noter("SurContinuerEdition");
  s.SurRequeteSelection = requete("SurRequeteSelection");
  s.SurRequeteSuppression = requete("SurRequeteSuppression");
  s.SurRequeteDeplacement = requete("SurRequeteDeplacement");
  s.SurRequeteCreation = requete("SurRequeteCreation");
  s.SurRequeteModification = requete("SurRequeteModification");
  // 2 differs from the default answer -1, which proves that the handler's result travels back and
  // not just the call.
  s.SurParseur = [&e](QObject* sender, const QString&) {
    e.Noter("SurParseur", sender);
    return 2;
  };
  s.SurAccederInfoFantome = [&e](QObject* sender, int32_t, int32_t) {
    e.Noter("SurAccederInfoFantome", sender);
    return QStringLiteral("fantome");
  };
  s.OnTesselHint = [&e](QObject* sender, int32_t, int32_t) {
    e.Noter("OnTesselHint", sender);
    return QStringLiteral("bulle");
  };
  // False again differs from the default, which is true when no handler is set.
  s.SurTerminerCreation = [&e](QObject* sender) {
    e.Noter("SurTerminerCreation", sender);
    return false;
  };

  // Pairs the exact trace expected with the inner event that must cause it. The events are called
  // directly, without a sender, so the forwarding code has to supply it. Events that return a
  // value also check that value inside the lambda.
  const struct {
    const char* Attendu;
    std::function<void()> Declencher;
  } cas[] = {
      {"SurSauverPointeurs:liste", [&] { l->SurSauverPointeurs(); }},
      {"SurAccederAuPremier:liste", [&] { l->SurAccederAuPremier(0, 1); }},
      {"SurAvancer:liste", [&] { l->SurAvancer(0, 2); }},
      {"SurRestaurerPointeurs:liste", [&] { l->SurRestaurerPointeurs(); }},
      {"OnDrawCell:liste", [&] { l->OnDrawCell(0, 1, 0, QRect()); }},
      {"OnPreTopLeftChanged:liste", [&] { l->OnPreTopLeftChanged({0, 1}, {0, 2}); }},
      {"OnTopLeftChanged:liste", [&] { l->OnTopLeftChanged(); }},
      {"SurDecalageHorizontal:liste", [&] { l->SurDecalageHorizontal(3); }},
      {"OnRowMoved:liste", [&] { l->OnRowMoved(1, 2); }},
      {"OnColumnMoved:liste", [&] { e.Liste.Colonnes().OnColumnMoved(1, 2); }},
      {"SurTailleColonneChangee:liste", [&] { e.Liste.Colonnes().SurTailleColonneChangee(1); }},
      {"OnColWidthsChanged:liste", [&] { e.Liste.Modele().OnColWidthsChanged(); }},
      {"OnRowHeightsChanged:liste", [&] { e.Liste.Modele().OnRowHeightsChanged(); }},
      {"OnRowCountChanged:liste", [&] { e.Liste.Modele().OnRowCountChanged(); }},
      {"SurSelection:liste", [&] { l->SurSelection(); }},
      {"SurSuppression:liste", [&] { l->SurSuppression(); }},
      {"OnClick:liste", [&] { l->OnClick(); }},
      {"OnDblClick:liste", [&] { l->OnDblClick(); }},
      {"OnMouseDown:liste", [&] { l->OnMouseDown(Qt::LeftButton, 0, 1, 1); }},
      {"OnMouseUp:liste", [&] { l->OnMouseUp(Qt::LeftButton, 0, 1, 1); }},
      {"SurDeplacement:liste", [&] { l->SurDeplacement(Qt::LeftButton, 0, 1, 1); }},
      {"OnMouseEnter:liste", [&] { l->OnMouseEnter(); }},
      {"OnMouseLeave:liste", [&] { l->OnMouseLeave(); }},
      {"SurModification:liste", [&] { l->SurModification(); }},
      {"SurAccederCouleursFantome:liste",
       [&] {
         // The event takes the two colours as variables that a handler may overwrite, so literals
         // can't be passed here.
         TColor fond = 0, forme = 0;
         l->SurAccederCouleursFantome(fond, forme);
       }},
      {"SurRequeteSelection:liste", [&] { EXPECT_FALSE(l->SurRequeteSelection({0, 1})); }},
      {"SurRequeteSuppression:liste", [&] { EXPECT_FALSE(l->SurRequeteSuppression({0, 1})); }},
      {"SurRequeteDeplacement:liste", [&] { EXPECT_FALSE(l->SurRequeteDeplacement({0, 1})); }},
      {"SurRequeteCreation:liste", [&] { EXPECT_FALSE(l->SurRequeteCreation({0, 1})); }},
      {"SurRequeteModification:liste", [&] { EXPECT_FALSE(l->SurRequeteModification({0, 1})); }},
      {"SurParseur:liste", [&] { EXPECT_EQ(l->SurParseur("b"), 2); }},
      {"SurAccederInfoFantome:liste", [&] { EXPECT_EQ(l->SurAccederInfoFantome(0, 1), "fantome"); }},
      {"OnTesselHint:liste", [&] { EXPECT_EQ(l->OnTesselHint(0, 1), "bulle"); }},
      {"SurContinuerEdition:interne",
       [&] {
         // Passed as a variable because the event writes the move to the next cell into it.
         TListCoord offset{0, 0};
         l->SurContinuerEdition({0, 1}, tvRetour, offset);
       }},
      {"SurTerminerEdition:interne", [&] { l->SurTerminerEdition(); }},
      {"SurTerminerCreation:interne", [&] { EXPECT_FALSE(l->SurTerminerCreation()); }},
  };
  // The whole trace list is compared, not searched: an event forwarded twice, or one that sets off
  // another, fails as surely as a wrong sender. Clearing first drops what the setup or the
  // previous case recorded.
  for (const auto& c : cas) {
    e.Traces.clear();
    c.Declencher();
    EXPECT_EQ(e.Traces, QStringList{QString::fromLatin1(c.Attendu)});
  }

  // Through the inner list's own paths: painting, a click, a selection, the counts.
  e.Traces.clear();
  // The pixels are not initialised and nobody reads them; the image only gives the painter a
  // surface of the list's size.
  QImage image(300, 200, QImage::Format_ARGB32);
  {
    // The block ends the painter before the traces are examined.
    QPainter p(&image);
    l->Peindre(p, image.rect());
  }
  EXPECT_TRUE(e.Traces.contains("SurAccederAuPremier:liste"));
  EXPECT_TRUE(e.Traces.contains("OnDrawCell:liste"));
  e.Traces.clear();
  // Going from 5 to 8 is a real change of the count, made through the list's own method and not by
  // calling the event.
  e.L->MettreAJourNombreLignes(8, 0);
  EXPECT_TRUE(e.Traces.contains("OnRowCountChanged:liste"));
  e.Traces.clear();
  // Column 1, row 3 is a data cell, clear of the titles in row 0. The simulated click sends a
  // press and a release, hence the two mouse traces, and the press or release also leads to the
  // selection request.
  QTest::mouseClick(l, Qt::LeftButton, {}, l->CellRect(1, 3).center());
  EXPECT_TRUE(e.Traces.contains("OnMouseDown:liste"));
  EXPECT_TRUE(e.Traces.contains("OnMouseUp:liste"));
  EXPECT_TRUE(e.Traces.contains("SurRequeteSelection:liste"));
  EXPECT_EQ(l->GetNombreLignesSelectionnees(), 0);  // refused by the handler
}

// Without handlers on the skinned list, the inner list gets the defaults.
TEST(SkinListeEvenements, ReponsesParDefaut) {
  // The fixture sets no handlers, so the answers below come from the forwarding code alone.
  TListeEvenements e;
  TTesselStringList* l = e.L;
  // The five requests share one type, so their addresses can go in one list and be called in a
  // loop. True means that the action is allowed when nobody objects.
  for (auto* requete : {&l->SurRequeteSelection, &l->SurRequeteSuppression, &l->SurRequeteDeplacement,
                        &l->SurRequeteCreation, &l->SurRequeteModification})
    EXPECT_TRUE((*requete)({0, 1}));
  EXPECT_EQ(l->SurParseur("a"), -1);
  EXPECT_EQ(l->OnTesselHint(0, 1), QString());
  EXPECT_EQ(l->SurAccederInfoFantome(0, 1), QString());
  EXPECT_TRUE(l->SurTerminerCreation());
  // The default continuation must agree with ContinuerEditionSelonOrdre. Both offsets start at 9,
  // 9, so if one call wrote its offset and the other left it alone, the two would normally differ.
  for (TypeToucheDeValidation touche : {tvRetour, tvTabulationAvant, tvFlecheGauche}) {
    TListCoord offset{9, 9}, attendu{9, 9};
    l->SurContinuerEdition({0, 1}, touche, offset);
    l->ContinuerEditionSelonOrdre({0, 1}, touche, attendu);
    EXPECT_EQ(offset, attendu) << int(touche);
  }
  // Two different colours, so that a swap would show as well as an overwrite: without a handler
  // both must come back untouched.
  TColor fond = 0x123456, forme = 0x654321;
  l->SurAccederCouleursFantome(fond, forme);
  EXPECT_EQ(fond, TColor(0x123456));
  EXPECT_EQ(forme, TColor(0x654321));
  // The selection by click goes through.
  QTest::mouseClick(l, Qt::LeftButton, {}, l->CellRect(1, 3).center());
  // The same click selected nothing in the first test, where the request handler answered false;
  // here the default true lets it select one row.
  EXPECT_EQ(l->GetNombreLignesSelectionnees(), 1);
}

// The inner list's own steps on the model's size events stay, then the skinned list's.
TEST(SkinListeEvenements, TaillesEnChaine) {
  // Setting a handler on the skinned list must add to the inner list's own work and not replace
  // it. The counter proves that the handler ran; the scroll bar and the column width prove that
  // the inner steps ran too.
  TListeEvenements e;
  int largeurs = 0;
  e.Liste.OnColWidthsChanged = [&](QObject*) { ++largeurs; };
  EXPECT_FALSE(e.Liste.AscenseurH()->Barre()->isEnabled());  // 3 × 64 fit
  // The total goes from 192 to 600 pixels, wider than the 300 of the whole list, so the horizontal
  // bar has to become usable. Three widths really change, hence three notifications.
  for (int32_t c = 0; c < 3; ++c) e.Liste.Modele().SetColWidths(c, 200);
  EXPECT_EQ(largeurs, 3);
  EXPECT_TRUE(e.Liste.AscenseurH()->Barre()->isEnabled());
  EXPECT_EQ(e.Liste.Colonnes().GetLargeurColParNum(2), 200);  // the columns took the grid's widths
}

// With the mouse the menu opens only over a selected row; from the keyboard the position doesn't
// count and the menu opens at the list's top left corner. A handler in OnContextPopup that returns
// true takes the request over, and the menu stays closed.
TEST(SkinListeEvenements, MenuContextuelSurUneLigneSelectionnee) {
  TListeEvenements e;
  QMenu menu;
  menu.addAction(QStringLiteral("Supprimer"));
  e.Liste.PopupMenu = &menu;
  e.L->AjouterLigneSelectionnee(2);
  // Sends a context menu event to a widget and tells whether the menu opened. The menu is hidden
  // first, otherwise one left open by the previous call would count as a success. The point is in
  // the widget's own coordinates, and sendEvent returns after the handling, so the visibility can
  // be read at once.
  auto demander = [&](QWidget* w, QPoint p, QContextMenuEvent::Reason raison) {
    menu.hide();
    QContextMenuEvent ev(raison, p, w->mapToGlobal(p));
    QCoreApplication::sendEvent(w, &ev);
    return menu.isVisible();
  };
  const QPoint selectionnee = e.L->CellRect(1, 2).center();
  const QPoint autre = e.L->CellRect(1, 3).center();
  EXPECT_TRUE(demander(e.L, selectionnee, QContextMenuEvent::Mouse));
  EXPECT_FALSE(demander(e.L, autre, QContextMenuEvent::Mouse));
  EXPECT_FALSE(demander(e.L, e.L->CellRect(1, 0).center(), QContextMenuEvent::Mouse));  // the titles
  // The same point on the unselected row 3 was refused for the mouse just above; the keyboard
  // reason alone changes the outcome.
  EXPECT_TRUE(demander(e.L, autre, QContextMenuEvent::Keyboard));
  EXPECT_EQ(menu.pos(), e.Liste.mapToGlobal(QPoint(0, 0)));
  // Outside the inner list: swallowed.
  EXPECT_FALSE(demander(&e.Liste, QPoint(290, 190), QContextMenuEvent::Mouse));
  // Offered to OnContextPopup first, in the skinned list's coordinates.
  QPoint offert;
  // Returning true reports the request as handled. The same selected row opened the menu earlier,
  // so the refusal below comes from this answer.
  e.Liste.OnContextPopup = [&](QObject* sender, QPoint p, bool) {
    EXPECT_EQ(sender, &e.Liste);
    offert = p;
    return true;
  };
  EXPECT_FALSE(demander(e.L, selectionnee, QContextMenuEvent::Mouse));
  // The event reached the inner list in its own coordinates; the handler must get the point
  // shifted by that list's position inside the skinned one.
  EXPECT_EQ(offert, e.L->mapTo(&e.Liste, selectionnee));
}

// A drag over a child must reach the skinned list's handlers with the skinned list as sender and
// the point converted to its coordinates. The inner list and a side button are both tried.
TEST(SkinListeEvenements, GlissementsDesEnfants) {
  TListeEvenements e;
  struct TVu {
    QObject* Source;
    QPoint Point;
    TEtatGlissement Etat;
  };
  QList<TVu> survols;
  QList<QPoint> deposes;
  bool accepter = true;
  // The last argument is the answer: what the handler writes there decides whether the drag event
  // is accepted. The outer variable lets the test turn from accepting to refusing without a new
  // handler.
  e.Liste.OnDragOver = [&](QObject* sender, QObject* source, int x, int y, TEtatGlissement etat, bool& accepte) {
    EXPECT_EQ(sender, &e.Liste);
    survols.append({source, QPoint(x, y), etat});
    accepte = accepter;
  };
  e.Liste.OnDragDrop = [&](QObject*, QObject*, int x, int y) { deposes.append(QPoint(x, y)); };
  // A button made after the list forwards too.
  e.Liste.SetAvecBouton(TBoutonListe::Cle, true);
  QWidget* cle = e.Liste.AscenseurV()->Bouton(TBoutonListe::Cle);
  QMimeData donnees;
  donnees.setText(QStringLiteral("ligne"));
  // The cast gives both entries the type QWidget*, which the braced list needs to have a single
  // element type.
  for (QWidget* enfant : {static_cast<QWidget*>(e.L), cle}) {
    survols.clear();
    deposes.clear();
    EXPECT_TRUE(enfant->acceptDrops());
    const QPoint p(5, 6);
    // Entering makes the child the drag's target; its moves and the drop follow.
    QDragEnterEvent entree(p, Qt::CopyAction, &donnees, Qt::LeftButton, {});
    QCoreApplication::sendEvent(enfant, &entree);
    QDragMoveEvent survol(p + QPoint(1, 1), Qt::CopyAction, &donnees, Qt::LeftButton, {});
    QCoreApplication::sendEvent(enfant, &survol);
    // Stops the test here on a wrong count, because the indexed reads below would run past the end
    // of the list.
    ASSERT_EQ(survols.size(), 2);
    EXPECT_EQ(survols[0].Etat, TEtatGlissement::Entree);
    EXPECT_EQ(survols[0].Point, enfant->mapTo(&e.Liste, p));
    EXPECT_EQ(survols[1].Etat, TEtatGlissement::Deplacement);
    EXPECT_EQ(survols[1].Point, enfant->mapTo(&e.Liste, p + QPoint(1, 1)));
    EXPECT_TRUE(survol.isAccepted());
    QDropEvent depot(QPointF(p), Qt::CopyAction, &donnees, Qt::LeftButton, {});
    QCoreApplication::sendEvent(enfant, &depot);
    // Comparing with a one-element list also rules out a second delivery of the same drop through
    // a parent.
    EXPECT_EQ(deposes, QList<QPoint>{enfant->mapTo(&e.Liste, p)});
  }
  // Refused: not accepted, and the handler asked once although the parents see the event.
  accepter = false;
  survols.clear();
  QDragEnterEvent entree(QPoint(1, 1), Qt::CopyAction, &donnees, Qt::LeftButton, {});
  QCoreApplication::sendEvent(e.L, &entree);
  QDragMoveEvent refuse(QPoint(2, 2), Qt::CopyAction, &donnees, Qt::LeftButton, {});
  QCoreApplication::sendEvent(e.L, &refuse);
  EXPECT_FALSE(refuse.isAccepted());
  // One call for the entry and one for the move. Without a guard, a refused event passed up to the
  // parents would ask the handler again.
  EXPECT_EQ(survols.size(), 2);
  // A source inside the list is the list; one outside stays itself.
  QWidget dehors;
  EXPECT_EQ(e.Liste.SourceGlissement(cle), &e.Liste);
  EXPECT_EQ(e.Liste.SourceGlissement(e.L), &e.Liste);
  EXPECT_EQ(e.Liste.SourceGlissement(&dehors), &dehors);
  EXPECT_EQ(e.Liste.SourceGlissement(nullptr), nullptr);
}

// The side buttons' and the cursors' pictures take the skin's colours; before any skin, "Olive" as drawn.
TEST(SkinListeEvenements, ImagesRecolorees) {
  // The expected pictures are built separately, by recolouring the raw resource and putting it in
  // a loose button, and are then compared with what the list's own buttons show.
  TListeEvenements e;
  TBRSkinListe& s = e.Liste;
  s.SetAvecBouton(TBoutonListe::Cle, true);
  s.SetAvecBouton(TBoutonListe::Poubelle, true);
  // Two levels are needed for the level button at index 1 read further down.
  s.SetNombreNiveaux(2);
  // Gives the picture that a 15 × 15 button should show for a named resource: as drawn when the
  // colour set is null, otherwise with the Olive colours replaced by those of the set.
  auto etat = [](const char* nom, const TJeuxCouleurs* jeu) {
    TGraphique g = ChargerGraphiqueRessource(TClasseGraphique::Bitmap, QLatin1String(nom));
    if (jeu) {
      TBRbsSkinData skin;
      // The recolouring works on a list of pictures and changes it in place, so the single picture
      // goes in and is taken back out.
      QList<TGraphique> une{g};
      skin.ChangerCouleursImages(une, JeuCouleursOlive(), jeu, false);
      g = une.first();
    }
    TBRFlatBoutonImage b;
    b.SetImage(&g);
    b.resize(15, 15);
    return b.ImageEtat();
  };
  auto cle = [&] { return s.AscenseurV()->Bouton(TBoutonListe::Cle)->ImageEtat(); };
  EXPECT_EQ(cle(), etat("ClefPourListe", nullptr));
  // Kept before any skin is attached, to compare with the recoloured cursor.
  const QImage curseurOlive = s.ImageCurseurTri();
  const TJeuxCouleurs& jeu = JeuxCouleursPredefinis()[5];
  // Checks the test's own ground: if this set had Olive's medium colour, the comparisons expecting
  // different pictures would prove little.
  ASSERT_NE(jeu.CouleurMoyen1, JeuCouleursOlive().CouleurMoyen1);
  TBRbsSkinData skin;
  skin.SetSkinJeuxCouleurs(jeu);
  s.SetBRSkinData(&skin);
  EXPECT_EQ(cle(), etat("ClefPourListe", &jeu));
  EXPECT_NE(cle(), etat("ClefPourListe", nullptr));
  EXPECT_EQ(s.AscenseurV()->Bouton(TBoutonListe::Poubelle)->ImageEtat(), etat("PoubellePourListe", &jeu));
  EXPECT_EQ(s.AscenseurV()->BoutonsNiveaux()[1]->ImageEtat().isNull(), false);
  EXPECT_NE(s.ImageCurseurTri(), curseurOlive);
  EXPECT_EQ(s.ImageCurseurTri().size(), curseurOlive.size());
  // A button made under the skin is in its colours too; the buttons keep their place.
  s.SetAvecBouton(TBoutonListe::Crayon, true);
  EXPECT_EQ(s.AscenseurV()->Bouton(TBoutonListe::Crayon)->ImageEtat(), etat("CrayonPourListe", &jeu));
  EXPECT_EQ(s.AscenseurV()->Bouton(TBoutonListe::Cle)->geometry(), QRect(1, 1, 15, 15));
  // The skin is a local declared after the fixture, so it is destroyed first; detaching it keeps
  // the list from holding a pointer to a dead skin.
  s.SetBRSkinData(nullptr);
}

// The pictures that were missing are drawn: the key, pencil, bin and without-cumulation buttons.
TEST(SkinListeEvenements, ImagesDesBoutons) {
  for (const char* nom : {"ClefPourListe", "CrayonPourListe", "PoubellePourListe", "CumulSans"}) {
    bool trouvee = false;
    // Only the found flag matters here. It starts false, and the resource name is added to the
    // failure message to tell which picture is absent.
    LireRessourceImage("BMP", QLatin1String(nom), &trouvee);
    EXPECT_TRUE(trouvee) << nom;
    const TGraphique g = ChargerGraphiqueRessource(TClasseGraphique::Bitmap, QLatin1String(nom));
    EXPECT_EQ(g.Image().size(), QSize(90, 15)) << nom;  // six frames of 15 × 15
  }
}

}  // namespace
