#pragma once
// The common face of the user base's five tables: a client/server table of
// T records whose new articles start from the cleared record with the
// table's defaults (InitialiserEnregistrement), with the typed reads and
// writes the services use.
//
// LireArticle gives a cleared record and false when there is no such
// article; LireArticleExistant raises EExceptionArticleInexistant.
// InsererArticle and ModifierArticle are the plain operations: no reference
// check, no persistence (the indexes still refuse a duplicate key).

#include <cstdint>

#include "database/clientserveur/XiClientServeur.h"

template <class T, void (*Defauts)(T&)>
class TXiTableBaseUtilisateurs : public TXiClientServeur<T> {
 public:
  using Enregistrement = T;

  // Clears the record, then applies the table's defaults.
  virtual void InitialiserEnregistrement(T& enregistrement) {
    enregistrement = T{};
    Defauts(enregistrement);
  }
  void InitialiserArticle(void* enregistrement) override {
    InitialiserEnregistrement(*static_cast<T*>(enregistrement));
  }
  T NouvelEnregistrement() {
    T e;
    InitialiserEnregistrement(e);
    return e;
  }

  bool LireArticle(uint32_t numero, T& enregistrement) const {
    const void* e = this->EnregistrementDe(numero);
    enregistrement = e ? *static_cast<const T*>(e) : T{};
    return e != nullptr;
  }
  T LireArticleExistant(uint32_t numero) const { return this->Ref(numero); }
  // The new number, 0 when refused.
  uint32_t InsererArticle(const T& enregistrement) { return this->Inserer(enregistrement); }
  bool ModifierArticle(uint32_t numero, const T& enregistrement) { return this->Modifier(numero, enregistrement); }
};
