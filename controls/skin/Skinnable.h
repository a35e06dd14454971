#pragma once
// Skinnable controls: a control draws itself from a skin data that its
// window hands down its tree of widgets; a control created or re-parented
// later finds it in its nearest initialised skinnable ancestor before it
// first paints.
//
// A widget is skinnable when it implements ISkinnable (found with
// dynamic_cast); it forwards every operation to a helper it owns:
//   TBRCustomSkinnable    keeps the skin data itself (the product's controls);
//   TBRBSCustomSkinnable  keeps it in the control's TBaseControleSkinPack or
//                         TBaseEditSkinPack part (the skin engine's controls).
// TImplementeSkinnable<Aide> does the forwarding and drops the helper first
// when the widget is destroyed: a widget without helper is not initialised
// and takes nothing, so propagation never reaches a widget being destroyed.
// Skin data is held through QPointer: one that is freed reads as none.
// Capability interfaces on widgets count no references. Main thread only.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "controls/skin/BRbsSkinData.h"
#include "foundation/noyau/Interface.h"

using TEventInitSkinData = std::function<void(TBRbsSkinData*)>;

// Set on a skinnable widget whose destruction has begun: propagation skips it and its children.
inline constexpr const char* ProprieteEnDestruction = "kvSkinnableEnDestruction";

struct ISkinnable : IInterface {
  static constexpr TGUID IID = "{ADFAF31E-B697-40A4-917B-A68180A263C9}"_guid;
  using Parent = IInterface;
  virtual TBRbsSkinData* GetBRSkinData() = 0;
  virtual void SetBRSkinData(TBRbsSkinData* skinData) = 0;
  virtual bool IsInitialized() = 0;
  virtual TEventInitSkinData GetOnInitialiseSkinData() = 0;
  virtual void SetOnInitialiseSkinData(TEventInitSkinData evenement) = 0;
  virtual bool GetUseSkinFont() = 0;
  virtual void SetUseSkinFont(bool useSkinFont) = 0;
  virtual void ResetSkinData(bool traiteControleFils) = 0;

 protected:
  ~ISkinnable() = default;
};

class TOutilSkinnable {
 public:
  TOutilSkinnable() = delete;
  // The control's own skin data when it is initialised, else its ancestors'.
  static bool ChercherSkinData(QWidget* controle, TBRbsSkinData*& skinData);
  // The first initialised skinnable ancestor's; null and false when none.
  static bool ChercherSkinDataParents(QWidget* controle, TBRbsSkinData*& skinData);
  // Gives `skinData` to the skinnable children that have none yet (every
  // one when it is null), searching through the children that are not skinnable.
  static void PropagerSkinData(QWidget* controle, TBRbsSkinData* skinData);
};

// The skin engine's data in one of its controls: the skin data and the element drawn.
class TBaseControleSkinPack {
 public:
  virtual ~TBaseControleSkinPack() = default;
  TBRbsSkinData* SkinData() const { return FSkinData; }
  void SetSkinData(TBRbsSkinData* skinData) { FSkinData = skinData; }
  int IndexElement() const { return FIndexElement; }
  void SetIndexElement(int index) { FIndexElement = index; }

 private:
  QPointer<TBRbsSkinData> FSkinData;
  int FIndexElement = -1;  // -1: unskinned
};

// The same for the engine's edits, which have no element index.
class TBaseEditSkinPack {
 public:
  virtual ~TBaseEditSkinPack() = default;
  TBRbsSkinData* SkinData() const { return FSkinData; }
  void SetSkinData(TBRbsSkinData* skinData) { FSkinData = skinData; }

 private:
  QPointer<TBRbsSkinData> FSkinData;
};

// What both helpers share: the served control, the event, the font switch
// and the search of an ancestor's skin data before the control paints.
class TAideSkinnable : public QObject {
 public:
  explicit TAideSkinnable(QWidget* controle);

  virtual TBRbsSkinData* GetBRSkinData() = 0;
  virtual void SetBRSkinData(TBRbsSkinData* skinData) = 0;
  virtual void ResetSkinData(bool traiteControleFils) = 0;
  bool IsInitialized() { return GetBRSkinData() != nullptr; }
  // Takes the nearest initialised ancestor's skin data; false when there is none.
  bool Init();
  void InitSiNecessaire() {
    if (!IsInitialized()) Init();
  }
  const TEventInitSkinData& GetOnInitialiseSkinData() const { return FOnInitialiseSkinData; }
  void SetOnInitialiseSkinData(TEventInitSkinData evenement) { FOnInitialiseSkinData = std::move(evenement); }
  bool GetUseSkinFont() const { return FUseSkinFont; }
  void SetUseSkinFont(bool valeur) { FUseSkinFont = valeur; }
  QWidget* Controle() const { return FControle; }

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void Annoncer(TBRbsSkinData* skinData) {
    if (skinData && FOnInitialiseSkinData) FOnInitialiseSkinData(skinData);
  }

 private:
  QPointer<QWidget> FControle;
  TEventInitSkinData FOnInitialiseSkinData;
  bool FUseSkinFont = true;
};

class TBRCustomSkinnable : public TAideSkinnable {
 public:
  using TAideSkinnable::TAideSkinnable;
  TBRbsSkinData* GetBRSkinData() override { return FBRSkinData; }
  // Nothing when it is the current one; else keeps it, hands it down (null
  // included) and announces it when not null.
  void SetBRSkinData(TBRbsSkinData* skinData) override;
  // With `traiteControleFils`, the skinnable descendants lose theirs too.
  void ResetSkinData(bool traiteControleFils) override;

 private:
  QPointer<TBRbsSkinData> FBRSkinData;
};

class TBRBSCustomSkinnable : public TAideSkinnable {
 public:
  using TAideSkinnable::TAideSkinnable;
  // The control's engine part's skin data; null for a control of another kind.
  TBRbsSkinData* GetBRSkinData() override;
  // Sets the control's own (a null one also unskins its element); hands a
  // changed, non-null one down; announces any non-null one, changed or not.
  void SetBRSkinData(TBRbsSkinData* skinData) override;
  // Clears the control's own only, without propagation or event.
  void ResetSkinData(bool traiteControleFils) override;
};

// ISkinnable for a widget, forwarded to its helper `Aide`.
template <class Aide>
class TImplementeSkinnable : public TSansComptageReferences<ISkinnable> {
 public:
  explicit TImplementeSkinnable(QWidget* controle) : FSkinnable(std::make_unique<Aide>(controle)) {}
  TImplementeSkinnable(const TImplementeSkinnable&) = delete;
  TImplementeSkinnable& operator=(const TImplementeSkinnable&) = delete;

  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (iid == ISkinnable::IID || iid == IInterface::IID) {
      *obj = static_cast<ISkinnable*>(this);
      return S_OK;
    }
    *obj = nullptr;
    return E_NOINTERFACE;
  }

  TBRbsSkinData* GetBRSkinData() override { return FSkinnable ? FSkinnable->GetBRSkinData() : nullptr; }
  void SetBRSkinData(TBRbsSkinData* skinData) override {
    if (FSkinnable) FSkinnable->SetBRSkinData(skinData);
  }
  bool IsInitialized() override { return FSkinnable && FSkinnable->IsInitialized(); }
  TEventInitSkinData GetOnInitialiseSkinData() override {
    return FSkinnable ? FSkinnable->GetOnInitialiseSkinData() : TEventInitSkinData();
  }
  void SetOnInitialiseSkinData(TEventInitSkinData evenement) override {
    if (FSkinnable) FSkinnable->SetOnInitialiseSkinData(std::move(evenement));
  }
  bool GetUseSkinFont() override { return FSkinnable && FSkinnable->GetUseSkinFont(); }
  void SetUseSkinFont(bool valeur) override {
    if (FSkinnable) FSkinnable->SetUseSkinFont(valeur);
  }
  void ResetSkinData(bool traiteControleFils) override {
    if (FSkinnable) FSkinnable->ResetSkinData(traiteControleFils);
  }

  Aide* Skinnable() const { return FSkinnable.get(); }

 protected:
  // Runs before the widget's own destruction: the helper goes first.
  ~TImplementeSkinnable() {
    if (QWidget* controle = FSkinnable->Controle()) controle->setProperty(ProprieteEnDestruction, true);
    FSkinnable.reset();
  }

 private:
  std::unique_ptr<Aide> FSkinnable;
};
