/*
 * Builds debug text line by line and passes it to a replaceable storage. TLogger puts the current
 * prefixes before the first text of a line; the indenting logger adds nested blocks in arrow, XML
 * or YAML style, and the tag logger lets through only the keys that are tagged. A block stays open
 * as long as the object returned by push is referenced. The process-wide loggers are created on
 * first use and released by Finaliser.
 */
#include "foundation/journal/LoggersDebug.h"

#include <QDebug>

#include "foundation/fichiers/FichierAtomique.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/noyau/ObjetInterfacable.h"

TLogger::TLogger(std::unique_ptr<TTextStorage> storage) : FStorage(std::move(storage)) {}

TLogger::~TLogger() = default;

void TLogger::Clear() {
  FStorage->clear();
  FPrefixWritten = false;
}

void TLogger::EcrirePrefixes() {
  // The flag holds until adln or Clear, so a prefix pushed in the middle of a started line first
  // shows on the next one.
  if (FPrefixWritten) return;
  FPrefixWritten = true;
  for (const QString& p : FPrefixes) FStorage->ad(p);
}

TLogger& TLogger::ad(const QString& texte) {
  EcrirePrefixes();
  FStorage->ad(texte);
  return *this;
}

TLogger& TLogger::ad(double valeur) { return ad(FloatToStr(valeur)); }

TLogger& TLogger::ad(bool valeur) { return ad(valeur ? QStringLiteral("true") : QStringLiteral("false")); }

TLogger& TLogger::ad_() {
  EcrirePrefixes();
  FStorage->ad_();
  return *this;
}

TLogger& TLogger::adln() {
  // Done here too, so that an empty line still carries its prefixes.
  EcrirePrefixes();
  FStorage->adln();
  FPrefixWritten = false;
  return *this;
}

TLogger& TLogger::adfln(const QString& format, std::initializer_list<TArgFormat> arguments) {
  ad(Format(format, arguments));
  return adln();
}

// The prefixes are written together before the next text of the line.
TLogger& TLogger::PushPrefixe(const QString& prefixe) {
  FPrefixes.append(prefixe);
  return *this;
}

TLogger& TLogger::PopPrefixe() {
  if (!FPrefixes.isEmpty()) FPrefixes.removeLast();
  return *this;
}

TNilLogger::TNilLogger() : TLogger(std::make_unique<TNilStorage>()) {}

TBaseDbgLogger::TBaseDbgLogger() : TLogger(std::make_unique<TDbgStorage>()) {
  // The cast holds because the constructor has just supplied a TDbgStorage; the pointer does not
  // own it, TLogger does.
  FDbgStorage = static_cast<TDbgStorage*>(&Storage());
}

bool TBaseDbgLogger::Dump(const QString& aFileName) {
  try {
    EcrireFichierAtomique(aFileName, FDbgStorage->Contenu());
    return true;
  } catch (const EInOutError&) {
    qDebug().noquote() << QStringLiteral("Debug Logger : save to file failed");
    return false;
  }
}

void TBaseDbgLogger::Silent() { FDbgStorage->SetEcho(std::make_unique<TNilStorage>()); }
void TBaseDbgLogger::ToDebugString() { FDbgStorage->SetEcho(std::make_unique<TDebugStorage>()); }
void TBaseDbgLogger::ToDialog() { FDbgStorage->SetEcho(std::make_unique<TDialogStorage>()); }
void TBaseDbgLogger::ToMemo(IMemoTexte* aMemo) { FDbgStorage->SetEcho(std::make_unique<TMemoStorage>(aMemo)); }

namespace {
// Closes its logger's innermost block when its last reference goes.
class TIndentObject final : public TImplemente<TObjetInterfacable, IIndentInterface> {
 public:
  explicit TIndentObject(TDbgIndenter* logger) : TImplemente(true), fLogger(logger) {}
  // The logger is held by plain pointer, so it must outlive the blocks it has opened.
  ~TIndentObject() override { fLogger->FermerBloc(); }

 private:
  TDbgIndenter* fLogger;
};
}  // namespace

// The caller has to keep the result: dropped at once, it closes the block before anything is
// logged in it. In arrow style, push("a") writes "--> a", a log("b") inside writes "  *** b", and
// the release writes "<-- a".
IPtr<IIndentInterface> TDbgIndenter::push(const QString& aStr) {
  switch (FIndentStyle) {
    case indArrow: ad(FIndentStr + QStringLiteral("--> ") + aStr); break;
    case indXML: ad(FIndentStr + QStringLiteral("<node name=\"") + aStr + QStringLiteral("\">")); break;
    case indYAML: ad(FIndentStr + aStr); break;
  }
  adln();
  FIndentStr += QLatin1String("  ");
  FBlockNames.append(aStr);
  return IPtr<IIndentInterface>(Creer<TIndentObject>(this));
}

void TDbgIndenter::FermerBloc() {
  // Closes the last opened block, whichever object asks, so nested blocks must be released in
  // reverse order of opening.
  if (FBlockNames.isEmpty()) return;
  // Takes off the two spaces added by push, before the closing line is written, so that it lines
  // up with the opening one.
  FIndentStr.chop(2);
  const QString nom = FBlockNames.last();
  switch (FIndentStyle) {
    case indArrow: ad(FIndentStr + QStringLiteral("<-- ") + nom).adln(); break;
    case indXML: ad(FIndentStr + QStringLiteral("</node> <!-- ") + nom + QStringLiteral(" -->")).adln(); break;
    case indYAML: break;
  }
  FBlockNames.removeLast();
}

TLogger& TDbgIndenter::log(const QString& aStr) {
  switch (FIndentStyle) {
    case indArrow: return ad(FIndentStr + QStringLiteral("*** ") + aStr);
    case indXML:
      ad(FIndentStr + QStringLiteral("<log val=\"") + aStr);
      // The end of the tag is left to the storage's line end, so text added before adln can still
      // go inside the attribute.
      FDbgStorage->SetLineEnd(QStringLiteral("\"/>"));
      return *this;
    case indYAML: return ad(FIndentStr + QStringLiteral("log : ") + aStr);
  }
  return *this;
}

TLogger& TDbgIndenter::logln(const QString& aStr) { return log(aStr).adln(); }

TLogger& TDbgIndenter::log_(const QString& aStr) { return log(aStr).ad_(); }

IPtr<IIndentInterface> TDbgTagLogger::push(const void* AKey, const QString& aStr) {
  // An untagged key gives a null pointer: no block is opened, so nothing is indented or closed
  // later.
  return isTagged(AKey) ? push(aStr) : nullptr;
}

// Returning the nil logger lets callers chain further calls without testing the tag themselves.
TLogger& TDbgTagLogger::log(const void* AKey, const QString& aStr) { return isTagged(AKey) ? log(aStr) : NilLogger(); }

TLogger& TDbgTagLogger::logln(const void* AKey, const QString& aStr) {
  return isTagged(AKey) ? logln(aStr) : NilLogger();
}

TLogger& TDbgTagLogger::log_(const void* AKey, const QString& aStr) {
  return isTagged(AKey) ? log_(aStr) : NilLogger();
}

namespace {
struct TInstancesLoggers {
  std::unique_ptr<TNilLogger> Nil;
  std::unique_ptr<TDebugLogger> Debug;
};
TInstancesLoggers& Instances() {
  static TInstancesLoggers instances;
  return instances;
}
}  // namespace

TNilLogger& TLoggersProcessus::NilLogger() {
  auto& i = Instances();
  if (!i.Nil) {
    i.Nil = std::make_unique<TNilLogger>();
    Enregistrer();
  }
  return *i.Nil;
}

TDebugLogger& TLoggersProcessus::DebugLogger() {
  auto& i = Instances();
  if (!i.Debug) {
    i.Debug = std::make_unique<TDebugLogger>();
    i.Debug->IndentYAML();
    Enregistrer();
  }
  return *i.Debug;
}

// References obtained earlier are dead after this; a later call to NilLogger or DebugLogger
// creates and registers a new instance.
void TLoggersProcessus::Finaliser() {
  auto& i = Instances();
  i.Debug.reset();
  i.Nil.reset();
}
