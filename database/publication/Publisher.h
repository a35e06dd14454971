#pragma once
// Publish/subscribe on a tree of topics. An event is a path of strings (such
// as "XICS", a table's class name, "ApresModification", an article number); a
// subscriber registers a callback on a path prefix and is called for every
// event at or below it, with the rest of the path and an argument. Sub-trees
// are switched off and on with nesting counters: a node switched off
// anywhere on an event's path silences the whole event.
//
// Callbacks are called from the deepest matching node up to the root, in
// registration order on each node; the list of calls is taken before the
// first one, so that a callback may subscribe or unsubscribe. Main thread only.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class TPublisher;

// A method (object and member function) called with (publisher, rest of the
// path, argument); two callbacks are equal when both object and method are.
class TypeCallbackNotification {
 public:
  template <class C>
  TypeCallbackNotification(C* objet, void (C::*methode)(TPublisher*, const QStringList&, void*))
      : FAppel(std::make_shared<THandler<C>>(objet, methode)) {}
  void operator()(TPublisher* publisher, const QStringList& reste, void* argument) const {
    FAppel->Appeler(publisher, reste, argument);
  }
  friend bool operator==(const TypeCallbackNotification& a, const TypeCallbackNotification& b) {
    return a.FAppel->Egal(*b.FAppel);
  }

 private:
  struct TAppel {
    virtual ~TAppel() = default;
    virtual void Appeler(TPublisher*, const QStringList&, void*) = 0;
    virtual bool Egal(const TAppel& autre) const = 0;
  };
  template <class C>
  struct THandler : TAppel {
    THandler(C* o, void (C::*m)(TPublisher*, const QStringList&, void*)) : Objet(o), Methode(m) {}
    void Appeler(TPublisher* p, const QStringList& r, void* a) override { (Objet->*Methode)(p, r, a); }
    bool Egal(const TAppel& autre) const override {
      const auto* h = dynamic_cast<const THandler*>(&autre);
      return h && h->Objet == Objet && h->Methode == Methode;
    }
    C* Objet;
    void (C::*Methode)(TPublisher*, const QStringList&, void*);
  };
  std::shared_ptr<TAppel> FAppel;
};

class TNoeudEvenement {
 public:
  TNoeudEvenement(TNoeudEvenement* parent, QString contenu);
  TNoeudEvenement(const TNoeudEvenement&) = delete;
  TNoeudEvenement& operator=(const TNoeudEvenement&) = delete;

  const QString& Contenu() const { return FContenu; }
  int32_t NbDesactivations() const { return FNbDesactivations; }
  TNoeudEvenement* Parent() const { return FParent; }
  int32_t Niveau() const { return FNiveau; }
  const std::vector<std::unique_ptr<TNoeudEvenement>>& Suffixes() const { return FSuffixes; }
  const std::vector<TypeCallbackNotification>& Callbacks() const { return FCallbacks; }

 private:
  friend class TPublisher;
  TNoeudEvenement* Enfant(const QString& element, std::size_t hash) const;

  QString FContenu;
  int32_t FNbDesactivations = 0;
  TNoeudEvenement* FParent;
  int32_t FNiveau;
  std::size_t FHashContenu;
  std::vector<std::unique_ptr<TNoeudEvenement>> FSuffixes;
  std::vector<TypeCallbackNotification> FCallbacks;
};

class TPublisher {
 public:
  TPublisher();
  virtual ~TPublisher();
  TPublisher(const TPublisher&) = delete;
  TPublisher& operator=(const TPublisher&) = delete;

  // False when that callback is already on that node.
  bool Abonner(const QStringList& chemin, const TypeCallbackNotification& callback);
  bool AbonnerATout(const TypeCallbackNotification& callback) { return Abonner({}, callback); }
  // Whether a callback was removed; empty nodes are pruned.
  bool Desabonner(const QStringList& chemin, const TypeCallbackNotification& callback);
  bool AbonnerOuDesabonner(bool abonner, const QStringList& chemin, const TypeCallbackNotification& callback);
  // Removes every callback (the nodes stay).
  void ViderAbonnes();
  void Notifier(const QStringList& chemin, void* argument);
  // Switches the sub-tree off (False) or back on (True); calls nest.
  void ActivationEvenement(const QStringList& chemin, bool activer);

  const TNoeudEvenement& Racine() const { return *FRacine; }

 private:
  // The node of the path, else the deepest existing prefix; null when a
  // switched-off node is met and `respecterDesactivations`.
  TNoeudEvenement* Chercher(const QStringList& chemin, bool respecterDesactivations) const;
  TNoeudEvenement* Creer(const QStringList& chemin);
  void Elaguer(TNoeudEvenement* noeud);

  std::unique_ptr<TNoeudEvenement> FRacine;
};

// The vocabulary of the paths.
namespace VocabulairePublication {
extern const QStringList Racines;      // "APPLICATION", "BASE", "XICS", "PARAMBASE", "API", "HEBDO", "RESSOURCE"
extern const QStringList Operations;   // "NotifGenerique", "AvantCreation"... "ApresSuppression"
extern const QStringList NotifsBase;   // "NotifAvantOuverture"...
extern const QStringList NotifsHebdo;  // "NotifAnnulation"...
inline constexpr int RacineXics = 2, RacineParamBase = 3, RacineApi = 4, RacineHebdo = 5;
inline constexpr int OpNotifGenerique = 0, OpAvantCreation = 1, OpApresCreation = 2, OpAvantModification = 3,
                     OpApresModification = 4, OpAvantSuppression = 5, OpApresSuppression = 6;
}  // namespace VocabulairePublication

class TPublisherStd : public TPublisher {
 public:
  // "API", the object's address, the operation's name (when the operation or
  // the number is not 0), the number (when not 0).
  static QStringList EvenementApi(const void* objet, int operation, int32_t numero);
  static QStringList EvenementApi(const QStringList& elements);
  void NotifierApi(const void* objet, int operation, void* argument, int32_t numero);
  // "HEBDO", the weekly notification's name, the numbers that are not 0.
  static QStringList EvenementApiHebdo(int operation, int32_t numero);
  static QStringList EvenementApiHebdo(int operation, int32_t numero1, int32_t numero2);
  void NotifierApiHebdo(int operation, void* argument, int32_t numero);
  void NotifierApiHebdo(int operation, void* argument, int32_t numero1, int32_t numero2);

  static int QuelleOperation(const QString& element);  // 0 when none matches
  static int32_t QuelArticle(const QString& element);  // 0 when not a number
  static int32_t Article(const QStringList& chemin);
  static int OpEtArticle(const QStringList& chemin, int32_t& numero);
  static int NetXiOpEtArticle(const QStringList& chemin, int32_t& numero, QString& nomTable);
  static int OpEtParametre(const QStringList& chemin, QString& nomParametre);

  void InhiberAffichage();
  void DesinhiberAffichage();
  void BloquerApi() { ++FCompteurBlocageApi; }
  void DebloquerApi() {
    if (FCompteurBlocageApi > 0) --FCompteurBlocageApi;
  }
  bool GetBlocageApi() const { return FCompteurBlocageApi > 0; }

  // Blocks the "API" and "HEBDO" publications.
  virtual bool EstBloque() = 0;

 private:
  int32_t FCompteurInhibationAffichage = 0;
  int32_t FCompteurBlocageApi = 0;
};

class TParametresBase;

class TPublisherParametresBase : public TPublisherStd {
 public:
  // "PARAMBASE", the set's class name, then (operation not 0) its name and the parameter's.
  static QStringList EvenementParametreBase(const TParametresBase* parametres, int operation,
                                            const QString& nomParametre);
  void NotifierParametreBase(const TParametresBase* parametres, int operation, void* argument,
                             const QString& nomParametre = QString());
  bool GestionAbonnementParametreBase(bool abonner, const TParametresBase* parametres, int operation,
                                      const QString& nomParametre, const TypeCallbackNotification& callback);
};
