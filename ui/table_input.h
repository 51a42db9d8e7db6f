// The player's input over the table window: what of it reaches the table while cards move (the
// menus, their keys and the other windows stay live), the keys of play, which walk the focus and
// act through the same handlers as the mouse, F1's help where it is asked for, and the peek's
// key.
#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;

namespace lumo {

class TableWindow;

class TableInput : public QObject {
    Q_OBJECT
  public:
    // `holdsHiddenCards`: whether the table on the window has face-down cards to peek at.
    TableInput(TableWindow& window, std::function<bool()> holdsHiddenCards);

    // Ctrl+F5: a right button shows a face-down card for a moment.
    bool PeekMode() const { return peekMode_; }
    void EndPeek() { peekMode_ = false; }
    // The keys the window itself takes: the peek's.
    bool HandleTableKey(QKeyEvent* event);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Whether user input during a pause may go through: the menus, their keys and the other
    // windows (the help) stay live; what is aimed at the table is dropped.
    bool LiveDuringPause(QObject* watched, QEvent* event) const;
    // The keys of play: the focus walks over the hand, and a key acts as its click would.
    bool HandlePlayKey(QKeyEvent* event);
    bool PlaysByKeyboard(QObject* watched) const;

    TableWindow& window_;
    std::function<bool()> holdsHiddenCards_;
    bool peekMode_ = false;
};

}  // namespace lumo
