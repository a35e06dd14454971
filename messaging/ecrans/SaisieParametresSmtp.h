#pragma once
// What the internet-parameters dialog and its SMTP frame hold, without
// widgets: the texts of their fields, the checks made before a test or a
// validation, and the choice of a messaging profile. The widgets
// (FicheParametresInternet.h) copy their controls into these records and
// back. A port that is not a number from 1 to 65535 is refused by the
// checks with a message naming it, never cut. Main thread only.

#include <QString>
#include <optional>

#include "messaging/parametres/ParametresInternet.h"

enum class TChoixTLS { Implicite, Explicite, SansChiffrement };

// The fields that a failed check puts the focus on.
enum class TChampSaisieSmtp { Serveur, Port, Compte, Nom, Email, AdresseCopies };

struct TEchecSaisieSmtp {
  TChampSaisieSmtp Champ;
  QString Message;
};

struct TSaisieCadreSmtp {
  static constexpr int DelaiMin = 10;
  static constexpr int DelaiMax = 60;

  QString Serveur;
  QString Port;
  int DelaiSecondes = DelaiMin;
  bool Authentification = false;
  QString Compte;
  QString MotDePasse;
  TChoixTLS TLS = TChoixTLS::Explicite;

  // The server values of a record (the delay within the slider's range).
  void SetParametres(const TypeParametresSmtp& parametres);
  // Into the server values of `parametres`; raises EConvertError on a port refused by PortValide.
  void GetParametres(TypeParametresSmtp& parametres) const;
  // An empty port becomes 25; then the server, the port and, with authentication, the account.
  std::optional<TEchecSaisieSmtp> Verifier();
  static std::optional<uint16_t> PortValide(const QString& texte);
};

struct TSaisieParametresInternet {
  QString Nom;
  QString Email;
  QString Reponse;
  bool ConserverUneCopie = false;
  QString AdresseDesCopies;
  bool EnCopieCachee = true;
  bool Confirmes = false;
  TSaisieCadreSmtp Cadre;
  TArrayProfilMessagerie Profils;

  void Afficher(const TypeParametresSmtp& parametres);
  TypeParametresSmtp Lire() const;
  // The sender, the copies address, then the frame; the first failure.
  std::optional<TEchecSaisieSmtp> Verifier();
  // The server values of profile `indice`; the sender fields stay.
  void ChoisirProfil(int indice);
};
