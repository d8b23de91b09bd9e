#include "ui/widgets/CloseOnEscape.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace sg::ui {
namespace {

// Esc that reaches the window itself, after no control on it took it. An
// open drop-down list or menu is a window of its own: the Esc that closes it
// never gets here.
class EscapeCloser : public QObject {
public:
    explicit EscapeCloser(QWidget* window) : QObject(window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                window_->close();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
};

} // namespace

void CloseOnEscape(QWidget* window) { window->installEventFilter(new EscapeCloser(window)); }

} // namespace sg::ui
