#pragma once
// The layout of the frame of messages and choices as plain arithmetic, and
// its list of named choices.
//
// From top to bottom, 15 pixels apart: message title, message, question
// title, question; then the panel of choices (7 pixels higher, each choice
// 4 pixels below the previous one) and the check box at the bottom, which
// sits at the bottom of a frame of minimum height. The frame keeps its width;
// its height stays between a minimum and a maximum, beyond which a vertical
// bar at the right scrolls the content, which then narrows by the bar's
// width + 2.

#include <QList>
#include <QString>
#include <array>
#include <vector>

class QWidget;

struct TElementNCheckBox {
  bool Visible = false;
  int Hauteur = 0;
};

// What is to be laid out: the four texts in order, the panel of choices,
// the check box at the bottom.
struct TContenuNCheckBox {
  std::array<TElementNCheckBox, 4> Libelles{};
  TElementNCheckBox Choix;
  TElementNCheckBox CaseBas;
};

struct TPlanNCheckBox {
  std::array<int, 4> HautLibelles{};
  int HautChoix = 0;
  int HautCaseBas = 0;
  // The content's height, and the frame's between its minimum and maximum.
  int HauteurContenu = 0;
  int HauteurCadre = 0;
};

class TDispositionNCheckBox {
 public:
  static constexpr int LargeurParDefaut = 418;
  static constexpr int HauteurMinParDefaut = 118;
  static constexpr int HauteurMaxParDefaut = 418;
  static constexpr int GaucheLibelles = 15;
  static constexpr int GaucheCaseBas = 7;
  static constexpr int GaucheChoix = 30;
  static constexpr int PasNiveau = 8;
  static constexpr int LargeurBarre = 16;
  static constexpr int EcartLibelles = 15;
  static constexpr int EcartChoix = 4;

  // The scrolled content's width, with or without the bar.
  static int LargeurPanneau(int largeur, bool barre) { return largeur - (barre ? LargeurBarre + 2 : 0); }
  // The width at which the texts wrap.
  static int LargeurTextes(int largeur, bool barre) { return LargeurPanneau(largeur, barre) - GaucheChoix; }
  static int LargeurChoix(int largeur, bool barre) { return LargeurTextes(largeur, barre) - GaucheLibelles; }
  static int GaucheBarre(int largeur) { return largeur - 18; }

  // The tops of the choices of these heights, in order; `hauteurPanneau`
  // gets the panel's height (0 without choices).
  static std::vector<int> Empiler(const std::vector<int>& hauteurs, int& hauteurPanneau);
  static TPlanNCheckBox Disposer(const TContenuNCheckBox& contenu, int hauteurMin, int hauteurMax);
  // Whether the bar must appear (content taller than the maximum) or go.
  static bool BasculerBarre(int hauteurContenu, int hauteurMax, bool barreVisible) {
    return barreVisible ? hauteurContenu <= hauteurMax : hauteurContenu > hauteurMax;
  }
};

// The choices in their order, by name: names compare without regard to
// case and the first match wins; the controls are not owned.
class TListeChoixNCheckBox {
 public:
  struct TChoix {
    QString Nom;
    QWidget* Controle = nullptr;
  };

  int Nombre() const { return int(FChoix.size()); }
  // Appended when `position` is negative or beyond the count, inserted
  // there otherwise; answers the rank it took.
  int Ajouter(const QString& nom, QWidget* controle, int position);
  // The first rank of that name; -1 when none.
  int IndexDe(const QString& nom) const;
  QWidget* Controle(int rang) const;
  // Takes the rank out of the list and answers its control.
  QWidget* Retirer(int rang);
  // Choices whose control is not hidden.
  int NombreVisibles() const;
  // The name of the `ieme` of those (from 1); empty for 0 or beyond.
  QString NomIemeVisible(unsigned ieme) const;
  const QList<TChoix>& Choix() const { return FChoix; }

 private:
  QList<TChoix> FChoix;
};
