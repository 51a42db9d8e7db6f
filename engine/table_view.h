// Everything the engine asks of the table on the screen. The engine keeps all state itself (the
// picture tags included) and never reads anything back from the view except the answers of the
// dialogs, the option check boxes and the names shown for a seat.
#pragma once

#include <functional>
#include <string>

#include "model/options.h"

namespace lumo {

enum class MenuSet {
    NoGame,  // "Игроки", "Начать новую игру", "Загрузить игру" on; the rest off
    InGame,  // "Закончить игру", "Сохранить игру" on; the rest off
    FourthLetter  // "Игроки" on, "Закончить игру" and "Сохранить игру" off, the others unchanged
};

enum class ScoreColour { Menu, Window };

class TableView {
  public:
    virtual ~TableView() = default;

    // Pictures are numbered as in the game state: 1..64 hands, 65 stock, 66 pile, 67 ordered
    // suit, 68..71 turn markers. Each change is on the screen before the call returns.
    virtual void ShowPicture(int image, const std::string& resourceName) = 0;
    virtual void ClearPicture(int image) = 0;
    virtual void ClearAllPictures() = 0;

    // Keep a hand's column stacked after a card arrived on / left the picture.
    virtual void BringFront(int image, int seat) = 0;
    virtual void SendBack(int image, int seat) = 0;
    // Stack a whole hand that was laid out at once.
    virtual void StackHand(int seat) = 0;

    virtual void SetNameLabel(int seat, const std::string& text) = 0;
    virtual void SetPointsLabel(int seat, const std::string& text) = 0;
    // The name the table shows for a seat: the computer name, or the whole typed name.
    virtual std::string SeatName(int seat) = 0;

    virtual void SetPassButton(bool visible, bool enabled) = 0;  // "Пас"
    virtual void SetDealButton(bool visible) = 0;                // "Раздать"
    virtual void FocusDealButton() = 0;
    virtual void ApplyMenuSet(MenuSet set) = 0;

    // The score table: reset to a header and one blank row, let the blank row show the first
    // history row, add a row (scrolled into view), narrow the columns for the scroll bar,
    // rebuild it for a restored history, colour and repaint.
    virtual void ScoreTableReset(int columns) = 0;
    virtual void ScoreTableFillFirstRow() = 0;
    virtual void ScoreTableAddRow() = 0;
    virtual void ScoreTableNarrow() = 0;
    virtual void ScoreTableRestore(int columns, int historyRows) = 0;
    virtual void ScoreTableSetColour(ScoreColour colour) = 0;
    virtual void ScoreTableRepaint() = 0;

    // Modal dialogs.
    virtual int AskSuit(int suggestion) = 0;  // returns 1..4
    virtual void ShowGameOver() = 0;

    // The options as the player set them.
    virtual Options CurrentOptions() = 0;

    virtual void Pause(int milliseconds) = 0;
    virtual void RepaintTable() = 0;
    // True once the user asked to close the window: a chain of computer moves stops at the next
    // move boundary.
    virtual bool StopRequested() { return false; }

    // Runs a long computation of the engine (the strong player's look-ahead) and returns when it
    // is done. The work touches nothing but its own copy of the table, so a window may run it on
    // another thread and keep painting meanwhile; here it simply runs.
    virtual void RunLongWork(const std::function<void()>& work) { work(); }
};

}  // namespace lumo
