#pragma once
// TClassBlackListageClientServeur: the blacklist that guards the TCP server.
//
// It holds the address rules that the security parameters load (privileged,
// controlled and forbidden addresses and ranges, per-peer-kind application
// rules), the named security events with their malus and bonus, and one
// penalty record per remote address and per machine (an address with the
// host name the peer announced). A record whose points reach the limit is
// banned for the ban length; a record untouched for the stay delay is
// forgotten. Bans and releases go to the journal ("Sécurité").
//
// Durations are counted on the monotonic clock (HorlogeCourante().TicksMs);
// the local time is kept for display only. A banned record is never evicted
// to make room (up to ten times the record limit), and one address keeps at
// most 16 machine records: further names score the address instead, so that
// a flood of invented names cannot clear the bans of others.
//
// Owned by the server component; no lock: main thread only.

#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "network/securite/TablesBlackListage.h"
#include "network/securite/TypesBlackListage.h"

class TClassBlackListageClientServeur {
 public:
  static constexpr int NombreMaxMachinesParAdresse = 16;

  TClassBlackListageClientServeur();
  ~TClassBlackListageClientServeur();
  TClassBlackListageClientServeur(const TClassBlackListageClientServeur&) = delete;
  TClassBlackListageClientServeur& operator=(const TClassBlackListageClientServeur&) = delete;

  // Adds the event, or replaces the flags and points of the event of that name (any case).
  void DeclarerEvenement(const QString& nomEvenement, bool machine, bool ip, uint32_t malus, uint32_t bonus);
  // Scores one outcome of a declared event; an undeclared name is ignored.
  void EnregistrerResultatEvenement(const QString& nomEvenement, const QString& ip, const QString& identifiantMachine,
                                    bool echec, const QString& raison);
  // Whether the address (and the machine, when an identifier is given) may go on;
  // `delaiSortie` gets the ban length of the machine when an identifier is given, else of the address.
  bool AutoriserEvenement(const QString& ip, const QString& identifiantMachine, TDateTime& delaiSortie);
  bool AutoriserEvenement(const TypeAdresseIP& ip, const QString& identifiantMachine, TDateTime& delaiSortie);

  bool EstUneIPServeurAutorise(const QString& ip);
  bool EstUneIPServeurHttpAutorise(const QString& ip);
  bool EstUneIPRelaisAutorise(const QString& ip);
  bool EstUneIPServiceWebAutorise(const QString& ip);
  bool EstUneIPClientAutorise(const QString& ip);

  void AutorisationIP(const QString& ip, TypeParametreSecuriteClientServeur privilege);
  void AutorisationPlageIP(const QString& ipDebut, const QString& ipFin, TypeParametreSecuriteClientServeur privilege);
  // Addresses of kind `privilege` may not be peers of kind `interdiction`.
  void InterdictionApplication(TypeParametreSecuriteClientServeur privilege,
                               TypeParametreSecuriteClientServeur interdiction);
  void EffacerIP();
  void EffacerBlacklist();
  void PurgerBlackList();

  void ProduireChainePourAffichageBlackListIP(QString& texte);
  // Host names are escaped for the page.
  void ProduireChainePourAffichageHTMLBlackListIP(QString& texte);

  bool EstAdressePrivilegiee(const QString& ip) const;
  bool EstAdresseControlee(const QString& ip) const;
  bool EstAdresseInterdite(const QString& ip) const;

  uint32_t GetLimiteBlackListage(TypeGenreEntiteABlacklister e) const { return FLimiteBlackListage[Idx(e)]; }
  void SetLimiteBlackListage(TypeGenreEntiteABlacklister e, uint32_t v) { FLimiteBlackListage[Idx(e)] = v; }
  uint32_t GetValeurSortieBlacklistage(TypeGenreEntiteABlacklister e) const {
    return FValeurSortieBlacklistage[Idx(e)];
  }
  void SetValeurSortieBlacklistage(TypeGenreEntiteABlacklister e, uint32_t v) { FValeurSortieBlacklistage[Idx(e)] = v; }
  TDateTime GetDelaiSortieBlackList(TypeGenreEntiteABlacklister e) const { return FDelaiSortieBlackList[Idx(e)]; }
  void SetDelaiSortieBlackList(TypeGenreEntiteABlacklister e, TDateTime v) { FDelaiSortieBlackList[Idx(e)] = v; }

  bool GetBLackListageUniquementParIP() const { return FBLackListageUniquementParIP; }
  void SetBLackListageUniquementParIP(bool v) { FBLackListageUniquementParIP = v; }
  bool GetModePasDeBlacklistage() const { return FModePasDeBlacklistage; }
  void SetModePasDeBlacklistage(bool v) { FModePasDeBlacklistage = v; }
  bool GetGererParInterdiction() const { return FGererParInterdiction; }
  void SetGererParInterdiction(bool v) { FGererParInterdiction = v; }
  bool GetFiltrageDesApplications() const { return FFiltrageDesApplications; }
  void SetFiltrageDesApplications(bool v) { FFiltrageDesApplications = v; }
  uint32_t GetLimiteNombreEnregistrementBlackList() const { return FLimiteNombreEnregistrementBlackList; }
  void SetLimiteNombreEnregistrementBlackList(uint32_t v) { FLimiteNombreEnregistrementBlackList = v; }
  TDateTime GetDelaiDePermanenceDansLaBlackListe() const { return FDelaiDePermanenceDansLaBlackListe; }
  void SetDelaiDePermanenceDansLaBlackListe(TDateTime v) { FDelaiDePermanenceDansLaBlackListe = v; }
  bool GetDesactiverLaBlackliste() const { return FDesactiverLaBlackListe; }
  void SetDesactiverLaBlackliste(bool v) { FDesactiverLaBlackListe = v; }
  const QString& GetSeparateurPourAffichage() const { return FSeparateurPourAffichage; }
  void SetSeparateurPourAffichage(const QString& v) { FSeparateurPourAffichage = v; }

  // Read access for the screens and the tests.
  const TTableBlackListageCSIP& TableIP() const { return FTableIP; }
  std::vector<TypeBlackListageCSEvenement> Evenements() const { return FTableEvenements.Tous(); }
  std::vector<TypeBlackListageCSPrivilegeIP> Regles() const { return FTableRegles.Toutes(); }

 private:
  static int Idx(TypeGenreEntiteABlacklister e) { return e == TypeGenreEntiteABlacklister::EntiteIP ? 0 : 1; }

  bool EstAdresseDeGenre(const TypeAdresseIP& ip, uint32_t genre) const;
  bool CorrespondARegle(const TypeAdresseIP& ip, uint32_t genre) const;
  bool EstDeGenre(const TypeAdresseIP& ip, TypeParametreSecuriteClientServeur genre) const;
  bool EstApplicationAutorisee(const QString& ip, TypeParametreSecuriteClientServeur genre);
  void MarquerPreFiltre(int position, uint32_t de, uint32_t a, uint32_t genre);

  bool EstBlackListe(const TypeAdresseIP& ip, TypeGenreEntiteABlacklister entite, const QString& identifiant);
  bool EstAutorise(const TypeAdresseIP& ip, QString identifiant);
  void EnregistrerSucces(const TypeAdresseIP& ip, TypeGenreEntiteABlacklister entite, QString identifiant,
                         uint32_t points, const QString& raison, bool avecDate);
  void EnregistrerEchec(const TypeAdresseIP& ip, TypeGenreEntiteABlacklister entite, QString identifiant,
                        uint32_t points, const QString& raison);
  void CompterPoints(const TypeAdresseIP& ip, TypeGenreEntiteABlacklister entite, const QString& identifiant,
                     bool echec, uint32_t points, const QString& raison, bool avecDate);
  void Horodater(TypeBlackListageCSIP& article) const;
  void Bannir(TypeBlackListageCSIP& article, const QString& raison);
  void Liberer(uint32_t numero, TypeBlackListageCSIP& article, const QString& raison, bool avecDate);
  void RendrePointsAAdresse(const TypeBlackListageCSIP& machine);
  // Inserts, then forgets the oldest records beyond the limit of records.
  void InsererEtLimiter(const TypeBlackListageCSIP& article);
  // Forgets the oldest record when it is older than the stay delay.
  void PurgerPlusAncien();
  int64_t AgeMs(const TypeBlackListageCSIP& article) const;
  bool BanEcoule(const TypeBlackListageCSIP& article) const;
  void JournaliserEvenementSecurite(const TypeBlackListageCSIP& article, const QString& libelle,
                                    const QString& raison) const;

  bool FBLackListageUniquementParIP = false;
  bool FModePasDeBlacklistage = false;
  bool FGererParInterdiction = true;
  bool FFiltrageDesApplications = false;
  uint32_t FLimiteNombreEnregistrementBlackList = 500;
  std::array<uint32_t, 2> FLimiteBlackListage;
  std::array<uint32_t, 2> FValeurSortieBlacklistage;
  std::array<TDateTime, 2> FDelaiSortieBlackList;
  TDateTime FDelaiDePermanenceDansLaBlackListe;
  bool FDesactiverLaBlackListe = false;
  QString FSeparateurPourAffichage = QStringLiteral(";");
  // [position 0..3][octet][rule kind]: some rule of that kind may hold an address with that octet there.
  std::array<std::array<std::array<uint8_t, NombreGenresRegle>, 256>, 4> FTableHashCodingIP{};
  TTableBlackListageCSEvenement FTableEvenements;
  TTableBlackListageCSPrivilegeIP FTableRegles;
  TTableBlackListageCSIP FTableIP;
};
