#pragma once
// Small helpers that place a named control at a fixed place on a tab page.
#include <QRect>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace sg::ui {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& place);
QLineEdit* MakeLineEdit(QWidget* parent, const char* name, const QString& text, const QRect& place);
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QRect& place);
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& text, const QRect& place);
QRadioButton* MakeOption(QWidget* parent, const char* name, const QString& text, const QRect& place);
// Places an existing control.
void Place(QWidget* widget, const char* name, const QRect& place);

} // namespace sg::ui
