#pragma once
// The simple-message service: message boxes and questions from anywhere,
// shown by the handler on top of a stack registered under
// IPileGestionMessageSimple::IID.
//
// Kinds: 0 information, 1 confirmation, 3 error, 4 the assistant with the title.
// Buttons (one byte): bit 0 yes, 1 no, 2 cancel, 3 close (OK with cancel),
// 4 retry, 6 yes to all, 7 no to all. Answers are the modal results below.
//
// With no stack registered, or from another thread than the main one, nothing
// is shown and the answer is the safe one for the buttons asked: no, else
// cancel, else no to all; a message without such a button answers yes (6).

#include <QList>
#include <QString>
#include <cstdint>

#include "foundation/noyau/ObjetInterfacable.h"

class QWidget;

namespace ResultatModal {
inline constexpr int Aucun = 0;
inline constexpr int Ok = 1;
inline constexpr int Annuler = 2;
inline constexpr int Abandonner = 3;
inline constexpr int Reessayer = 4;
inline constexpr int Ignorer = 5;
inline constexpr int Oui = 6;
inline constexpr int Non = 7;
inline constexpr int Fermer = 1;  // a box closed by "Fermer" answers as one validated
inline constexpr int NonATous = 13;
inline constexpr int OuiATous = 14;
}  // namespace ResultatModal

namespace BoutonsMessage {
inline constexpr uint8_t Oui = 0x01;
inline constexpr uint8_t Non = 0x02;
inline constexpr uint8_t Annuler = 0x04;
inline constexpr uint8_t Fermer = 0x08;
inline constexpr uint8_t Reessayer = 0x10;
inline constexpr uint8_t OuiATous = 0x40;
inline constexpr uint8_t NonATous = 0x80;
inline constexpr uint8_t OuiNon = Oui | Non;
}  // namespace BoutonsMessage

namespace GenreMessage {
inline constexpr int8_t Information = 0;
inline constexpr int8_t Confirmation = 1;
inline constexpr int8_t Erreur = 3;
inline constexpr int8_t Assistant = 4;
}  // namespace GenreMessage

struct IGestionMessageSimple : IInterface {
  static constexpr TGUID IID = "{EA0808FA-1677-44C4-83C8-C5A7B6E6B68E}"_guid;
  using Parent = IInterface;
  virtual int AfficherMessage(bool afficher, const QString& message, const QString& titre, int8_t genre,
                              uint8_t boutons, QWidget* controle, bool ajusterLargeur, bool libererApres) = 0;
  virtual void AfficherMessageAvecDelai(const QString& message, const QString& titre, int delaiMs, int8_t genre,
                                        uint8_t boutons, bool libererApres) = 0;
  virtual bool GetOption() = 0;

 protected:
  ~IGestionMessageSimple() = default;
};

struct IPileGestionMessageSimple : IGestionMessageSimple {
  static constexpr TGUID IID = "{14D6721D-98EB-431A-AE2A-FBA1A83AA75E}"_guid;
  using Parent = IGestionMessageSimple;
  virtual void Empiler(IGestionMessageSimple* gestionnaire) = 0;
  virtual void Depiler() = 0;

 protected:
  ~IPileGestionMessageSimple() = default;
};

// The answer given when no one can be asked.
int ReponseSansInterlocuteur(uint8_t boutons);

class TPileGestionMessageSimple : public TImplemente<TObjetInterfacable, IPileGestionMessageSimple> {
 public:
  explicit TPileGestionMessageSimple(IGestionMessageSimple* premier = nullptr);

  void Empiler(IGestionMessageSimple* gestionnaire) override;
  void Depiler() override;
  int AfficherMessage(bool afficher, const QString& message, const QString& titre, int8_t genre, uint8_t boutons,
                      QWidget* controle, bool ajusterLargeur, bool libererApres) override;
  void AfficherMessageAvecDelai(const QString& message, const QString& titre, int delaiMs, int8_t genre,
                                uint8_t boutons, bool libererApres) override;
  bool GetOption() override { return false; }
  int Profondeur() const { return int(FPile.size()); }

 private:
  QList<IPtr<IGestionMessageSimple>> FPile;
};

// The registered stack; null when there is none or when called off the main thread.
IPtr<IPileGestionMessageSimple> GetPileGestionMessageSimple();

int AfficherMessageSimple(bool afficher, const QString& message, const QString& titre, int8_t genre, uint8_t boutons,
                          QWidget* controle = nullptr, bool ajusterLargeur = false, bool libererApres = true);
void AfficherMessageSimpleAvecDelai(const QString& message, const QString& titre, int delaiMs, int8_t genre,
                                    uint8_t boutons, bool libererApres = true);

// The usual calls.
void AfficherInformation(const QString& message, const QString& titre = QString());
void AfficherErreur(const QString& message, const QString& titre = QString());
// True when the answer is yes.
bool PoserQuestion(const QString& message, const QString& titre = QString());
