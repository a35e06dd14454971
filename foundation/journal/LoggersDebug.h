#pragma once
// Chainable developer loggers.
//
// A TLogger owns its storage and writes its prefixes (in push order) before
// the first text of every line; every writing call returns the logger, so
// calls chain. TBaseDbgLogger keeps everything in memory (Dump saves it) and
// echoes it live to a storage of choice. TDbgIndenter adds named blocks in
// three styles (arrows, XML-like nodes, YAML-like text): push() opens one and
// the block closes when the returned interface is released, which must
// happen while the logger lives. TDbgTagLogger writes keyed entries only for
// tagged objects; for the others it answers the shared TNilLogger, which
// discards the rest of the chain.
//
// NilLogger() and DebugLogger() (YAML style) are process-wide, created on
// first use and freed by the finaliser list. Main thread only.

#include <QSet>
#include <QString>
#include <QStringList>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "foundation/dates/Format.h"
#include "foundation/journal/StockagesTexte.h"
#include "foundation/noyau/ClassesFinalisables.h"
#include "foundation/noyau/Interface.h"

class TLogger {
 public:
  explicit TLogger(std::unique_ptr<TTextStorage> storage);
  virtual ~TLogger();
  TLogger(const TLogger&) = delete;
  TLogger& operator=(const TLogger&) = delete;

  virtual void Clear();

  TLogger& ad(const QString& texte);
  TLogger& ad(const char* texte) { return ad(QString::fromUtf8(texte)); }
  TLogger& ad(double valeur);
  TLogger& ad(bool valeur);
  template <std::integral T>
  requires(!std::same_as<T, bool>) TLogger& ad(T valeur) { return ad(QString::number(valeur)); }

  TLogger& ad_();
  template <class T>
  TLogger& ad_(const T& valeur) {
    ad(valeur);
    return ad_();
  }
  TLogger& adln();
  template <class T>
  TLogger& adln(const T& valeur) {
    ad(valeur);
    return adln();
  }
  TLogger& adfln(const QString& format, std::initializer_list<TArgFormat> arguments);

  TLogger& PushPrefixe(const QString& prefixe);
  TLogger& PopPrefixe();

 protected:
  TTextStorage& Storage() { return *FStorage; }

 private:
  void EcrirePrefixes();

  std::unique_ptr<TTextStorage> FStorage;
  QStringList FPrefixes;
  bool FPrefixWritten = false;
};

// Writes nothing.
class TNilLogger final : public TLogger {
 public:
  TNilLogger();
};

class TBaseDbgLogger : public TLogger {
 public:
  TBaseDbgLogger();

  // Saves everything logged so far; on failure says so on the debugger output.
  bool Dump(const QString& aFileName);
  QByteArray Contenu() const { return FDbgStorage->Contenu(); }

  // The live echo.
  void Silent();
  void ToDebugString();
  void ToDialog();
  void ToMemo(IMemoTexte* aMemo);

 protected:
  TDbgStorage* FDbgStorage;  // the logger's own storage
};

struct IIndentInterface : IInterface {
  static constexpr TGUID IID = "{0C5D6E0B-4F39-4E7B-9A3C-6B0F4B2D8E11}"_guid;
  using Parent = IInterface;

 protected:
  ~IIndentInterface() = default;
};

enum TypeIndentStyle : int { indArrow, indXML, indYAML };

class TDbgIndenter : public TBaseDbgLogger {
 public:
  void IndentArrow() { FIndentStyle = indArrow; }
  void IndentXML() { FIndentStyle = indXML; }
  void IndentYAML() { FIndentStyle = indYAML; }
  TypeIndentStyle IndentStyle() const { return FIndentStyle; }

  // Opens a block; releasing the answer closes it.
  IPtr<IIndentInterface> push(const QString& aStr);
  TLogger& log(const QString& aStr);
  TLogger& logln(const QString& aStr);
  TLogger& log_(const QString& aStr);

  // Closes the innermost block, when one is open.
  void FermerBloc();
  int NombreBlocsOuverts() const { return int(FBlockNames.size()); }

 private:
  QStringList FBlockNames;
  TypeIndentStyle FIndentStyle = indArrow;
  QString FIndentStr;
};

class TDbgTagLogger : public TDbgIndenter {
 public:
  using TDbgIndenter::log;
  using TDbgIndenter::log_;
  using TDbgIndenter::logln;
  using TDbgIndenter::push;

  void Tag(const void* obj) { FTaggedObjects.insert(obj); }
  void Untag(const void* obj) { FTaggedObjects.remove(obj); }
  void ClearTags() { FTaggedObjects.clear(); }
  bool isTagged(const void* obj) const { return FTaggedObjects.contains(obj); }
  bool isNotTagged(const void* obj) const { return !isTagged(obj); }

  // Null when the key is not tagged.
  IPtr<IIndentInterface> push(const void* AKey, const QString& aStr);
  // The shared TNilLogger when the key is not tagged.
  TLogger& log(const void* AKey, const QString& aStr);
  TLogger& logln(const void* AKey, const QString& aStr);
  TLogger& log_(const void* AKey, const QString& aStr);

 private:
  QSet<const void*> FTaggedObjects;
};

class TDebugLogger final : public TDbgTagLogger {};

class TLoggersProcessus : public TClasseFinalisable<TLoggersProcessus> {
 public:
  static TNilLogger& NilLogger();
  static TDebugLogger& DebugLogger();
  static void Finaliser();
};

inline TNilLogger& NilLogger() { return TLoggersProcessus::NilLogger(); }
inline TDebugLogger& DebugLogger() { return TLoggersProcessus::DebugLogger(); }
