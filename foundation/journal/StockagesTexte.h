#pragma once
// Text storages: where the developer loggers send their text.
//
// Every storage has the four operations clear, ad (append a text), ad_
// (append a blank) and adln (end the line, CR LF). Storages that take
// another storage own it; those that take a stream, a memo or a buffer do
// not own it, and it must outlive them. A TStringBuffer hands each finished
// line (without its line break) to flush(); a line still open when the
// storage goes is flushed then. One thread at a time.

#include <QBuffer>
#include <QIODevice>
#include <QString>
#include <memory>

class TTextStorage {
 public:
  virtual ~TTextStorage() = default;
  virtual void clear() = 0;
  virtual void ad(const QString& aStr) = 0;
  virtual void ad_() = 0;
  virtual void adln() = 0;
};

class TNilStorage : public TTextStorage {
 public:
  void clear() override {}
  void ad(const QString&) override {}
  void ad_() override {}
  void adln() override {}
};

// Every operation goes to the first storage, then to the second.
class TDualStorage : public TTextStorage {
 public:
  TDualStorage(std::unique_ptr<TTextStorage> aStorage1, std::unique_ptr<TTextStorage> aStorage2);
  void clear() override;
  void ad(const QString& aStr) override;
  void ad_() override;
  void adln() override;

 protected:
  std::unique_ptr<TTextStorage> FStorage1;
  std::unique_ptr<TTextStorage> FStorage2;
};

class TStringStorage : public TTextStorage {
 public:
  void clear() override { fBuffer.clear(); }
  void ad(const QString& aStr) override { fBuffer += aStr; }
  void ad_() override { fBuffer += u' '; }
  void adln() override { fBuffer += QLatin1String("\r\n"); }
  const QString& GetAsString() const { return fBuffer; }

 protected:
  QString fBuffer;
};

class TStringBuffer : public TStringStorage {
 public:
  void adln() override;
  virtual void flush(const QString& aStr) = 0;

 protected:
  // Each final class calls it from its destructor (flush() is gone by the time ours runs).
  void FlusherLigneOuverte();
};

// Lines go to the debugger output (the program's debug messages).
class TDebugStorage final : public TStringBuffer {
 public:
  ~TDebugStorage() override { FlusherLigneOuverte(); }
  void flush(const QString& aStr) override;
};

// A text control seen by the loggers: the widget side adapts a real memo.
class IMemoTexte {
 public:
  virtual ~IMemoTexte() = default;
  virtual void AjouterLigne(const QString& ligne) = 0;
  virtual void DefilerEnBas() = 0;
};

class TMemoStorage final : public TStringBuffer {
 public:
  explicit TMemoStorage(IMemoTexte* aMemo) : FMemo(aMemo) {}
  ~TMemoStorage() override { FlusherLigneOuverte(); }
  void flush(const QString& aStr) override;

 private:
  IMemoTexte* FMemo;
};

// Each line in a message box titled "Debug log", through the simple-message service.
class TDialogStorage final : public TStringBuffer {
 public:
  ~TDialogStorage() override { FlusherLigneOuverte(); }
  void flush(const QString& aStr) override;
};

// UTF-8 text on a stream (not owned); clear empties the stream.
class TUTF8StreamStorage : public TTextStorage {
 public:
  explicit TUTF8StreamStorage(QIODevice* aStream) : FStream(aStream) {}
  void clear() override;
  void ad(const QString& aStr) override;
  void ad_() override;
  void adln() override;

 protected:
  QIODevice* FStream;
};

class TMemStreamStorage : public TUTF8StreamStorage {
 public:
  explicit TMemStreamStorage(QBuffer* aMemStream) : TUTF8StreamStorage(aMemStream) {}
};

// Everything in a memory stream of its own, echoed live to a second storage
// (none at creation). FLineEnd goes to both at the next end of line.
class TDbgStorage final : public TDualStorage {
 public:
  TDbgStorage();
  ~TDbgStorage() override;
  void adln() override;

  void SetLineEnd(const QString& fin) { FLineEnd = fin; }
  // Replaces (and frees) the live echo.
  void SetEcho(std::unique_ptr<TTextStorage> echo);
  QByteArray Contenu() const { return FMemStream->data(); }

 private:
  std::unique_ptr<QBuffer> FMemStream;
  QString FLineEnd;
};
