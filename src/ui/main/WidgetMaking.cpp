/*
 * Builds the controls of a page by hand: a maker creates one Qt widget with its text, then hands
 * it to Place for its object name and fixed rectangle. A non-null parent owns the widget, so
 * callers use the returned pointer without deleting it.
 */
#include "ui/main/WidgetMaking.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace sg::ui {

void Place(QWidget* widget, const char* name, const QRect& place) {
    widget->setObjectName(name);
    // Counted from the parent's top left corner: QRect(10, 20, 80, 24) starts 10 pixels right of
    // it and 20 below.
    widget->setGeometry(place);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, parent);
    Place(label, name, place);
    return label;
}

QLineEdit* MakeLineEdit(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* edit = new QLineEdit(text, parent);
    Place(edit, name, place);
    return edit;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* button = new QPushButton(text, parent);
    // Enter presses the button that has the focus.
    button->setAutoDefault(true);
    Place(button, name, place);
    return button;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* box = new QCheckBox(text, parent);
    Place(box, name, place);
    return box;
}

QRadioButton* MakeOption(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* option = new QRadioButton(text, parent);
    Place(option, name, place);
    return option;
}

} // namespace sg::ui
