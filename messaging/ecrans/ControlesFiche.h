#pragma once
// The controls of the messaging screens, built in code: a child of a given
// class, named (the tests find it by that name) and placed on its parent.

#include <QLabel>
#include <QRect>
#include <QString>

template <class T>
T* CreerControleNomme(QWidget* parent, const QString& nom, QRect geometrie) {
  auto* controle = new T(parent);
  controle->setObjectName(nom);
  controle->setGeometry(geometrie);
  return controle;
}

inline QLabel* CreerLibelleNomme(QWidget* parent, const QString& nom, const QString& texte, QRect geometrie) {
  QLabel* libelle = CreerControleNomme<QLabel>(parent, nom, geometrie);
  libelle->setText(texte);
  return libelle;
}
