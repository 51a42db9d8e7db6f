#include "ui/table_input.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>

#include "model/legality.h"
#include "ui/help_window.h"
#include "ui/table_window.h"

namespace lumo {

TableInput::TableInput(TableWindow& window, std::function<bool()> holdsHiddenCards)
    : QObject(&window), window_(window), holdsHiddenCards_(std::move(holdsHiddenCards)) {}

bool TableInput::HandleTableKey(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::ControlModifier &&
        QGuiApplication::mouseButtons() == Qt::NoButton) {
        // Nothing to peek at on a table hosted elsewhere: its hidden cards never come here.
        peekMode_ = !peekMode_ && holdsHiddenCards_();
        return true;
    }
    return false;
}

namespace {

// What the user does with the mouse, the keys, a pen or a finger.
bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::NativeGesture:
        case QEvent::Gesture:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool TableInput::eventFilter(QObject* watched, QEvent* e) {
    if (window_.TableMoving() && IsUserInput(e->type()) && !LiveDuringPause(watched, e)) {
        // Dropped, not kept for later: it was aimed at a table that has changed since.
        return true;
    }
    if (e->type() == QEvent::MouseButtonPress && PlaysByKeyboard(watched)) {
        window_.Scene()
            ->Marks()
            .HideFocus();  // the mouse took over; the focus shows again at the next key
    }
    if (e->type() == QEvent::KeyPress && PlaysByKeyboard(watched) &&
        HandlePlayKey(static_cast<QKeyEvent*>(e)))
        return true;
    if (e->type() != QEvent::KeyPress) return QObject::eventFilter(watched, e);
    auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier && watched->isWidgetType()) {
        // Keys go to the focused control, so the receiver is where the help is asked for.
        const auto* from = static_cast<QWidget*>(watched);
        if (from->window() == window_.Help()) return false;
        if (const int context = HelpContextFor(from); context > 0) window_.OpenHelp(context);
        return true;
    }
    return QObject::eventFilter(watched, e);
}

bool TableInput::LiveDuringPause(QObject* watched, QEvent* e) const {
    // A menu's key reaches its command, which waits for the move boundary if need be.
    if (e->type() == QEvent::Shortcut)
        return qobject_cast<QAction*>(watched) != nullptr && watched->parent() != nullptr &&
               watched->parent()->parent() == window_.menuBar();
    // The peek's key only changes what a right click will show.
    if (e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_F5 && key->modifiers() == Qt::ControlModifier) return true;
    }
    // The window system's own windows pass the input on to a widget, which is judged then.
    if (!watched->isWidgetType()) return true;
    const auto* widget = static_cast<const QWidget*>(watched);
    if (widget->window() != &window_) return true;  // a menu's popup, the help, a dialog
    return widget == window_.menuBar() || window_.menuBar()->isAncestorOf(widget);
}

// ---------------------------------------------------------------------------------------------
// The keys of play

// The keys of play reach the table only from the table itself: not from a dialog, a menu that
// is open, or the help window.
bool TableInput::PlaysByKeyboard(QObject* watched) const {
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != &window_)
        return false;
    return QApplication::activeModalWidget() == nullptr &&
           QApplication::activePopupWidget() == nullptr;
}

// The marks and what the keys may do come from the one list of legal moves; the keys act only
// through the same handlers as the mouse.
bool TableInput::HandlePlayKey(QKeyEvent* e) {
    if (window_.TableMoving()) return false;
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const int key = e->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;

    // "Раздать" takes Enter whatever has the focus; a focused button presses itself.
    QPushButton* deal = window_.DealButton();
    if (deal->isVisible()) {
        if (!enter || deal->hasFocus()) return false;
        window_.DealClicked();
        return true;
    }
    // A game that ended where no «Новая игра» shows (a table hosted elsewhere): Enter asks for
    // the next one all the same, and is told who deals it.
    if (enter && window_.State().phase == Phase::GameOver) {
        window_.NewGame();
        return true;
    }

    TableMarks& marks = window_.Scene()->Marks();
    const int seat = marks.SeatAtThisScreen();
    if (seat == 0) return false;
    if (seat != marks.FocusSeat()) marks.RefreshHints();
    const MoveList moves = LegalMoves(window_.State(), seat);
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
            marks.StepFocusByKey(key, seat);
            return true;
        case Qt::Key_Insert:
        case Qt::Key_Plus:
            if (moves.draw) window_.StockClicked();
            return true;
        case Qt::Key_Delete:
        case Qt::Key_Minus:
            if (moves.pass && window_.PassButton()->isVisible() &&
                window_.PassButton()->isEnabled())
                window_.PassClicked();
            return true;
        default:
            break;
    }
    if (!enter) return false;
    if (marks.EnterTakesAdvice()) {
        if (marks.AdvisedImage() == kStockImage && moves.draw) window_.StockClicked();
        if (marks.PassAdvised() && moves.pass && window_.PassButton()->isVisible() &&
            window_.PassButton()->isEnabled())
            window_.PassClicked();
        return true;
    }
    // A focus not shown (the turn just began, or the mouse hid it) on a card that fits lays it
    // at once; on one that does not, the first key only shows where it is.
    const bool fits = marks.FocusSlot() >= 0 && moves.MayLay(marks.FocusSlot());
    if (marks.ShowFocusFirst() && !fits) return true;
    // A card that may not be laid is refused as a click on it is.
    window_.HandCardClicked(HandImage(seat, marks.FocusSlot()));
    return true;
}

}  // namespace lumo
