#pragma once
// The exception hierarchy of the program, rooted at Exception.
//
// Every class declares the name that travels (NomClasse) and inherits, through
// TExceptionDerivee, a ClassName(), a Cloner() and a Relancer() that keep the
// dynamic type: an exception caught as `const Exception&` and re-raised with
// Relancer() is caught again as its own class.
//
//   class EFoo : public TExceptionDerivee<EFoo, Exception> {
//    public:
//     using TExceptionDerivee::TExceptionDerivee;
//     static constexpr const char* NomClasse = "EFoo";
//   };

#include <QString>
#include <exception>
#include <memory>
#include <string>

class Exception : public std::exception {
 public:
  static constexpr const char* NomClasse = "Exception";

  Exception() = default;
  explicit Exception(QString message);
  ~Exception() override;

  const QString& Message() const { return FMessage; }
  void SetMessage(QString message);

  const char* what() const noexcept override { return FWhat.c_str(); }
  virtual const char* ClassName() const { return NomClasse; }
  [[noreturn]] virtual void Relancer() const { throw *this; }
  virtual std::unique_ptr<Exception> Cloner() const { return std::make_unique<Exception>(*this); }

 private:
  QString FMessage;
  std::string FWhat;
};

template <class Derived, class Base>
class TExceptionDerivee : public Base {
 public:
  using Base::Base;
  const char* ClassName() const override { return Derived::NomClasse; }
  [[noreturn]] void Relancer() const override { throw static_cast<const Derived&>(*this); }
  std::unique_ptr<Exception> Cloner() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

// Silent interruption of a treatment (never shown as an error).
class EAbort : public TExceptionDerivee<EAbort, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EAbort";
};

// A text or value that cannot be converted, or a format that does not match its arguments.
class EConvertError : public TExceptionDerivee<EConvertError, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EConvertError";
};

// Index out of bounds, duplicate key and other container misuses.
class EListError : public TExceptionDerivee<EListError, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EListError";
};

class EArgumentException : public TExceptionDerivee<EArgumentException, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EArgumentException";
};

class EArgumentOutOfRangeException : public TExceptionDerivee<EArgumentOutOfRangeException, EArgumentException> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EArgumentOutOfRangeException";
};

class EInvalidOperation : public TExceptionDerivee<EInvalidOperation, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EInvalidOperation";
};

class ENotSupportedException : public TExceptionDerivee<ENotSupportedException, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "ENotSupportedException";
};

// File and stream input or output that failed.
class EInOutError : public TExceptionDerivee<EInOutError, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EInOutError";
};

// Integer errors: a value out of its range.
class EIntError : public TExceptionDerivee<EIntError, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EIntError";
};

class ERangeError : public TExceptionDerivee<ERangeError, EIntError> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "ERangeError";
};

// Raises EAbort with no message: the silent way out of a treatment.
[[noreturn]] void Abort();
