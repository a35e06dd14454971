#pragma once
// What a selection list (TListeSelec) shows and changes, asked of a content
// provider: texts, default states, permissions, edits, creation, deletion
// and validation, through virtual hooks whose defaults describe a read-only
// list. Items and data rows are numbered from 0; title row t (0 the first)
// is row -1 - t; columns are the content's own numbers. The frame does not
// own its content (unless its dialog is told to); the content is created
// without auto-free. The window holding a frame implements
// IContainerListeSelec. Main thread only.

#include <QBrush>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "foundation/noyau/ObjetInterfacable.h"

class QPainter;
class TListeSelec;

using TIntegerDynArray = std::vector<int32_t>;

// The states of an item's check.
enum TEtatCoche : uint8_t { ecDecoche = 0, ecCoche = 1, ecGrise = 2, ecCocheAutre = 3 };

class TContenuSelec : public TObjetInterfacable {
 public:
  TContenuSelec() : TObjetInterfacable(false) {}

  // True closes with acceptance.
  virtual bool Valider(TListeSelec* liste, const TIntegerDynArray& selection, const TIntegerDynArray& exclusion) = 0;
  // True: nothing changed; False: the new values apply.
  virtual bool Recharger(TListeSelec* liste, TIntegerDynArray& selection, TIntegerDynArray& exclusion,
                         int32_t& nombre, bool forcer) = 0;
  // The state of an item neither explicitly checked nor unchecked.
  virtual uint8_t EtatParDefaut(TListeSelec*, int32_t) { return ecDecoche; }
  // After every change of the selection; True asks the frame to refresh.
  virtual bool SelectionModifiee(TListeSelec*, bool, const TIntegerDynArray&, const TIntegerDynArray&) {
    return false;
  }
  // The state of the check of the title row.
  virtual uint8_t EtatGlobal(TListeSelec*) { return ecCocheAutre; }
  virtual bool AutoriserSelection(TListeSelec*, int32_t, int32_t, bool) { return true; }
  virtual void ClicTitre(TListeSelec*, int32_t, int32_t) {}
  // True applies `items` as the new selection.
  virtual bool CocherTout(TListeSelec*, uint8_t, TIntegerDynArray& items) {
    items.clear();
    return false;
  }
  // `mode`: 0 a cell, 1 modify, 2 create; `rect` in the frame's coordinates. 1: edited.
  virtual uint8_t Editer(TListeSelec*, uint8_t, int32_t, int32_t, const QRect&) { return 0; }
  // First with 2 (may it be modified), then with the result (0 all columns edited, 1 stopped).
  virtual bool Modification(TListeSelec*, uint8_t, int32_t) { return false; }
  virtual void Creation(TListeSelec*, uint8_t) {}
  // `operation`: 0 edit, 1 modify, 2 create, 3 delete.
  virtual void SignalerErreur(uint8_t, const QString&, const QString&) {}
  // True refreshes.
  virtual bool Supprimer(TListeSelec*, const TIntegerDynArray&) { return false; }
  // Empty refuses the deletion.
  virtual void MessageSuppression(TListeSelec*, const TIntegerDynArray&, QString& message) { message.clear(); }
  virtual bool Nouveau(TListeSelec*, const QRect&) { return false; }
  // -2: the frame searches with its own rules.
  virtual int32_t RechercherRang(TListeSelec*, const QString&) { return -2; }
  virtual void SetTri(TListeSelec*, int32_t, int32_t) {}
  virtual bool Compatibles(TListeSelec*, int32_t, int32_t) { return true; }
  virtual void GetTexte(TListeSelec*, int32_t, int32_t, bool&, QString& texte) { texte.clear(); }
  virtual void PersonnaliserCellule(TListeSelec*, int32_t, int32_t, bool, QFont&, QBrush&, QString&, QRect&,
                                    int&) {}
  virtual void GetTitreColonne(TListeSelec*, int32_t, QString& texte) { texte.clear(); }
  virtual void PersonnaliserTitre(TListeSelec*, int32_t, int32_t, QFont&, QBrush&, QString&, QRect&, int&) {}
  virtual void ApresDessinCellule(TListeSelec*, int32_t, int32_t, bool, QPainter&, const QRect&) {}
  virtual void DessinerTitre(TListeSelec*, int32_t, int32_t, QPainter&, const QRect&) {}
  // False draws no check picture.
  virtual bool DessinerCoche(TListeSelec*, int32_t, const QRect&, uint8_t, QPainter&) { return true; }
  virtual bool LectureSeule(TListeSelec*, int32_t) { return false; }
  // A title row: the column's title on the first one, empty on the others; a data row: its text.
  virtual void GetHint(TListeSelec* liste, int32_t colonne, int32_t rang, QString& texte);
  virtual void GetHintTitre(TListeSelec*, int32_t, QString& texte) { texte.clear(); }
  // True once an item was explicitly checked or unchecked.
  virtual bool PeutValider(TListeSelec*, const TIntegerDynArray& selection, const TIntegerDynArray& exclusion) {
    return !selection.empty() || !exclusion.empty();
  }
  virtual bool ItemCherchable(TListeSelec*, int32_t) { return true; }
  virtual void ItemTrouve(TListeSelec*, int32_t) {}
  virtual void ColonnesCreees(TListeSelec*) {}
};

// A read-only content whose validation always succeeds and which never reloads.
class TContenuSelecSimple : public TContenuSelec {
 public:
  bool Valider(TListeSelec*, const TIntegerDynArray&, const TIntegerDynArray&) override { return true; }
  bool Recharger(TListeSelec*, TIntegerDynArray&, TIntegerDynArray&, int32_t&, bool) override { return true; }
  bool LectureSeule(TListeSelec*, int32_t) override { return true; }
};

// The strings of a list it does not own (which must outlive it), one per row, whatever the column.
class TContenuSelecStrings : public TContenuSelecSimple {
 public:
  explicit TContenuSelecStrings(const QStringList* liste) : FListe(liste) {}
  int32_t Nombre() const { return FListe ? int32_t(FListe->size()) : 0; }
  void GetTexte(TListeSelec*, int32_t colonne, int32_t rang, bool& lectureSeule, QString& texte) override;

 private:
  const QStringList* FListe;
};

struct IContainerListeSelec : IInterface {
  static constexpr TGUID IID = "{2A5C2E56-5A7A-4A8D-9EF5-3946E80FCB84}"_guid;
  using Parent = IInterface;
  virtual void SelectionChangee(TListeSelec* liste) = 0;
  // 0 accepted, 1 refused with nothing changed, 2 refused and reloaded (the frame stays).
  virtual void ValidationTerminee(TListeSelec* liste, int32_t resultat) = 0;
  // The frame wants this size; the container sizes it and lays itself out.
  virtual void Redimensionner(TListeSelec* liste, int32_t largeur, int32_t hauteur) = 0;

 protected:
  ~IContainerListeSelec() = default;
};
