#pragma once
// The content frame of the boxes with choices: a bold message title, a
// message, a bold question title, a question, the named choices (check
// boxes, radio buttons or buttons, each indented by its level) and an
// optional check box at the bottom, laid out by TDispositionNCheckBox. The
// frame keeps its width (418) and its height between 118 and 418; beyond,
// a scroll bar at the right moves the content. The box around it takes the
// frame's size as its content's after each change (the box's AjusterTaille).
//
// The frame owns the choices' controls. Texts are shown as plain text.
// Made with Fabriquer<TFrameNCheckBox>(parent). Main thread only.

#include <QLabel>
#include <QPointer>

#include "controls/cadres/Cadre.h"
#include "controls/cases/BRCheckBox.h"
#include "controls/enveloppes/BarreDefilementSkin.h"
#include "controls/messages/DispositionNCheckBox.h"

class TFrameNCheckBox : public TBRFrame {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TFrameNCheckBox";
  explicit TFrameNCheckBox(QWidget* parent = nullptr);
  ~TFrameNCheckBox() override;
  const char* ClassName() const override { return NomClasse; }
  void Construire() override;

  void AjouterCheckBox(const QString& texte, const QString& nom, TNotifyEvent onClick, bool checked, int niveau,
                       int position);
  void AjouterRadioButton(const QString& texte, const QString& nom, TNotifyEvent onClick, bool checked, int niveau,
                          int position);
  void AjouterBouton(const QString& titre, const QString& nom, TNotifyEvent onClick, int position);
  // Any kind of choice; the others keep their places until the next layout.
  void SupprimerChoixParNom(const QString& nom);
  void SupprimerChoix(int position);
  // The check box or radio button of that name; null for none or a button.
  TBRCustomCBRB* GetChoixCBRB(const QString& nom) const;
  QWidget* GetChoix(const QString& nom) const;
  int GetNbChoix() const { return FChoix.Nombre(); }
  int GetNbChoixVisibles() const { return FChoix.NombreVisibles(); }
  QString GetNomIemeChoixVisible(unsigned ieme) const { return FChoix.NomIemeVisible(ieme); }

  QString TitreMessage() const { return FTitreMessage; }
  void SetTitreMessage(const QString& valeur);
  QString TexteMessage() const { return FTexteMessage; }
  void SetTexteMessage(const QString& valeur);
  QString TitreQuestion() const { return FTitreQuestion; }
  void SetTitreQuestion(const QString& valeur);
  QString TexteQuestion() const { return FTexteQuestion; }
  void SetTexteQuestion(const QString& valeur);
  QString TexteCheckBoxBas() const { return FTexteCheckBoxBas; }
  void SetTexteCheckBoxBas(const QString& valeur);
  bool CheckBoxBasChecked() const;
  void SetCheckBoxBasChecked(bool valeur);

  int Largeur() const { return FLargeur; }
  void SetLargeur(int valeur);
  int HauteurMin() const { return FHauteurMin; }
  void SetHauteurMin(int valeur);
  int HauteurMax() const { return FHauteurMax; }
  void SetHauteurMax(int valeur);

  TBRbsSkinScrollBar* ScrollBar() const { return FScrollBar; }
  QWidget* PanelMessages() const { return FPanelMessages; }
  QWidget* PanelCheckBox() const { return FPanelCheckBox; }
  TBRSkinCheckBox* CheckBoxBas() const { return FCheckBoxBas; }
  // The four labels: message title, message, question title, question.
  QLabel* Libelle(int rang) const;

 private:
  void AjouterChoix(QWidget* controle, const QString& nom, TNotifyEvent onClick, bool checked, const QString& texte,
                    int niveau, int position);
  void ChangerTexte(QString& texte, const QString& valeur);
  void ChangerDimension(int& dimension, int valeur);
  void AfficherTextes();
  void AjusterLargeurs();
  void EmpilerChoix();
  void Disposer(int passe = 0);
  void AjusterLibelle(QLabel* libelle);
  void ScrollBarChange();

  QPointer<TBRbsSkinScrollBar> FScrollBar;
  QPointer<QWidget> FPanelMessages;
  std::array<QPointer<QLabel>, 4> FLibelles{};
  QPointer<QWidget> FPanelCheckBox;
  QPointer<TBRSkinCheckBox> FCheckBoxBas;

  QString FTitreMessage;
  QString FTexteMessage;
  QString FTitreQuestion;
  QString FTexteQuestion;
  QString FTexteCheckBoxBas;
  int FLargeur = TDispositionNCheckBox::LargeurParDefaut;
  int FHauteurMin = TDispositionNCheckBox::HauteurMinParDefaut;
  int FHauteurMax = TDispositionNCheckBox::HauteurMaxParDefaut;
  TListeChoixNCheckBox FChoix;
};
