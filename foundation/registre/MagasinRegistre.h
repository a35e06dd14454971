#pragma once
// The registry store: the trees of keys and typed values (a machine hive and
// a user hive) that the registry classes read and write.
//
// This interface is what the registry classes see; the program installs the
// platform's implementation at start-up with DefinirMagasinRegistre() (a file
// per hive, platform/reglages/MagasinRegistreFichier.h), and a test may install a
// double. Until then every operation answers CodeRegistre::NonDisponible.
//
// Paths are key names joined by "\"; empty components (a leading or a
// trailing "\") are ignored, so "Software\Brenmoor\" and "\Software\Brenmoor"
// name the same key; the empty path is the hive's root. Key and value names
// compare regardless of case and keep the case they were created with.
// Operations answer 0 or one of the codes below (those of the original
// platform, kept because they appear in the registry classes' messages).
// Implementations are safe to call from several threads.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

enum class TypeRuche { Machine, Utilisateur };

// The numbers are the original value types.
enum class TypeValeurRegistre : uint32_t { Chaine = 1, Binaire = 3, Entier32 = 4, MultiChaine = 7 };

struct TValeurRegistre {
  TypeValeurRegistre Type = TypeValeurRegistre::Chaine;
  QString Chaine;
  uint32_t Entier = 0;
  QByteArray Binaire;
  QStringList Chaines;  // as written, empty strings included

  static TValeurRegistre DeChaine(const QString& texte);
  static TValeurRegistre DeEntier(uint32_t valeur);
  static TValeurRegistre DeBinaire(const QByteArray& octets);
  static TValeurRegistre DeMultiChaine(const QStringList& chaines);
  // The size of the data as the original declares it (UTF-16 units of strings: 2 bytes each).
  int64_t TailleDonnees() const;

  friend bool operator==(const TValeurRegistre& a, const TValeurRegistre& b);
};

namespace CodeRegistre {
inline constexpr int Succes = 0;
inline constexpr int Introuvable = 2;          // key or value absent
inline constexpr int AccesRefuse = 5;          // the hive cannot be written
inline constexpr int NonDisponible = 21;       // no store installed
inline constexpr int ParametreIncorrect = 87;  // a name or a value beyond the limits
inline constexpr int RucheEndommagee = 1009;   // the hive's file cannot be read; it is left untouched
inline constexpr int ErreurEntreeSortie = 1016;
inline constexpr int TypeNonGere = 1630;  // the value has another type than the one asked for
}  // namespace CodeRegistre

// Limits of every store.
inline constexpr int LongueurMaxNomCle = 255;
inline constexpr int LongueurMaxNomValeur = 16383;
inline constexpr int ProfondeurMaxCles = 512;
inline constexpr int64_t TailleMaxDonneesValeur = int64_t(1) << 20;

class IMagasinRegistre {
 public:
  virtual ~IMagasinRegistre() = default;

  [[nodiscard]] virtual int OuvrirCle(TypeRuche ruche, const QString& chemin) = 0;
  // Creates the missing keys of the path; 0 when it already exists.
  [[nodiscard]] virtual int CreerCle(TypeRuche ruche, const QString& chemin) = 0;
  [[nodiscard]] virtual int LireValeur(TypeRuche ruche, const QString& chemin, const QString& nom,
                                       TValeurRegistre& valeur) = 0;
  // Creates the missing keys of the path, then adds or replaces the value.
  [[nodiscard]] virtual int EcrireValeur(TypeRuche ruche, const QString& chemin, const QString& nom,
                                         const TValeurRegistre& valeur) = 0;
  [[nodiscard]] virtual int SupprimerValeur(TypeRuche ruche, const QString& chemin, const QString& nom) = 0;
  // Removes the key with its sub-keys and values (not the root).
  [[nodiscard]] virtual int SupprimerCle(TypeRuche ruche, const QString& chemin) = 0;
  // Names in creation order.
  [[nodiscard]] virtual int EnumererSousCles(TypeRuche ruche, const QString& chemin, QStringList& noms) = 0;
  [[nodiscard]] virtual int EnumererValeurs(TypeRuche ruche, const QString& chemin, QStringList& noms) = 0;
  // Whether a write to the hive can succeed (its place exists or can be made, and is writable).
  virtual bool PeutEcrire(TypeRuche ruche) = 0;
};

IMagasinRegistre& MagasinRegistreCourant();
// Installs a store (nullptr: none). The caller keeps ownership.
void DefinirMagasinRegistre(IMagasinRegistre* magasin);

// The components of a path (see above); false when one is longer than LongueurMaxNomCle
// or when there are more than ProfondeurMaxCles.
bool DecouperCheminRegistre(const QString& chemin, QStringList& composants);

// The text of a code, as the registry classes quote it.
QString TexteErreurRegistre(int code);

// The error flag and message that the registry classes keep: every operation
// clears them first, then sets them on failure.
class TErreurRegistre {
 public:
  bool Erreur() const { return FErreur; }
  const QString& MessageErreur() const { return FMessageErreur; }

 protected:
  void Effacer() {
    FErreur = false;
    FMessageErreur.clear();
  }
  void Echec(const QString& message) {
    FErreur = true;
    FMessageErreur = message;
  }

 private:
  bool FErreur = false;
  QString FMessageErreur;
};
