#pragma once
// Developer traces: plain-text lines, optionally numbered and time-stamped,
// indented by nesting level, written in UTF-8 to a file or to memory.
//
// TCustomTraceur owns its destination. Given the name of an existing file it
// appends to it; of a missing one, it creates it; others may read the file
// but no other tracer may write it while this one has it (an open-file lock).
// Without a name, or when the file cannot be opened, lines go to memory. The
// first line written at position 0 is preceded by the UTF-8 mark. Values
// whose name is a login, a password or a key are masked by TracerAttribut
// (foundation/journal/ValeursSecretes.h). Times come from the program's clock.
//
// ITracable is the interface of objects that trace themselves;
// TCustomTracable the reusable state such objects aggregate or derive from.
// TTraceurParDefaut::TraceurParDefaut() is the process-wide memory tracer
// used when none is given, freed by the finaliser list.
// One thread at a time per tracer.

#include <QIODevice>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>

#include "foundation/dates/Format.h"
#include "foundation/noyau/ClassesFinalisables.h"
#include "foundation/noyau/ObjetInterfacable.h"

class TCustomTraceur {
 public:
  using TOnTraceChangeEvent = std::function<void(TCustomTraceur* sender, const QString& chaine)>;

  explicit TCustomTraceur(const QString& nomFichier = QString());
  virtual ~TCustomTraceur();
  TCustomTraceur(const TCustomTraceur&) = delete;
  TCustomTraceur& operator=(const TCustomTraceur&) = delete;

  // Each answers the text written (empty when nothing was).
  virtual QString TracerDebutParagraphe(const QString& typeParagraphe, const QString& nomParagraphe);
  virtual QString TracerChaine(const QString& chaine);
  virtual QString TracerChaine(const QString& format, std::initializer_list<TArgFormat> arguments);
  virtual QString TracerFinParagraphe(const QString& typeParagraphe);
  virtual QString TracerAttribut(const QString& nomAttribut, const QString& valeur);

  // Empties the destination; line numbers go on.
  void Effacer();

  bool Actif() const { return FActif; }
  void SetActif(bool actif) { FActif = actif; }
  int Indentation() const { return FIndentation; }
  void SetIndentation(int indentation) { FIndentation = indentation < 0 ? 0 : indentation; }
  int TailleIndent() const { return FTailleIndent; }
  void SetTailleIndent(int taille) { FTailleIndent = taille < 1 ? 1 : (taille > 8 ? 8 : taille); }
  bool AvecNumerosDeLigne() const { return FAvecNumerosDeLigne; }
  void SetAvecNumerosDeLigne(bool avec) { FAvecNumerosDeLigne = avec; }
  bool AvecDateEtHeure() const { return FAvecDateEtHeure; }
  void SetAvecDateEtHeure(bool avec) { FAvecDateEtHeure = avec; }
  void SetOnTraceChangeEvent(TOnTraceChangeEvent evenement) { FOnTraceChangeEvent = std::move(evenement); }

  QIODevice& Stream() { return *FStream; }
  bool EcritDansFichier() const { return FDansFichier; }
  int LigneCourante() const { return FLigneCourante; }

 private:
  bool FActif = true;
  int FIndentation = 0;
  int FTailleIndent = 2;
  std::unique_ptr<QIODevice> FStream;
  int FLigneCourante = 0;
  bool FAvecNumerosDeLigne = false;
  bool FAvecDateEtHeure = false;
  TOnTraceChangeEvent FOnTraceChangeEvent;
  bool FDansFichier = false;
};

struct ITracable : IInterface {
  static constexpr TGUID IID = "{454F9B8B-6D59-4B4D-A0D5-0B40AFB5F880}"_guid;
  using Parent = IInterface;
  virtual bool GetTracable() = 0;
  virtual void SetTracable(bool tracable) = 0;
  virtual QString TracerEnTete(TCustomTraceur* traceur) = 0;
  virtual QString TracerContenu(bool complet, TCustomTraceur* traceur) = 0;
  virtual QString Tracer(bool complet, TCustomTraceur* traceur) = 0;
  virtual QString TracerSiActif() = 0;

 protected:
  ~ITracable() = default;
};

// The "classe" paragraph of a tracable object named `nomClasse`: its head and
// its content one level deeper; nothing when it is not tracable. No tracer
// means the process-wide memory tracer.
QString TracerParagrapheClasse(ITracable& objet, const char* nomClasse, bool complet, TCustomTraceur* traceur);

// Created without auto-free. Tracer() writes the "classe" paragraph named by
// ClassName(), with TracerEnTete and TracerContenu one level deeper;
// descendants override those two.
class TCustomTracable : public TImplemente<TObjetInterfacable, ITracable> {
 public:
  static constexpr const char* NomClasse = "TCustomTracable";

  TCustomTracable() : TImplemente(false) {}
  using TImplemente::TImplemente;

  virtual const char* ClassName() const { return NomClasse; }

  bool GetTracable() override { return FTracable; }
  void SetTracable(bool tracable) override { FTracable = tracable; }
  QString TracerEnTete(TCustomTraceur* traceur) override;
  QString TracerContenu(bool complet, TCustomTraceur* traceur) override;
  QString Tracer(bool complet, TCustomTraceur* traceur) override;
  QString TracerSiActif() override;

 private:
  bool FTracable = true;
};

class TTraceurParDefaut : public TSingletonDe<TTraceurParDefaut, TCustomTraceur> {
 public:
  static TCustomTraceur& TraceurParDefaut() { return Instance(); }
};
