#pragma once
// TAppelsFichierDefaillants: the file calls of the base files
// (foundation/fichiers/AppelsFichier.h) with faults on demand, in place of
// the system's for as long as the object lives. A write (write or pwrite)
// may fail, write fewer bytes than asked, or meet a full disk; a sync
// (fdatasync or fsync) or a rename may fail. Calls are counted by kind from
// the installation on, the first being 1; what does not fail is done for
// real. Any thread may call it (the group commit syncs on its own).

#include <cerrno>
#include <cstddef>
#include <limits>

#include "foundation/fichiers/AppelsFichier.h"
#include "foundation/noyau/AnnotationsFils.h"

class TAppelsFichierDefaillants : public TAppelsFichier {
 public:
  enum class TypeAppel { Ecriture, Synchronisation, Renommage };

  TAppelsFichierDefaillants() { InstallerAppelsFichier(this); }
  ~TAppelsFichierDefaillants() override { InstallerAppelsFichier(nullptr); }
  TAppelsFichierDefaillants(const TAppelsFichierDefaillants&) = delete;
  TAppelsFichierDefaillants& operator=(const TAppelsFichierDefaillants&) = delete;

  // The calls of that kind from the `rang`th on fail with `erreur`: `fois`
  // of them, or all (0).
  void Echouer(TypeAppel appel, int rang, int erreur = EIO, int fois = 0) {
    TVerrouMutex garde(FVerrou);
    FFautes[int(appel)] = {rang, erreur, fois};
  }
  // The `rang`th write writes `octets` bytes at most.
  void EcritureCourte(int rang, std::size_t octets) {
    TVerrouMutex garde(FVerrou);
    FRangCourt = rang;
    FOctetsCourts = octets;
  }
  // `octetsLibres` bytes more fit; a write beyond writes what still fits,
  // the next one fails with ENOSPC.
  void RemplirDisque(std::size_t octetsLibres) {
    TVerrouMutex garde(FVerrou);
    FLibres = octetsLibres;
  }
  int Appels(TypeAppel appel) const {
    TVerrouMutex garde(FVerrou);
    return FAppels[int(appel)];
  }

  ssize_t Ecrire(int descripteur, const void* donnees, std::size_t taille) override {
    const ssize_t permis = Permettre(taille);
    return permis < 0 ? permis : TAppelsFichier::Ecrire(descripteur, donnees, std::size_t(permis));
  }
  ssize_t EcrireA(int descripteur, const void* donnees, std::size_t taille, off_t position) override {
    const ssize_t permis = Permettre(taille);
    return permis < 0 ? permis : TAppelsFichier::EcrireA(descripteur, donnees, std::size_t(permis), position);
  }
  int SynchroniserDonnees(int descripteur) override {
    return Echoue(TypeAppel::Synchronisation) ? -1 : TAppelsFichier::SynchroniserDonnees(descripteur);
  }
  int Synchroniser(int descripteur) override {
    return Echoue(TypeAppel::Synchronisation) ? -1 : TAppelsFichier::Synchroniser(descripteur);
  }
  int Renommer(const char* ancien, const char* nouveau) override {
    return Echoue(TypeAppel::Renommage) ? -1 : TAppelsFichier::Renommer(ancien, nouveau);
  }

 private:
  struct TFaute {
    int Rang = 0;  // 0: none
    int Erreur = 0;
    int Fois = 0;
  };

  // Counts the call; true (errno set) when it fails.
  bool Echoue(TypeAppel appel) {
    TVerrouMutex garde(FVerrou);
    return EchoueSousVerrou(appel);
  }
  bool EchoueSousVerrou(TypeAppel appel) KV_REQUIRES(FVerrou) {
    const int rang = ++FAppels[int(appel)];
    const TFaute& faute = FFautes[int(appel)];
    if (faute.Rang == 0 || rang < faute.Rang || (faute.Fois > 0 && rang >= faute.Rang + faute.Fois)) return false;
    errno = faute.Erreur;
    return true;
  }
  // How many of `taille` bytes the write may write, or -1 (errno set).
  ssize_t Permettre(std::size_t taille) {
    TVerrouMutex garde(FVerrou);
    if (EchoueSousVerrou(TypeAppel::Ecriture)) return -1;
    if (FAppels[int(TypeAppel::Ecriture)] == FRangCourt && taille > FOctetsCourts) taille = FOctetsCourts;
    if (FLibres == 0 && taille > 0) {
      errno = ENOSPC;
      return -1;
    }
    if (taille > FLibres) taille = FLibres;
    if (FLibres != Illimite) FLibres -= taille;
    return ssize_t(taille);
  }

  static constexpr std::size_t Illimite = std::numeric_limits<std::size_t>::max();
  mutable TMutex FVerrou;
  TFaute FFautes[3] KV_GUARDED_BY(FVerrou);
  int FAppels[3] KV_GUARDED_BY(FVerrou) = {};
  int FRangCourt KV_GUARDED_BY(FVerrou) = 0;
  std::size_t FOctetsCourts KV_GUARDED_BY(FVerrou) = 0;
  std::size_t FLibres KV_GUARDED_BY(FVerrou) = Illimite;
};
