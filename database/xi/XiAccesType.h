#pragma once
// The typed accessors of a table of T records, shared by the typed faces of
// the tables (TXiTypee<T>, TXiClientServeur<T>): Base is the untyped table
// (TXi or a descendant) and gives the constructors.

#include <cstdint>

template <class T, class Base>
class TXiAccesType : public Base {
 public:
  using Base::Base;

  using Base::Inserer;
  using Base::Modifier;
  uint32_t Inserer(const T& enregistrement) { return Inserer(static_cast<const void*>(&enregistrement)); }
  bool Modifier(uint32_t numero, const T& enregistrement) {
    return Modifier(numero, static_cast<const void*>(&enregistrement));
  }
  // Raises EExceptionArticleInexistant when absent.
  T Lire(uint32_t numero) const { return Ref(numero); }
  const T& Ref(uint32_t numero) const {
    const void* e = this->EnregistrementDe(numero);
    if (!e) this->VerifierExistence(numero, false);
    return *static_cast<const T*>(e);
  }
  void InitialiserArticle(void* enregistrement) override { *static_cast<T*>(enregistrement) = T{}; }
};
